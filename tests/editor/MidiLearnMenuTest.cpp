/*
 * Opens menus by right-clicking editor controls or by parameter ID, then reads them from the
 * fixture's menus list. A test plays the user by calling a menu's onResult with an item ID and
 * checks the outcome in processor.midiMappings. There learnTarget holds the pending learn and a
 * target's key its finished binding. MIDI input is fed in through handleMidiMessage, and timer
 * ticks carry changes on to the host and the readouts. Names of board targets depend on the
 * current pedalChain, so tests set that first.
 */
#include "tests/editor/EditorPanelTestAccess.h"
#include "tests/editor/EditorTestAccess.h"

#include <gtest/gtest.h>

// The MIDI-learn menus of the editor's controls, the overview of every binding, and the Mono/Stereo
// readouts of the effects page.
namespace
{
using Access = EditorPanelTestAccess;
// Item IDs of a control's menu, passed to onResult as the user's choice. They start at 1 because 0
// stands for a menu dismissed without a choice.
enum
{
    learnAbsolute = 1,
    learnToggle = 2,
    clearAssignment = 3,
    cancelLearn = 4
};

const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

// Includes an 80 pixel upward drag, so a knob that reacted to the right button would change its
// value and be caught.
void rightClick (juce::Component& control)
{
    const auto centre = control.getLocalBounds().getCentre().toFloat();
    control.mouseDown (mouseEventOn (control, centre, rightButton));
    control.mouseDrag (mouseEventOn (control, centre.translated (0.0f, -80.0f), rightButton));
    control.mouseUp (mouseEventOn (control, centre.translated (0.0f, -80.0f), rightButton));
}

juce::MidiMessage controller (int channel, int number, int value)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}

// Headers are left out because they cannot be chosen.
std::vector<int> itemIDs (const std::vector<MenuLine>& lines)
{
    std::vector<int> ids;
    for (const auto& line : lines)
        if (!line.header)
            ids.push_back (line.itemID);
    return ids;
}

// The chain packs one pedal number per four bits, with slot 1 lowest: 1 + 3 x 16 = 49. The higher
// groups are zero, which leaves slots 3 and 4 empty.
constexpr int screamThenHyper = 1 + (3 << 4); // slot 1 Scream, slot 2 Hyper
} // namespace

TEST (MidiLearnMenu, TargetAndBindingTexts)
{
    VORTELUXAudioProcessor processor;
    auto& mappings = processor.midiMappings;
    // setValueNotifyingHost takes a position in 0..1, so the packed number has to be converted
    // first.
    processor.parameters.getParameter ("pedalChain")
        ->setValueNotifyingHost (
            processor.parameters.getParameter ("pedalChain")->convertTo0to1 (screamThenHyper));

    const int gate = mappings.indexOfTargetId ("gate");
    // Board targets are named by slot and position, not by pedal. The display name adds whichever
    // pedal sits in the slot, and "(not available)" when the slot or its pedal has nothing at that
    // position.
    const int block2Knob1 = mappings.indexOfTargetId ("midiBlock2Knob1");
    const int block3On = mappings.indexOfTargetId ("midiBlock3On");
    const int block1Knob5 = mappings.indexOfTargetId ("midiBlock1Knob5");
    EXPECT_EQ (mappings.getTargetDisplayName (gate), "Gate");
    EXPECT_EQ (mappings.getTargetDisplayName (block2Knob1), "Block 2 Knob 1 (Hyper Fuzz)");
    EXPECT_EQ (mappings.getTargetDisplayName (block3On), "Block 3 On (not available)"); // an empty slot
    EXPECT_EQ (mappings.getTargetDisplayName (block1Knob5),
               "Block 1 Knob 5 (not available)"); // Scream has 4 knobs
    // -1 and targetCount lie just outside the valid indices; both give empty text instead of
    // reading past the table.
    EXPECT_EQ (mappings.getTargetDisplayName (-1), "");
    EXPECT_EQ (mappings.getTargetDisplayName (mappings.targetCount), "");
    EXPECT_EQ (mappings.getTargetParameterID (gate), "gate");
    EXPECT_EQ (mappings.getTargetParameterID (mappings.targetCount), "");
    // True for a parameter of one particular pedal, false for the chain itself and for a slot's
    // target.
    EXPECT_TRUE (mappings.isPedalParameterTarget (mappings.indexOfTargetId ("p1Drive")));
    EXPECT_FALSE (mappings.isPedalParameterTarget (mappings.indexOfTargetId ("pedalChain")));
    EXPECT_FALSE (mappings.isPedalParameterTarget (block2Knob1));

    const struct
    {
        // Packed binding: the zero-based channel sits above the low eight bits, which hold the
        // controller or note number plus one. Flags mark a note and toggle mode. The plus one
        // keeps channel 1, controller 0 apart from 0, which means unassigned; channel 3,
        // controller 0 is (2 << 8) | 1 = 513 before its flag.
        int key;
        const char* text;
    } bindings[] = {
        {0, "Unassigned"},
        {7 + 1, "Ch 1 CC 7 (absolute)"},
        {(15 << 8) | (127 + 1), "Ch 16 CC 127 (absolute)"},
        {(9 << 8) | (60 + 1) | MidiMappings::noteFlag | MidiMappings::toggleFlag, "Ch 10 Note 60 (toggle)"},
        {(2 << 8) | (0 + 1) | MidiMappings::toggleFlag, "Ch 3 CC 0 (toggle)"},
    };
    for (const auto& binding : bindings)
    {
        mappings.targets[(size_t)gate].key = binding.key;
        EXPECT_EQ (mappings.getBindingText (gate), binding.text);
    }
    EXPECT_EQ (mappings.getBindingText (-1), "");
}

