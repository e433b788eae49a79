/*
 * Drives an editor from both ends. In one direction a test sets a parameter, calls timerCallback
 * or Access::sync by hand to carry it to the controls, and then reads the controls or a rendered
 * snapshot; in the other it clicks or moves a control and reads the parameter back. Painting is
 * judged by comparing the luminance of areas between snapshots, so the order of setting, updating
 * and rendering matters. Each test builds its own fixture and shares no editor state with the
 * others.
 */
#include "tests/editor/BoardTestAccess.h"

#include <gtest/gtest.h>

// The controls on the board pages following their parameters, and what the board pages paint:
// captions, the dragged pedal, the darkened slots and the order strip, measured in rendered pixels.
namespace
{
using Access = BoardTestAccess;
// Positions in Access::fxUnits, counted from 0, while the parameter names count from 1: the echo's
// begin with fx1 and the chamber's with fx2.
constexpr int echo = 0, chamber = 1, contour = 2;
using namespace board_pedals;

struct PageFixture : BoardPageFixture
{
    using BoardPageFixture::BoardPageFixture;

    // At scale 1 a pixel of the snapshot has the same coordinates as the editor component, so
    // child bounds can be used on the image directly.
    juce::Image render() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }
};

// The weights add up to 1, so white gives 1 and black 0. The channels are used as stored, without
// linearising, and alpha is ignored.
float luminance (juce::Colour c)
{
    return 0.2126f * c.getFloatRed() + 0.7152f * c.getFloatGreen() + 0.0722f * c.getFloatBlue();
}

// An empty area gives 0: the divisor is kept at 1 or more.
float meanLuminance (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += luminance (image.getPixelAt (x, y));
    return (float)(sum / std::max (1, area.getWidth() * area.getHeight()));
}

// Suits thin lettering and symbols, which a mean over the area would dilute.
float maxLuminance (const juce::Image& image, juce::Rectangle<int> area)
{
    float best = 0.0f;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = std::max (best, luminance (image.getPixelAt (x, y)));
    return best;
}

// Pixels whose colour changed clearly between two renders.
std::vector<juce::Point<int>> changedPixels (const juce::Image& a, const juce::Image& b)
{
    // The threshold of 0.04 is about ten of 255 grey levels, so slight rendering differences do
    // not count. A change of hue at equal luminance is not seen either. The loops run over the
    // size of a, so both images should be equally large.
    std::vector<juce::Point<int>> changed;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (std::abs (luminance (a.getPixelAt (x, y)) - luminance (b.getPixelAt (x, y))) > 0.04f)
                changed.push_back ({x, y});
    return changed;
}

// Near-white pixels: the captions are white text.
int brightPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    // All three channels must exceed 190, which leaves out saturated colours however bright they
    // are.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            count += c.getRed() > 190 && c.getGreen() > 190 && c.getBlue() > 190 ? 1 : 0;
        }
    return count;
}
} // namespace

TEST (BoardControls, FootswitchAndHostBothLightTheLed)
{
    PageFixture f (0);
    auto& e = *f.editor;
    auto& unit = Access::pedalUnits (e)[scream];
    // Switched off explicitly, so that the first click is known to turn the pedal on.
    f.setValue ("p1On", 0.0f);
    e.timerCallback();
    ASSERT_FALSE (unit.led->isLit());

    // No timerCallback follows the clicks: the lamp has to change within the click itself.
    EditorFixture::click (*unit.footswitch);
    EXPECT_EQ (f.value ("p1On"), 1.0f);
    EXPECT_TRUE (unit.led->isLit()) << "lit at once by the click";
    EditorFixture::click (*unit.footswitch);
    EXPECT_EQ (f.value ("p1On"), 0.0f);
    EXPECT_FALSE (unit.led->isLit());

    f.setValue ("p1On", 1.0f);
    e.timerCallback();
    EXPECT_TRUE (unit.led->isLit()) << "a host change shows on the next tick";

    // The effects' lamps follow on their page.
    e.setPage (2);
    // The echo's own parameter is left at its initial value, so its dark lamp shows that fx2On
    // reaches only the chamber.
    f.setValue ("fx2On", 1.0f);
    e.timerCallback();
    EXPECT_TRUE (Access::fxUnits (e)[chamber].led->isLit());
    EXPECT_FALSE (Access::fxUnits (e)[echo].led->isLit());
}

