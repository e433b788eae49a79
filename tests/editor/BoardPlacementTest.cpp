#include "editor/board/BoardGeometry.h"
#include "tests/editor/BoardTestAccess.h"

#include <gtest/gtest.h>

// Every board unit lays its controls out in its rectangle at percentages of its size, the pedals in
// the slot that holds them; checked at the design size and at three quarters of it, where both
// roundings (centres to even, pixels away from zero) meet exact halves.
namespace
{
using Access = BoardTestAccess;

enum Control
{
    knob1,
    knob2,
    knob3,
    knob4,
    knob5,
    switch1,
    switch2,
    footswitch,
    led,
    fader0,
    fader5,
    fader9
};

juce::Component* controlOf (BoardUnit& unit, Control control)
{
    switch (control)
    {
    case switch1:
        return unit.switch1.get();
    case switch2:
        return unit.switch2.get();
    case footswitch:
        return unit.footswitch.get();
    case led:
        return unit.led.get();
    case fader0:
        return unit.knobs[0].get();
    case fader5:
        return unit.knobs[5].get();
    case fader9:
        return unit.knobs[9].get();
    default:
        return (size_t)control < unit.knobs.size() ? unit.knobs[(size_t)control].get() : nullptr;
    }
}

enum UnitName
{
    scream,
    merciless = 4,
    odx,
    chaos = 3,
    swole = 6,
    echo = 10,
    chamber,
    contour
};

struct Expected
{
    UnitName unit;
    Control control;
    juce::Rectangle<int> atDesignSize, atThreeQuarters; // the second with the design area 44 pixels down
};

// Worked out from the unit rectangles and the placement percentages: with the first board Scream,
// Merciless, OD-X and Chaos stand in slots 0 to 3; with the second Swole takes slot 3.
const Expected firstBoard[] = {
    {scream, knob1, {90, 472, 149, 149}, {68, 398, 112, 112}},
    {scream, knob2, {297, 472, 149, 149}, {223, 398, 112, 112}},
    {scream, knob3, {90, 662, 149, 149}, {68, 541, 112, 112}},
    {scream, knob4, {297, 662, 149, 149}, {223, 541, 112, 112}},
    {scream, switch1, {79, 952, 118, 139}, {59, 758, 89, 104}},
    {scream, footswitch, {211, 964, 114, 114}, {158, 767, 86, 86}},
    {scream, led, {346, 981, 80, 80}, {260, 780, 60, 60}},
    {merciless, knob1, {567, 431, 114, 114}, {425, 367, 86, 86}},
    {merciless, knob3, {834, 431, 114, 114}, {626, 367, 86, 86}},
    {merciless, led, {596, 981, 80, 80}, {447, 780, 60, 60}},
    {odx, switch1, {1195, 418, 118, 139}, {896, 358, 89, 104}},
    {odx, knob4, {1325, 669, 114, 114}, {994, 546, 86, 86}},
    {chaos, knob4, {1776, 662, 150, 150}, {1332, 541, 113, 113}},
    {chaos, knob5, {1688, 589, 118, 118}, {1266, 486, 89, 89}},
    {echo, knob1, {224, 477, 142, 142}, {168, 402, 107, 107}},
    {echo, switch1, {332, 510, 107, 126}, {249, 427, 80, 95}},
    {echo, switch2, {332, 608, 107, 126}, {249, 500, 80, 95}},
    {echo, footswitch, {331, 963, 115, 115}, {248, 766, 86, 86}},
    {echo, led, {456, 980, 80, 80}, {342, 779, 60, 60}},
    {chamber, switch1, {878, 594, 108, 127}, {659, 490, 81, 95}},
    {chamber, knob4, {952, 666, 142, 142}, {714, 544, 107, 107}},
    {contour, fader0, {1314, 595, 32, 238}, {986, 490, 24, 179}},
    {contour, fader5, {1552, 595, 32, 238}, {1164, 490, 24, 179}},
    {contour, fader9, {1742, 595, 32, 238}, {1307, 490, 24, 179}},
    {contour, footswitch, {1487, 925, 113, 113}, {1115, 738, 85, 85}},
    {contour, led, {1655, 942, 81, 81}, {1241, 751, 61, 61}},
};
const Expected secondBoard[] = {
    {swole, switch1, {1588, 826, 118, 139}, {1191, 664, 89, 104}},
    {swole, switch2, {1795, 826, 118, 139}, {1346, 664, 89, 104}},
    {swole, footswitch, {1693, 964, 114, 114}, {1270, 767, 86, 86}},
};

BoardUnit& unitNamed (VORTELUXAudioProcessorEditor& e, UnitName name)
{
    return name >= echo ? Access::fxUnits (e)[(size_t)(name - echo)] : Access::pedalUnits (e)[(size_t)name];
}

void expectPlacements (EditorFixture& f, int chain, const Expected* table, size_t count)
{
    auto& e = *f.editor;
    f.setValue ("pedalChain", (float)chain);
    Access::sync (e);
    for (const bool designSize : {true, false})
    {
        if (designSize)
            e.setSize (2000, 1348);
        else
            e.setSize (1500, 1100);
        for (size_t i = 0; i < count; ++i)
        {
            const auto& row = table[i];
            auto* control = controlOf (unitNamed (e, row.unit), row.control);
            ASSERT_NE (control, nullptr) << "unit " << row.unit << " control " << row.control;
            EXPECT_EQ (control->getBounds(), designSize ? row.atDesignSize : row.atThreeQuarters)
                << "unit " << row.unit << " control " << row.control
                << (designSize ? " at 2000" : " at 1500");
        }
    }
}
} // namespace