TEST (MidiLearnMenu, ARightClickOpensTheControlsMenuWithoutMovingIt)
{
    PanelFixture f;
    auto& e = *f.editor;
    auto& gate = *EditorTestAccess::gateKnob (e);
    const float gateBefore = f.value ("gate");

    rightClick (gate);
    ASSERT_EQ (f.menus.size(), 1u);
    EXPECT_EQ (f.value ("gate"), gateBefore);
    const auto lines = linesOf (f.menus[0].menu);
    ASSERT_FALSE (lines.empty());
    EXPECT_TRUE (lines[0].header);
    EXPECT_EQ (lines[0].text, "Gate - Unassigned");
    // A continuous knob has no toggle item, so ID 2 is missing while the other items keep their
    // numbers.
    EXPECT_EQ (itemIDs (lines), (std::vector<int>{learnAbsolute, clearAssignment, cancelLearn}));
    EXPECT_EQ (findLine (lines, "MIDI Learn: absolute / expression")->itemID, learnAbsolute);
    EXPECT_EQ (findLine (lines, "Clear assignment")->itemID, clearAssignment);
    // Cancelling stays listed but disabled as long as no learn is pending.
    EXPECT_FALSE (findLine (lines, "Cancel MIDI Learn")->enabled);

    // A switch offers the toggle learn, and a right click does not toggle it.
    auto& gateSwitch = EditorTestAccess::gateBypassSwitch (e);
    const bool toggledBefore = gateSwitch.getToggleState();
    rightClick (gateSwitch);
    ASSERT_EQ (f.menus.size(), 2u);
    EXPECT_EQ (gateSwitch.getToggleState(), toggledBefore);
    EXPECT_EQ (f.value ("gatebypass"), 0.0f);
    const auto switchLines = linesOf (f.menus[1].menu);
    EXPECT_EQ (switchLines[0].text, "Gate Bypass - Unassigned");
    EXPECT_EQ (itemIDs (switchLines),
               (std::vector<int>{learnAbsolute, learnToggle, clearAssignment, cancelLearn}));
    EXPECT_EQ (findLine (switchLines, "MIDI Learn: toggle footswitch")->itemID, learnToggle);

    // Every control of the amp page and the pedal strip has its menu.
    const std::pair<juce::Component*, const char*> controls[] = {
        {EditorTestAccess::inputKnob (e), "Input"},
        {EditorTestAccess::outputKnob (e), "Output"},
        {EditorTestAccess::transposeKnob (e), "Transpose"},
        {EditorTestAccess::ampKnob (e, 0), "Pre"},
        {EditorTestAccess::ampKnob (e, 1), "Gain"},
        {EditorTestAccess::ampKnob (e, 8), "Depth"},
        {&EditorTestAccess::ampBankSwitch (e), "Channel"},
        {&EditorTestAccess::transposeSwitch (e), "Transpose On"},
    };
    for (const auto& [control, name] : controls)
    {
        // Emptied before the next click, so that a single entry proves this control opened its own
        // menu.
        f.menus.clear();
        rightClick (*control);
        ASSERT_EQ (f.menus.size(), 1u) << name;
        EXPECT_EQ (linesOf (f.menus[0].menu)[0].text, juce::String (name) + " - Unassigned");
    }
}