TEST (BoardControls, SwitchPicturesFollowTheirParametersThePushSwitchUpsideDown)
{
    PageFixture f (0);
    auto& e = *f.editor;
    const auto& on = Access::switchOnImage (e);
    const auto& off = Access::switchOffImage (e);
    ASSERT_TRUE (on.isValid() && off.isValid());

    // An inverted row expects the opposite picture: with p6Push at 1 the button is toggled on but
    // shows the off image.
    const struct
    {
        int pedal;
        bool secondSwitch;
        const char* parameterID;
        bool inverted;
    } switches[] = {{scream, false, "p1Mode", false}, {snarl, false, "p2Mode", false},
                    {hyper, false, "p3Mode", false},  {chaos, false, "p4Mode", false},
                    {odx, false, "p6Push", true},     {swole, false, "p7Crunch", false},
                    {swole, true, "p7Scoop", false}};
    // The pass with false comes last and leaves every listed switch off, which the click on
    // Swole's second switch below relies on to reach 1.
    for (const bool state : {true, false})
        for (const auto& s : switches)
        {
            f.setValue (s.parameterID, state ? 1.0f : 0.0f);
            e.timerCallback();
            auto& unit = Access::pedalUnits (e)[(size_t)s.pedal];
            auto* button = s.secondSwitch ? unit.switch2.get() : unit.switch1.get();
            ASSERT_NE (button, nullptr) << s.parameterID;
            EXPECT_EQ (button->getToggleState(), state) << s.parameterID;
            // juce::Image compares the shared pixel data, not the pixels, so the button must hold
            // the editor's own image rather than an equal-looking copy.
            const bool showsOn = button->getNormalImage() == on;
            EXPECT_EQ (showsOn, state != s.inverted) << s.parameterID << " " << state;
            // Holding the button down must not flash a different picture.
            EXPECT_TRUE (button->getDownImage() == button->getNormalImage()) << s.parameterID;
        }
    EXPECT_EQ (Access::pedalUnits (e)[merciless].switch1, nullptr);

    // Clicking a switch writes its parameter through its attachment.
    auto& scoop = *Access::pedalUnits (e)[swole].switch2;
    EditorFixture::click (scoop);
    EXPECT_EQ (f.value ("p7Scoop"), 1.0f);

    // One effect switch is set on and one off, so both pictures are checked on this page too.
    e.setPage (2);
    f.setValue ("fx2Shimmer", 1.0f);
    f.setValue ("fx1PingPong", 0.0f);
    e.timerCallback();
    EXPECT_TRUE (Access::fxUnits (e)[chamber].switch1->getNormalImage() == on);
    EXPECT_TRUE (Access::fxUnits (e)[echo].switch2->getNormalImage() == off);
}