TEST (BoardPlacement, ControlsSitAtTheirPlacesInTheirUnitAtTwoSizes)
{
    EditorFixture f;
    expectPlacements (f, 0x4651, firstBoard, std::size (firstBoard));
    expectPlacements (f, 0x7651, secondBoard, std::size (secondBoard));
}

TEST (BoardPlacement, APedalsControlsFollowItIntoAnotherSlot)
{
    EditorFixture f;
    auto& e = *f.editor;
    e.setSize (2000, 1348);
    f.setValue ("pedalChain", 0x1000); // Scream alone in slot 3
    Access::sync (e);
    auto& unit = Access::pedalUnits (e)[0];
    EXPECT_EQ (unit.x, 1510 + 28);
    // Slot 3 lies 1480 units right of slot 0: every control moves by exactly that much.
    EXPECT_EQ (unit.knobs[0]->getBounds(), juce::Rectangle<int> (90 + 1480, 472, 149, 149));
    EXPECT_EQ (unit.led->getBounds(), juce::Rectangle<int> (346 + 1480, 981, 80, 80));
}

TEST (BoardPlacement, EveryPedalsUnitEndsUnderItsSlotButtonsInEverySlot)
{
    // Offset from the slot's left edge and width of each pedal's unit, in pedal-index order.
    const struct
    {
        int offset, width;
    } units[] = {{28, 421}, {29, 423}, {27, 422}, {26, 422}, {28, 421}, {29, 423}, {28, 423}};
    const int slotX[] = {30, 520, 1015, 1510};

    EditorFixture f;
    auto& e = *f.editor;
    for (int pedal = 0; pedal < 7; ++pedal)
        for (int slot = 0; slot < 4; ++slot)
        {
            f.setValue ("pedalChain", (float)((pedal + 1) << (4 * slot)));
            Access::sync (e);
            const auto slots = Access::slots (e);
            ASSERT_EQ (slots[(size_t)slot], pedal);

            const auto& unit = Access::pedalUnits (e)[(size_t)pedal];
            EXPECT_EQ (unit.x, slotX[slot] + units[pedal].offset) << pedal << " in " << slot;
            EXPECT_EQ (unit.width, units[pedal].width) << pedal << " in " << slot;
            // The remove button, where a click on the board finds it, closes the unit on the right.
            const auto remove = board_geometry::slotButtonBounds (slots, slot, board_geometry::removeButton);
            EXPECT_EQ (remove.getRight(), unit.x + unit.width) << pedal << " in " << slot;
            EXPECT_EQ (board_geometry::hitTest (slots, remove.getCentre()),
                       (board_geometry::Hit{slot, board_geometry::removeButton}));
        }
}

TEST (BoardPlacement, ControlsKeepTheirPlaceInTheUnitAtEverySize)
{
    EditorFixture f;
    auto& e = *f.editor;
    f.setValue ("pedalChain", (float)0x4651);
    Access::sync (e);
    e.setSize (2000, 1348);

    // Centres in design units at the design size, every control of every unit.
    std::vector<std::pair<juce::Component*, juce::Point<float>>> designCentres;
    for (auto* units : {&Access::pedalUnits (e), &Access::fxUnits (e)})
        for (auto& unit : *units)
        {
            std::vector<juce::Component*> controls{unit.switch1.get(), unit.switch2.get(),
                                                   unit.footswitch.get(), unit.led.get()};
            for (auto& knob : unit.knobs)
                controls.push_back (knob.get());
            for (auto* control : controls)
                if (control != nullptr)
                    designCentres.emplace_back (control, control->getBounds().toFloat().getCentre());
        }
    ASSERT_GT (designCentres.size(), 60u);

    for (int width = 1000; width <= 4000; width += 173)
        for (const int height : {width * 1348 / 2000, width * 1348 / 2000 + 57})
        {
            e.setSize (width, height);
            const float scale = std::min (width / 2000.0f, height / 1348.0f);
            const auto offset = e.toScreen ({0, 0, 0, 0}).getPosition().toFloat();
            for (const auto& [control, centre] : designCentres)
            {
                const auto now = (control->getBounds().toFloat().getCentre() - offset) / scale;
                // Each edge rounds on its own: the centre moves by at most one pixel.
                EXPECT_LE (now.getDistanceFrom (centre), 1.0f / scale + 0.75f)
                    << control->getComponentID() << " at " << width << " x " << height;
            }
        }
}