TEST (MidiLearnMenu, LearnToggleLearnClearAndCancelChangeTheMappings)
{
    PanelFixture f;
    auto& e = *f.editor;
    auto& mappings = f.processor.midiMappings;
    const int gate = mappings.indexOfTargetId ("gate");
    const int gateBypass = mappings.indexOfTargetId ("gatebypass");

    // Opens a fresh menu on the control and picks an item. The ASSERT returns only from this
    // lambda, which therefore has to return void, and the test itself carries on.
    const auto chooseOnControl = [&] (juce::Component& control, int item)
    {
        f.menus.clear();
        rightClick (control);
        ASSERT_EQ (f.menus.size(), 1u);
        f.menus[0].onResult (item);
    };

    chooseOnControl (*EditorTestAccess::gateKnob (e), learnAbsolute);
    // An absolute learn stores the bare target index; a toggle learn adds toggleFlag to it, as
    // checked further down.
    EXPECT_EQ (mappings.learnTarget.load(), gate);

    // While a learn is pending, cancelling is offered; starting another replaces it.
    rightClick (EditorTestAccess::gateBypassSwitch (e));
    EXPECT_TRUE (findLine (linesOf (f.menus.back().menu), "Cancel MIDI Learn")->enabled);
    f.menus.back().onResult (learnToggle);
    EXPECT_EQ (mappings.learnTarget.load(), gateBypass | MidiMappings::toggleFlag);

    // A note-on completes the toggle learn; the menu shows the binding.
    mappings.handleMidiMessage (juce::MidiMessage::noteOn (10, 60, (juce::uint8)100));
    EXPECT_EQ (mappings.learnTarget.load(), -1);
    rightClick (EditorTestAccess::gateBypassSwitch (e));
    EXPECT_EQ (linesOf (f.menus.back().menu)[0].text, "Gate Bypass - Ch 10 Note 60 (toggle)");

    // Dismissing the menu changes nothing.
    f.menus.back().onResult (0);
    // The binding learned above is still there, since a non-zero key means assigned.
    EXPECT_NE (mappings.targets[(size_t)gateBypass].key.load(), 0);

    // Lowered first, so that the flag checked below can only come from the clearing.
    mappings.mappingsChanged = false;
    chooseOnControl (EditorTestAccess::gateBypassSwitch (e), clearAssignment);
    EXPECT_EQ (mappings.targets[(size_t)gateBypass].key.load(), 0);
    EXPECT_TRUE (mappings.mappingsChanged.load());

    chooseOnControl (*EditorTestAccess::gateKnob (e), learnAbsolute);
    chooseOnControl (*EditorTestAccess::gateKnob (e), cancelLearn);
    EXPECT_EQ (mappings.learnTarget.load(), -1);
    chooseOnControl (*EditorTestAccess::gateKnob (e), learnAbsolute);
    chooseOnControl (*EditorTestAccess::gateKnob (e), clearAssignment);
    EXPECT_EQ (mappings.learnTarget.load(), -1) << "clearing also ends a pending learn";
}

// Clearing marks the mappings as changed even when there was no binding. The first tick reports
// that to the host and uses up the mark, so the second tick adds nothing.
TEST (MidiLearnMenu, ClearingAnUnboundTargetStillTellsTheHostOnce)
{
    PanelFixture f;
    HostReportCounter counter;
    f.processor.addListener (&counter);
    // Drops a mark that may be left from setting up, which would otherwise be mixed with the one
    // under test.
    f.processor.midiMappings.mappingsChanged = false;

    rightClick (*EditorTestAccess::gateKnob (*f.editor));
    f.menus.back().onResult (clearAssignment);
    Access::timerTick (*f.editor);
    Access::timerTick (*f.editor);
    EXPECT_EQ (counter.stateChanges, 1);
    // The counter is declared after the fixture and so destroyed before the processor; it must be
    // unregistered while it still exists.
    f.processor.removeListener (&counter);
}