TEST (BoardControls, EchoDivisionCaptionShowsOnlyWhileSynced)
{
    PageFixture f (2);
    auto& e = *f.editor;
    // The caption's box is fixed in design coordinates; toScreen converts it to the pixels of the
    // snapshot.
    ASSERT_EQ (Access::echoCaption (e), juce::Rectangle<int> (155, 615, 280, 30));
    const auto caption = e.toScreen (Access::echoCaption (e));
    const auto timeKnob = Access::fxUnits (e)[echo].knobs[0]->getBounds();
    // Counts the changed pixels inside the caption but outside the time knob. The knob turns with
    // fx1Time, and its own movement must not pass for a change of text.
    const auto changedInCaption = [&] (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        for (const auto& p : changedPixels (a, b))
            count += caption.contains (p) && !timeKnob.contains (p) ? 1 : 0;
        return count;
    };

    f.setValue ("fx1Sync", 0.0f);
    f.setValue ("fx1Time", 0.5f);
    e.timerCallback();
    // -1 stands for no division while the echo is not synced.
    EXPECT_EQ (Access::echoDivision (e), -1);
    const auto unsynced = f.render();
    f.setValue ("fx1Time", 0.0f);
    e.timerCallback();
    EXPECT_EQ (changedInCaption (unsynced, f.render()), 0) << "no caption while the echo runs free";

    // The time goes back to 0.5, its value in the unsynced render, so the knob stands where it did
    // and the two pictures differ by the sync alone.
    f.setValue ("fx1Time", 0.5f);
    f.setValue ("fx1Sync", 1.0f);
    e.timerCallback();
    EXPECT_EQ (Access::echoDivision (e), 10) << "the eleventh division, 1/8";
    const auto eighth = f.render();
    // A floor of 25 pixels asks for real lettering rather than a few stray pixels.
    EXPECT_GT (changedInCaption (unsynced, eighth), 25);
    EXPECT_GT (brightPixels (eighth, caption), brightPixels (unsynced, caption)) << "written in white";

    // With the sync still on, moving the time knob now selects another division: 0.5 gave index 10
    // and 0 gives index 0.
    f.setValue ("fx1Time", 0.0f);
    e.timerCallback();
    EXPECT_EQ (Access::echoDivision (e), 0);
    EXPECT_GT (changedInCaption (eighth, f.render()), 25) << "another division reads differently";
}

TEST (BoardControls, ChamberTypeCaptionChangesOnlyInItsBox)
{
    PageFixture f (2);
    auto& e = *f.editor;
    ASSERT_EQ (Access::chamberCaption (e), juce::Rectangle<int> (883, 811, 280, 30));
    // Three pixels more on every side leave room for the soft edges of the letters.
    const auto captionBox = e.toScreen (Access::chamberCaption (e)).expanded (3);
    const auto typeKnob = Access::fxUnits (e)[chamber].knobs[3]->getBounds();

    // The types count from 0, so 1 is the plate and 2 the hall.
    f.setValue ("fx2Type", 1.0f);
    e.timerCallback();
    const auto plate = f.render();
    f.setValue ("fx2Type", 2.0f);
    e.timerCallback();
    EXPECT_EQ (Access::chamberType (e), 2);
    const auto hall = f.render();

    // The comparison covers the whole editor: a changed pixel anywhere outside the caption and the
    // type knob ends the test.
    const auto changed = changedPixels (plate, hall);
    int inCaption = 0;
    for (const auto& p : changed)
    {
        // Besides the caption only the type knob itself turns.
        ASSERT_TRUE (captionBox.contains (p) || typeKnob.contains (p)) << p.toString();
        inCaption += captionBox.contains (p) ? 1 : 0;
    }
    EXPECT_GT (inCaption, 40);
    EXPECT_GT (brightPixels (hall, captionBox), 40) << "HALL is written in white";
}

