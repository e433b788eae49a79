/*
 * Compares the pixel bounds of the editor's controls with rectangles given in design units, a
 * space 2000 wide and 1348 high. Each test runs once per editor size: SetUp resizes the editor and
 * computes the transform for the same size, and pixels() then turns a design rectangle into the
 * expected bounds. Controls with a rectangle of their own are looked up by name from a table,
 * while the cabinet row, the page labels and the tuner layers have their expected places
 * calculated in the tests.
 */
#include "tests/editor/EditorTestAccess.h"

#include "editor/layout/DesignSpace.h"

#include <gtest/gtest.h>

#include <cmath>

// Every control lands on its element of the layout file, at the design size and at the opening size.
namespace
{
using Access = EditorTestAccess;

// Design rectangles of the layout file's elements, as the file lists them.
struct Placement
{
    const char* control;
    juce::Rectangle<int> design;
};

// An unknown name gives null, which the placement test asserts on before it reads any bounds. The
// position of a name in ampKnobs and presetStrip is the index handed to the accessor, so
// reordering either array would pair names with the wrong controls.
juce::Component* controlNamed (VORTELUXAudioProcessorEditor& e, const juce::String& name)
{
    const char* ampKnobs[] = {"pre",   "ampProfile", "eq_low",   "eq_mid", "eq_high",
                              "tight", "tame",       "presence", "depth"};
    for (int i = 0; i < 9; ++i)
        if (name == ampKnobs[i])
            return Access::ampKnob (e, i);
    if (name == "input")
        return Access::inputKnob (e);
    if (name == "gate")
        return Access::gateKnob (e);
    if (name == "transpose")
        return Access::transposeKnob (e);
    if (name == "output")
        return Access::outputKnob (e);
    if (name == "logo")
        return &Access::logoButton (e);
    if (name == "partnerLogo")
        return &Access::partnerLogoButton (e);
    if (name == "gatebypass")
        return &Access::gateBypassSwitch (e);
    if (name == "transposeon")
        return &Access::transposeSwitch (e);
    if (name == "ampBank")
        return &Access::ampBankSwitch (e);
    if (name == "meterInLeft")
        return Access::inputMeter (e, 0);
    if (name == "meterInRight")
        return Access::inputMeter (e, 1);
    if (name == "meterOutLeft")
        return Access::outputMeter (e, 0);
    if (name == "meterOutRight")
        return Access::outputMeter (e, 1);
    if (name == "captureLeds")
        return Access::ampProfileDisplay (e);
    if (name == "presetLabel")
        return &Access::presetLabel (e);
    for (int i = 0; i < 4; ++i)
        if (name == juce::String ("cabinetPicture") + juce::String (i))
            return Access::cabOverlay (e, i);
    for (int i = 0; i < 4; ++i)
        if (name == juce::String ("pageButton") + juce::String (i))
            return &Access::pageButton (e, i);
    const char* presetStrip[] = {"presetOpen", "presetPrevious", "presetNext",
                                 "presetSave", "presetRemove",   "settings"};
    for (int i = 0; i < 6; ++i)
        if (name == presetStrip[i])
            return Access::presetButton (e, i);
    return nullptr;
}

// Some rectangles overlap, such as the two input meters at x 116 and 130 with a width of 69, so
// controls are found by name and not by position.
const Placement fromLayoutFile[] = {
    {"cabinetPicture0", {0, 1185, 2000, 163}},
    {"cabinetPicture1", {0, 1184, 2000, 164}},
    {"cabinetPicture2", {0, 1184, 2000, 164}},
    {"cabinetPicture3", {0, 1185, 2000, 163}},
    {"input", {186, 19, 146, 163}},
    {"gate", {376, 19, 146, 163}},
    {"transpose", {1408, 19, 146, 163}},
    {"output", {1668, 19, 146, 163}},
    {"pre", {341, 836, 160, 186}},
    {"ampProfile", {476, 836, 160, 186}},
    {"eq_low", {669, 836, 160, 186}},
    {"eq_mid", {809, 836, 159, 185}},
    {"eq_high", {949, 835, 160, 186}},
    {"tight", {1104, 836, 160, 186}},
    {"tame", {1244, 835, 160, 186}},
    {"presence", {1384, 836, 160, 186}},
    {"depth", {1523, 835, 160, 187}},
    {"logo", {1790, 212, 148, 114}},
    {"partnerLogo", {62, 220, 188, 99}},
    {"gatebypass", {509, 35, 90, 105}},
    {"transposeon", {1550, 35, 90, 105}},
    {"ampBank", {622, 818, 84, 116}},
    {"pageButton0", {649, 13, 148, 148}},
    {"pageButton1", {834, 13, 148, 148}},
    {"pageButton2", {1019, 13, 148, 148}},
    {"pageButton3", {1204, 13, 148, 148}},
    {"meterInLeft", {116, 0, 69, 192}},
    {"meterInRight", {130, 0, 69, 192}},
    {"meterOutLeft", {1800, 0, 69, 192}},
    {"meterOutRight", {1814, 0, 69, 192}},
    {"captureLeds", {475, 824, 165, 153}},
    {"presetOpen", {1349, 225, 41, 25}},
    {"presetPrevious", {712, 220, 20, 32}},
    {"presetNext", {754, 220, 20, 32}},
    {"presetSave", {659, 215, 31, 39}},
    {"presetRemove", {607, 218, 30, 36}},
    {"settings", {1433, 213, 43, 43}},
    {"presetLabel", {786, 221, 550, 32}},
};

class ControlPlacement : public testing::TestWithParam<juce::Point<int>>
{
protected:
    void SetUp() override
    {
        fixture.editor->setSize (GetParam().x, GetParam().y);
        // The transform has to come from the size just given to the editor; with any other, all
        // expected bounds would be off.
        transform = design_space::forSize (GetParam().x, GetParam().y);
    }