TEST (MidiLearnMenu, BoardControlsLearnTheirSlotsTarget)
{
    PanelFixture f;
    auto& e = *f.editor;
    auto& mappings = f.processor.midiMappings;
    f.setValue ("pedalChain", (float)screamThenHyper);

    // The board control is named by its pedal's parameter, but the menu resolves it to the slot:
    // pedal 3 sits in slot 2, so p3Fuzz stands for midiBlock2Knob1. The binding therefore belongs
    // to the slot.
    Access::showMidiMenu (e, "p3Fuzz");
    ASSERT_EQ (f.menus.size(), 1u);
    EXPECT_EQ (linesOf (f.menus[0].menu)[0].text, "Block 2 Knob 1 (Hyper Fuzz) - Unassigned");
    EXPECT_EQ (findLine (linesOf (f.menus[0].menu), "MIDI Learn: toggle footswitch"), nullptr);
    f.menus[0].onResult (learnAbsolute);
    EXPECT_EQ (mappings.learnTarget.load(), mappings.indexOfTargetId ("midiBlock2Knob1"));

    // One controller message is enough to complete an absolute learn. The menu is then opened
    // again because the first one holds the text from before.
    mappings.handleMidiMessage (controller (1, 7, 64));
    Access::showMidiMenu (e, "p3Fuzz");
    EXPECT_EQ (linesOf (f.menus.back().menu)[0].text, "Block 2 Knob 1 (Hyper Fuzz) - Ch 1 CC 7 (absolute)");

    // A pedal's On and Switch positions are switches.
    Access::showMidiMenu (e, "p3On");
    EXPECT_NE (findLine (linesOf (f.menus.back().menu), "MIDI Learn: toggle footswitch"), nullptr);

    // A pedal that is not on the board has no target: no menu.
    const auto menusBefore = f.menus.size();
    Access::showMidiMenu (e, "p5Drive");
    Access::showMidiMenu (e, "noSuchParameter");
    EXPECT_EQ (f.menus.size(), menusBefore);
}

TEST (MidiLearnMenu, TheOverviewListsTheBindingsByArea)
{
    PanelFixture f;
    auto& e = *f.editor;
    auto& mappings = f.processor.midiMappings;
    f.setValue ("pedalChain", (float)screamThenHyper);

    e.showMidiOverview (nullptr);
    ASSERT_EQ (f.menus.size(), 1u);
    const auto lines = linesOf (f.menus[0].menu);
    // Needs to stop the test when lines are missing, since lines[7] is read below.
    ASSERT_GE (lines.size(), 8u);
    EXPECT_EQ (lines[0].text, "Right-click a knob or switch to learn MIDI");
    EXPECT_TRUE (lines[0].header);
    EXPECT_EQ (lines[1].itemID, 1);
    EXPECT_EQ (lines[1].text, "Cancel MIDI Learn");
    EXPECT_FALSE (lines[1].enabled);
    const char* groups[] = {"Amp / Global", "Block 1", "Block 2", "Block 3", "Block 4", "FX"};
    for (size_t i = 0; i < std::size (groups); ++i)
        EXPECT_EQ (lines[2 + i].text, groups[i]);

    const auto& amp = lines[2].children;
    const auto& fx = lines[7].children;
    // Target items are numbered from 100, which keeps them clear of item 1, the cancel entry:
    // target 0 is item 100.
    const auto itemFor = [&] (const char* id) { return 100 + mappings.indexOfTargetId (id); };
    const auto contains = [] (const std::vector<MenuLine>& group, int itemID)
    {
        return std::any_of (group.begin(), group.end(),
                            [itemID] (const MenuLine& l) { return l.itemID == itemID; });
    };

    for (const auto* id : {"pedalbypass", "bypass", "gate", "input", "ampProfile", "transposeon"})
        EXPECT_TRUE (contains (amp, itemFor (id))) << id;
    for (const auto* id : {"fxbypass", "fxEchoStereo", "fx1Time", "fx3b16k", "fx2Shimmer"})
        EXPECT_TRUE (contains (fx, itemFor (id))) << id;
    // Parameters of single pedals are absent because the block groups reach them by slot. The
    // pedal layout parameters and stereo are not offered either.
    for (const auto* id :
         {"p1Drive", "p7Scoop", "p3On", "stereo", "pedalOrder", "pedalSlots", "pedalBoard", "pedalChain"})
        for (const auto& group : lines)
            EXPECT_FALSE (contains (group.children, itemFor (id))) << id;
    EXPECT_EQ (findLine (amp, "Gate - Unassigned")->itemID, itemFor ("gate"));

    // Board blocks list all eight positions; those of an empty slot are not available.
    for (int block = 1; block <= 4; ++block)
    {
        const auto& items = lines[2 + (size_t)block].children;
        ASSERT_EQ (items.size(), 8u) << block;
        // With Scream and Hyper on the board, blocks 3 and 4 are entirely unavailable. In blocks 1
        // and 2 only Knob 5 and Switch 2 are, as neither pedal uses them.
        for (const auto& item : items)
            EXPECT_EQ (item.text.contains ("(not available)"),
                       block >= 3 || item.text.contains ("Knob 5") || item.text.contains ("Switch 2"))
                << item.text;
    }
    EXPECT_EQ (lines[4].children[1].text, "Block 2 Knob 1 (Hyper Fuzz) - Unassigned");

    // Choosing an item opens that target's own menu; item 1 cancels a pending learn.
    f.menus[0].onResult (itemFor ("gate"));
    ASSERT_EQ (f.menus.size(), 2u);
    EXPECT_EQ (linesOf (f.menus[1].menu)[0].text, "Gate - Unassigned");
    f.menus[0].onResult (100 + mappings.indexOfTargetId ("midiBlock2Knob1"));
    ASSERT_EQ (f.menus.size(), 3u);
    EXPECT_EQ (linesOf (f.menus[2].menu)[0].text, "Block 2 Knob 1 (Hyper Fuzz) - Unassigned");

    // Any index that is not negative counts as a pending learn, which enables the cancel item in
    // the next overview.
    mappings.learnTarget = 5;
    e.showMidiOverview (&EditorTestAccess::logoButton (e));
    EXPECT_TRUE (linesOf (f.menus.back().menu)[1].enabled);
    EXPECT_EQ (f.menus.back().options.getTargetComponent(), &EditorTestAccess::logoButton (e));
    f.menus.back().onResult (1);
    EXPECT_EQ (mappings.learnTarget.load(), -1);
}