TEST (BoardControls, DraggingDarkensTheOtherPedalsAndShowsAFaintPictureAndTheStrip)
{
    PageFixture f (0);
    auto& e = *f.editor;

    // Areas clear of child controls: the name plates, Scream's remove button, the plus sign of slot 2,
    // the band under Snarl's enclosure where the raised picture puts its shadow, the order strip.
    const juce::Rectangle<int> screamPlate (80, 840, 300, 80), snarlName (640, 845, 240, 50),
        emptyName (1630, 845, 240, 50);
    const juce::Rectangle<int> screamRemove (445, 344, 34, 34), emptyPlus (1225, 745, 70, 70);
    const juce::Rectangle<int> belowSnarl (640, 1128, 300, 16);
    const juce::Rectangle<int> firstBox (717, 1177, 116, 34), secondBox (867, 1177, 116, 34),
        thirdBox (1017, 1177, 116, 34);

    // Taken before Snarl joins the chain, this render shows the bare board under its slot, the
    // reference for the shadow check below.
    const auto withoutSnarl = f.render();
    // Each hex digit is one slot, the lowest digit the first, and holds the pedal's number counted
    // from 1; 0 is an empty slot. Here slot 0 holds 1, slot 1 holds 2, and slot 2 is empty.
    f.setValue ("pedalChain", (float)0x0021); // Scream, Snarl
    Access::sync (e);
    const auto idle = f.render();
    EXPECT_GT (meanLuminance (idle, secondBox), meanLuminance (idle, thirdBox) + 0.03f)
        << "an empty slot's box is dim";

    // Press Snarl and move it a little: it stays in slot 1, the drop target.
    const juce::Point<int> grab (700, 800);
    e.mouseDown (f.event (grab, grab));
    e.mouseDrag (f.event (grab.translated (8, 0), grab));
    ASSERT_TRUE (Access::isDragging (e));
    const auto dragging = f.render();

    // Black at 45 % leaves 0.55 of every channel. Luminance is a weighted sum of the channels, so
    // the mean over the plate shrinks by the same factor: 0.20 would become 0.11.
    const float darkening = meanLuminance (dragging, screamPlate) / meanLuminance (idle, screamPlate);
    EXPECT_NEAR (darkening, 0.55f, 0.03f) << "the other pedals lie under 45 % black";
    EXPECT_LT (maxLuminance (dragging, screamRemove), 0.6f * maxLuminance (idle, screamRemove))
        << "their buttons are hidden";

    // The name is bracketed from both sides: clearly dimmer than at rest, yet brighter than the
    // same area of an empty slot. The brightest pixel is used, so the shift of 8 pixels makes no
    // difference while the lettering stays in the area.
    const float faintName = maxLuminance (dragging, snarlName);
    EXPECT_LT (faintName, 0.6f * maxLuminance (idle, snarlName)) << "the moving picture is faint";
    EXPECT_GT (faintName, maxLuminance (dragging, emptyName) + 0.1f) << "but there";
    EXPECT_LT (meanLuminance (dragging, belowSnarl), meanLuminance (withoutSnarl, belowSnarl) - 0.01f)
        << "with a shadow";
    EXPECT_LT (maxLuminance (dragging, emptyPlus), maxLuminance (idle, emptyPlus) - 0.05f)
        << "the plus signs dim";

    EXPECT_GT (meanLuminance (dragging, secondBox), meanLuminance (idle, secondBox) + 0.03f)
        << "the dragged pedal's name is lit";
    // The darkening ends above the order strip: the box of a pedal that is not being dragged keeps
    // its brightness.
    EXPECT_NEAR (meanLuminance (dragging, firstBox), meanLuminance (idle, firstBox), 0.01f);

    // Released over its own slot, Snarl ends the drag and must have its controls showing again.
    e.mouseUp (f.event (grab.translated (8, 0), grab));
    EXPECT_FALSE (Access::isDragging (e));
    EXPECT_TRUE (Access::pedalUnits (e)[snarl].knobs[0]->isVisible());
}

TEST (BoardControls, UnitsShowOnTheirOwnPageOnly)
{
    PageFixture f (0);
    auto& e = *f.editor;
    // Digits 5 and 7 put Merciless first and Swole second. Scream is in no slot, so its lamp must
    // stay hidden even on the pedal page.
    f.setValue ("pedalChain", (float)0x0075); // Merciless, Swole
    Access::sync (e);
    const struct
    {
        int page;
        bool merciless, swole, scream, effects;
    } pages[] = {
        {0, true, true, false, false}, {2, false, false, false, true}, {1, false, false, false, false}};
    // Page 1 comes after the effects page, so the last step also checks that leaving page 2 hides
    // the effects again.
    for (const auto& p : pages)
    {
        e.setPage (p.page);
        EXPECT_EQ (Access::pedalUnits (e)[merciless].knobs[2]->isVisible(), p.merciless) << p.page;
        EXPECT_EQ (Access::pedalUnits (e)[swole].switch2->isVisible(), p.swole) << p.page;
        EXPECT_EQ (Access::pedalUnits (e)[scream].led->isVisible(), p.scream) << p.page;
        for (const auto& unit : Access::fxUnits (e))
        {
            EXPECT_EQ (unit.knobs.back()->isVisible(), p.effects) << p.page;
            EXPECT_EQ (unit.footswitch->isVisible(), p.effects) << p.page;
        }
    }
}