    juce::Rectangle<int> pixels (juce::Rectangle<int> design) const
    {
        return design_space::toPixels (design, transform);
    }

    EditorFixture fixture;
    design_space::Transform transform;
};
} // namespace

TEST_P (ControlPlacement, ControlsSitOnTheirLayoutElements)
{
    auto& editor = *fixture.editor;
    for (const auto& placement : fromLayoutFile)
    {
        auto* control = controlNamed (editor, placement.control);
        ASSERT_NE (control, nullptr) << placement.control;
        EXPECT_EQ (control->getBounds(), pixels (placement.design)) << placement.control;
    }
}

TEST_P (ControlPlacement, CabinetRowIsSpreadEvenlyWithCaptionsCentredUnderIt)
{
    auto& editor = *fixture.editor;
    const auto first = pixels ({626, 1194, 146, 147});
    const auto last = pixels ({1228, 1196, 148, 148});
    const int gap = last.getRight() - first.getRight();
    // The row is spread by right edges, and the buttons share the first one's size. At the design
    // size the gap is 1376 - 772 = 604, so the buttons start at 626, 777, 928, 1079 and 1230. The
    // last sits at 1230 and not at its own 1228, because it is 146 wide instead of 148. Each step
    // is rounded from the first button, so rounding errors do not add up.
    const int expectedX[] = {first.getX(), first.getX() + (int)std::lround (gap / 4.0),
                             first.getX() + (int)std::lround (gap / 2.0),
                             first.getX() + (int)std::lround (gap * 0.75), first.getX() + gap};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (Access::cabButton (editor, i).getBounds(), first.withX (expectedX[i])) << i;

    const juce::Rectangle<int> captionDesign[] = {
        {660, 1260, 81, 17}, {861, 1257, 80, 17}, {1062, 1257, 80, 17}, {}, {1276, 1246, 52, 44}};
    auto expectedCaption = [&] (int i)
    {
        auto caption = pixels (captionDesign[i == 3 ? 4 : i]);
        // Caption 3 has no rectangle of its own and borrows the top and height of caption 4. Its
        // width follows from the height at a ratio of 68 to 43, but is at least 8: a height of 44
        // gives 69.6, rounded to 70.
        if (i == 3)
            caption.setWidth (std::max (8, (int)std::lround (68.0 / 43.0 * caption.getHeight())));
        const auto button = Access::cabButton (editor, i).getBounds();
        // The x in the caption table has no effect, since it is replaced here. Caption 0 is 81
        // wide under a 146 wide button at 626, so it starts at 626 + 65 / 2 = 658 in whole
        // numbers.
        return caption.withX (button.getX() + (button.getWidth() - caption.getWidth()) / 2);
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (Access::cabCaption (editor, i)->getBounds(), expectedCaption (i)) << i;
}

TEST_P (ControlPlacement, PageLabelsTunerDimmerAndSlideFollowTheirRules)
{
    auto& editor = *fixture.editor;
    const juce::Rectangle<int> pageBoxes[] = {
        {649, 13, 148, 148}, {834, 13, 148, 148}, {1019, 13, 148, 148}, {1204, 13, 148, 148}};
    for (int i = 0; i < 4; ++i)
    {
        const auto& box = pageBoxes[i];
        const auto& image = Access::pageLabel (editor, i).getImage();
        ASSERT_TRUE (image.isValid());
        // The image's own size is taken as design units. Both halves are cut to whole numbers
        // before subtracting, which matters for odd sizes: a 61 wide image starts 74 - 30 = 44
        // into the box, while (148 - 61) / 2 would give 43.
        const juce::Rectangle<int> label (box.getX() + box.getWidth() / 2 - image.getWidth() / 2,
                                          box.getY() + box.getHeight() / 2 - image.getHeight() / 2,
                                          image.getWidth(), image.getHeight());
        EXPECT_EQ (Access::pageLabel (editor, i).getBounds(), pixels (label)) << i;
    }

    EXPECT_EQ (Access::rackTuner (editor)->getBounds(), pixels ({100, 520, 1800, 180}));
    // The dimmer and the slide begin 200 units down and reach the editor's side and bottom edges,
    // so they leave the top strip uncovered.
    const int pageTop = design_space::lengthToPixels (200.0f, transform.scale) + transform.offsetY;
    const juce::Rectangle<int> pageArea (0, pageTop, editor.getWidth(), editor.getHeight() - pageTop);
    EXPECT_EQ (Access::tunerDimmer (editor)->getBounds(), pageArea);
    EXPECT_EQ (Access::pageSlide (editor)->getBounds(), pageArea);
}

// The generator names the runs 2000x1348 and 1024x690. GoogleTest accepts only letters, digits and
// underscores in such names and wants them unique, so a further size must not repeat one of these.
INSTANTIATE_TEST_SUITE_P (Editor, ControlPlacement,
                          testing::Values (juce::Point<int> (2000, 1348), juce::Point<int> (1024, 690)),
                          [] (const auto& size)
                          { return std::to_string (size.param.x) + "x" + std::to_string (size.param.y); });