TEST (MidiLearnMenu, AResultAfterTheEditorIsGoneIsIgnored)
{
    PanelFixture f;
    rightClick (*EditorTestAccess::gateKnob (*f.editor));
    // Copied out of the list, so the callback can be run after the editor has been destroyed. It
    // must notice that the editor is gone; learnTarget staying at -1 shows that the choice had no
    // effect.
    auto onResult = f.menus.back().onResult;
    f.editor.reset();
    onResult (learnAbsolute);
    EXPECT_EQ (f.processor.midiMappings.learnTarget.load(), -1);
}

TEST (MidiLearnMenu, MonoAndStereoReadoutsSetTheirParameterInAGesture)
{
    PanelFixture f;
    auto& e = *f.editor;
    HostReportCounter counter;
    f.processor.addListener (&counter);

    // Two readouts share one parameter: the mono one writes 0, the stereo one 1, and exactly one
    // of them is lit afterwards.
    const struct
    {
        int mono, stereo;
        const char* parameterID;
    } pairs[] = {{0, 1, "fxEchoStereo"}, {2, 3, "fxChamberStereo"}};
    for (const auto& pair : pairs)
    {
        auto& mono = Access::readout (e, pair.mono);
        auto& stereo = Access::readout (e, pair.stereo);
        EXPECT_EQ (mono.getButtonText(), "Mono");
        EXPECT_EQ (stereo.getButtonText(), "Stereo");
        EXPECT_TRUE (mono.getTooltip().containsIgnoreCase ("mono"));
        EXPECT_TRUE (stereo.getTooltip().contains ("Needs two output channels."));

        // Counted relative to the start of the pass because the counter runs on across both pairs.
        // One click must add one begin, and equal totals show that the gesture was closed again.
        const int gesturesBefore = counter.gestureBegins;
        EditorFixture::click (mono);
        EXPECT_EQ (f.value (pair.parameterID), 0.0f);
        EXPECT_TRUE (mono.getToggleState());
        EXPECT_FALSE (stereo.getToggleState());
        EXPECT_EQ (counter.gestureBegins, gesturesBefore + 1);
        EXPECT_EQ (counter.gestureEnds, counter.gestureBegins);

        EditorFixture::click (stereo);
        EXPECT_EQ (f.value (pair.parameterID), 1.0f);
        EXPECT_FALSE (mono.getToggleState());
        EXPECT_TRUE (stereo.getToggleState());

        // A host change shows on the next timer tick.
        f.setValue (pair.parameterID, 0.0f);
        // The parameter was changed behind the buttons' backs, so their toggle states are stale
        // until the timer compares them again.
        Access::timerTick (e);
        EXPECT_TRUE (mono.getToggleState());
        EXPECT_FALSE (stereo.getToggleState());
    }

    // The readouts belong to the effects page.
    EXPECT_FALSE (Access::readout (e, 0).isVisible());
    e.setPage (2);
    EXPECT_TRUE (Access::readout (e, 0).isVisible());
    // As above, the counter goes before the processor does and has to be unregistered first.
    f.processor.removeListener (&counter);
}