TEST (BoardControls, KnobsAreBoundToTheirParametersAndLearnableByRightClick)
{
    PageFixture f (0);
    auto& e = *f.editor;
    // Counts the controls that exist, because missing buttons are skipped in the loop. The total
    // of 66 at the end reveals one that was never created.
    int controls = 0;
    for (auto* units : {&Access::pedalUnits (e), &Access::fxUnits (e)})
        for (auto& unit : *units)
        {
            for (auto& knob : unit.knobs)
            {
                // A control's component ID is also the ID of its parameter, so a misspelt ID finds
                // no parameter and stops the test.
                ASSERT_NE (f.processor.parameters.getParameter (knob->getComponentID()), nullptr)
                    << knob->getComponentID();
                // Only the chamber's type knob is marked to show its value as a type; every other
                // knob carries the plain setting format.
                const bool isType = knob->getComponentID() == "fx2Type";
                EXPECT_EQ (knob->getProperties()["boardFmt"].toString(), isType ? "type" : "setting");
                ++controls;
            }
            for (auto* button : {unit.switch1.get(), unit.switch2.get(), unit.footswitch.get()})
                if (button != nullptr)
                {
                    EXPECT_NE (f.processor.parameters.getParameter (button->getComponentID()), nullptr);
                    ++controls;
                }
        }
    EXPECT_EQ (controls, 46 + 10 + 10) << "knobs and faders, switches, footswitches";

    // A knob moves its parameter; the type knob steps through the four rooms.
    auto& drive = *Access::pedalUnits (e)[scream].knobs[0];
    // The synchronous notification lets the slider pass its value on before setValue returns, so
    // the parameter can be read on the next line.
    drive.setValue (0.8, juce::sendNotificationSync);
    EXPECT_NEAR (f.value ("p1Drive"), 0.8f, 1e-6f);
    auto& type = *Access::fxUnits (e)[chamber].knobs[3];
    EXPECT_EQ (type.getMinimum(), 0.0);
    EXPECT_EQ (type.getMaximum(), 3.0);
    EXPECT_EQ (type.getInterval(), 1.0);

    // A right click (the MIDI-learn menu's click) never moves the knob.
    drive.setBounds (0, 0, 100, 100);
    // The press is near the bottom of a knob 100 pixels high and the drag goes 90 pixels up, a
    // pull long enough to show if the right button turned the knob.
    const auto down =
        mouseEventOn (drive, {50.0f, 90.0f}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    int menus = 0;
    drive.onMidiLearnMenu = [&menus] { ++menus; };
    drive.mouseDown (down);
    drive.mouseDrag (down.withNewPosition (juce::Point<float> (50.0f, 0.0f)));
    drive.mouseUp (down.withNewPosition (juce::Point<float> (50.0f, 0.0f)));
    // One menu for the whole gesture: the drag and the release must not open another.
    EXPECT_EQ (menus, 1);
    EXPECT_NEAR (f.value ("p1Drive"), 0.8f, 1e-6f);
}

TEST (BoardControls, MoxPedalsUseTheirOwnKnobStrip)
{
    PageFixture f (0);
    auto& e = *f.editor;
    // Gives the number of frames in the strip that draws the pedal's first knob, or 0 when another
    // kind of look and feel is set, so a wrong one fails the comparison instead of dereferencing
    // null.
    const auto frames = [&e] (int pedal)
    {
        auto* look = dynamic_cast<vortelux::FilmStripLookAndFeel*> (
            &Access::pedalUnits (e)[(size_t)pedal].knobs[0]->getLookAndFeel());
        return look != nullptr ? look->getNumFrames() : 0;
    };
    EXPECT_EQ (frames (scream), 101);
    EXPECT_EQ (frames (swole), 101);
    EXPECT_EQ (frames (merciless), 128);
    EXPECT_EQ (frames (odx), 128);
    // The contour's controls are faders, so their look and feel is of a different class from the
    // knobs'.
    EXPECT_NE (
        dynamic_cast<vortelux::FaderLookAndFeel*> (&Access::fxUnits (e)[contour].knobs[0]->getLookAndFeel()),
        nullptr);
}
