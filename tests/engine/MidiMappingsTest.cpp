/*
 * Drives the processor's MIDI mapping table directly with hand-built messages and checks which
 * parameters move. A message is reduced to an integer key, and the targets bound to that key then
 * follow its value or, with the toggle flag, flip. The first 100 targets stand for one parameter
 * each; the 32 after them stand for positions on the pedal board, so the parameter they reach
 * depends on the current value of "pedalChain". Tests therefore set the chain before they learn,
 * restore or send. A pending learn takes the next usable message for itself, and bindings travel
 * to and from saved state as a value tree.
 */
#include "tests/engine/StateTestSupport.h"
#include "tests/support/AllocationCounter.h"

using namespace state_test;

namespace
{
// The low byte holds the controller number plus one and the next four bits the channel minus one:
// (0 << 8) | (7 + 1) = 0x008. The added one keeps controller 0 on channel 1 apart from key 0,
// which means unbound.
constexpr int cc7Channel1 = 0x008;

juce::MidiMessage controller (int channel, int number, int value)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}

// Every test gets a processor of its own, so bindings, a pending learn and parameter values do not
// carry over from one test to the next.
class MidiMappingsTest : public testing::Test
{
protected:
    VORTELUXAudioProcessor processor;
    // Refers into the processor, so it has to be declared after it: members are initialised in
    // order of declaration.
    MidiMappings& mappings = processor.midiMappings;

    int target (const char* id) const { return mappings.indexOfTargetId (id); }
    // Stores the key straight into the table, past the learn path, so learnTarget and
    // mappingsChanged keep their values and tests can check them separately.
    void bind (int index, int key) { mappings.targets[(size_t) index].key.store (key); }
    // The chain holds one hex digit per slot, the lowest digit being slot 1. A digit is the
    // pedal's number and 0 leaves the slot empty, so 0x31 puts pedal 1 in slot 1 and pedal 3 in
    // slot 2.
    void setChain (int chain) { setPlain (processor, "pedalChain", (float) chain); }
    // Counts the keys that are not 0. Tests use it to show that a learn or a restore wrote nothing
    // beyond the targets they check by name.
    int boundTargetCount() const
    {
        int count = 0;
        for (int index = 0; index < mappings.targetCount; ++index)
            count += mappings.targets[(size_t) index].key.load() != 0 ? 1 : 0;
        return count;
    }
};

TEST_F (MidiMappingsTest, ListsTheParametersInHostOrderThenTheBoardBlocks)
{
    // 100 parameters, then four slots of eight positions: 100 + 4 * 8 = 132.
    EXPECT_EQ (mappings.targetCount, 132);
    EXPECT_EQ (mappings.firstBoardTarget, 100);

    // A board target's index is 100 + 8 * slot + position, with both counted from 0.
    // "midiBlock2Knob5" is 100 + 8 + 5 = 113 and "midiBlock4Switch2" is 100 + 24 + 7 = 131. Saved
    // bindings use these IDs, while other tests here use the bare indices.
    const std::pair<int, const char*> expected[] = { { 0, "input" },
                                                     { 24, "uiPage" },
                                                     { 86, "pedalChain" },
                                                     { 99, "fx2Shimmer" },
                                                     { 100, "midiBlock1On" },
                                                     { 109, "midiBlock2Knob1" },
                                                     { 113, "midiBlock2Knob5" },
                                                     { 122, "midiBlock3Switch1" },
                                                     { 131, "midiBlock4Switch2" } };
    for (const auto& [index, id] : expected)
        EXPECT_EQ (mappings.targets[(size_t) index].parameterID, juce::String (id)) << index;

    EXPECT_EQ (mappings.targets[0].parameter, processor.parameters.getParameter ("input"));
    // A board target has no fixed parameter, because the pedal in its slot can change.
    // getTargetParameter() finds the current one from the chain.
    EXPECT_EQ (mappings.targets[100].parameter, nullptr);
    EXPECT_EQ (mappings.learnTarget.load(), -1);
    EXPECT_EQ (boundTargetCount(), 0);
}

TEST_F (MidiMappingsTest, NamesTheBoardPositions)
{
    // The order of these names is the order of the positions within a slot: 0 is the on switch, 1
    // to 5 are knobs, 6 and 7 are switches.
    const char* names[] = { "On", "Knob 1", "Knob 2", "Knob 3", "Knob 4", "Knob 5", "Switch 1", "Switch 2" };
    for (int position = 0; position < 8; ++position)
        EXPECT_EQ (MidiMappings::getTargetName (position), juce::String (names[position]));
    EXPECT_TRUE (MidiMappings::getTargetName (8).isEmpty());
    EXPECT_TRUE (MidiMappings::getTargetName (-1).isEmpty());
}

TEST (MidiBindingKey, EncodesControllersAndNotesOnly)
{
    // Data bytes must lie below 0x80. A number of 0xFF plus one would be 0x100 and spill into the
    // channel bits, so such a message must give no key rather than a wrong one.
    const uint8_t controllerBadNumber[] = { 0xB0, 0xFF, 0x10 };
    const uint8_t controllerBadValue[] = { 0xB0, 0x07, 0x90 };
    const uint8_t shortController[] = { 0xB0, 0x07 };

    // Notes add 0x1000 to the controller layout: channel 10, note 60 gives 0x1000 | (9 << 8) | 61
    // = 0x193D. Note-on and note-off share one key, so a release reaches the same targets as the
    // press. The other message kinds listed give 0, which is no key.
    const std::pair<juce::MidiMessage, int> cases[] = {
        { juce::MidiMessage::controllerEvent (1, 7, 100), 0x008 },
        { juce::MidiMessage::controllerEvent (16, 127, 0), 0xF80 },
        { juce::MidiMessage::noteOn (10, 60, (juce::uint8) 100), 0x193D },
        { juce::MidiMessage::noteOff (10, 60), 0x193D },
        { juce::MidiMessage::noteOn (1, 0, (juce::uint8) 0), 0x1001 },
        { juce::MidiMessage::programChange (1, 5), 0 },
        { juce::MidiMessage::pitchWheel (1, 9000), 0 },
        { juce::MidiMessage::aftertouchChange (1, 60, 50), 0 },
        { juce::MidiMessage::channelPressureChange (1, 50), 0 },
        { juce::MidiMessage::createSysExMessage ("\x01\x02\x03", 3), 0 },
        { juce::MidiMessage (controllerBadNumber, 3), 0 },
        { juce::MidiMessage (controllerBadValue, 3), 0 },
        { juce::MidiMessage (shortController, 2), 0 },
    };
    for (const auto& [message, key] : cases)
        EXPECT_EQ (MidiMappings::getBindingKey (message), key) << message.getDescription();
}

TEST (MidiBindingKey, ValidatesStoredKeys)
{
    // A stored key may carry the toggle flag 0x2000 as well as the note flag, but its number field
    // must lie in 1..128. 0x3FFF has 255 there, 0x1000 has 0 and 0x0F81 has 129; 0x4001 sets a bit
    // above both flags.
    const std::pair<int, bool> cases[] = { { 0x008, true },   { 0x2F80, true },  { 0x193D, true },
                                           { 0x3F80, true },  { 0x3FFF, false }, { 0x1000, false },
                                           { 0x0F81, false }, { 0, false },      { -1, false },
                                           { 0x4001, false } };
    for (const auto& [key, valid] : cases)
        EXPECT_EQ (MidiMappings::isValidStoredKey (key), valid) << std::hex << key;
}

TEST_F (MidiMappingsTest, AbsoluteControllerSetsTheNormalisedRange)
{
    bind (target ("gate"), cc7Channel1);

    // The value divided by 127 is the normalised position, and gate runs from -100 to 0 dB: 64
    // gives about -49.6 dB.
    const std::pair<int, float> cases[] = { { 0, -100.0f },
                                            { 127, 0.0f },
                                            { 64, -100.0f + 100.0f * 64.0f / 127.0f } };
    for (const auto& [value, gateDb] : cases)
    {
        mappings.handleMidiMessage (controller (1, 7, value));
        EXPECT_NEAR (plainValue (processor, "gate"), gateDb, 0.01f) << value;
    }

    // Another channel or controller number is another key.
    mappings.handleMidiMessage (controller (2, 7, 0));
    mappings.handleMidiMessage (controller (1, 8, 0));
    // The loop's last value, 64, left the gate near -49.6 dB. Had either message matched the
    // binding, its value 0 would have pulled the gate to -100 dB.
    EXPECT_NEAR (plainValue (processor, "gate"), cases[2].second, 0.01f);
    // The flag reports changed bindings, not moved parameters.
    EXPECT_FALSE (mappings.mappingsChanged.load());
}

TEST_F (MidiMappingsTest, AbsoluteControllerSwitchesAtTheMiddleValue)
{
    bind (target ("bypass"), cc7Channel1);

    // 64 / 127 is about 0.504 and 63 / 127 about 0.496, so the switch turns between these two
    // neighbours.
    const std::pair<int, float> cases[] = { { 64, 1.0f }, { 63, 0.0f }, { 127, 1.0f }, { 0, 0.0f } };
    for (const auto& [value, expected] : cases)
    {
        mappings.handleMidiMessage (controller (1, 7, value));
        EXPECT_EQ (plainValue (processor, "bypass"), expected) << value;
    }
}

TEST_F (MidiMappingsTest, ToggleFlipsOnEachOffToOnChangeOnly)
{
    bind (target ("bypass"), cc7Channel1 | MidiMappings::toggleFlag);
    ASSERT_EQ (plainValue (processor, "bypass"), 0.0f);

    // The second 127 comes without an off in between and must not flip again, and the 0 only
    // readies the next flip. A controller that repeats its on value thus cannot make the switch
    // flutter.
    const std::pair<int, float> cases[] = { { 127, 1.0f }, { 127, 1.0f }, { 0, 1.0f }, { 127, 0.0f } };
    for (const auto& [value, expected] : cases)
    {
        mappings.handleMidiMessage (controller (1, 7, value));
        EXPECT_EQ (plainValue (processor, "bypass"), expected) << value;
    }
}

TEST_F (MidiMappingsTest, NoteBindingsFollowNoteOnAndOff)
{
    const int noteKey = (9 << 8) | (60 + 1) | MidiMappings::noteFlag;
    // Both targets listen to the same note. The toggle flag belongs to the binding and is not part
    // of what a message has to match, so one note can set one target and flip another.
    bind (target ("fx1Mix"), noteKey);
    bind (target ("fxbypass"), noteKey | MidiMappings::toggleFlag);

    mappings.handleMidiMessage (juce::MidiMessage::noteOn (10, 60, (juce::uint8) 127));
    EXPECT_NEAR (plainValue (processor, "fx1Mix"), 1.0f, 1e-6f);
    EXPECT_EQ (plainValue (processor, "fxbypass"), 1.0f);

    // A note-on of velocity 0 is a note-off.
    mappings.handleMidiMessage (juce::MidiMessage (0x99, 60, 0));
    EXPECT_EQ (plainValue (processor, "fx1Mix"), 0.0f);
    EXPECT_EQ (plainValue (processor, "fxbypass"), 1.0f);

    // The note-off before it readied the toggle, so this note-on flips fxbypass back to 0.
    // Velocity 64 is enough to count as on, while fx1Mix takes 64 / 127 from the same message.
    mappings.handleMidiMessage (juce::MidiMessage::noteOn (10, 60, (juce::uint8) 64));
    EXPECT_NEAR (plainValue (processor, "fx1Mix"), 64.0f / 127.0f, 1e-6f);
    EXPECT_EQ (plainValue (processor, "fxbypass"), 0.0f);
}

TEST_F (MidiMappingsTest, EveryTargetBoundToTheKeyMoves)
{
    bind (target ("fx1Mix"), cc7Channel1);
    // A toggle on a continuous parameter goes to the end opposite the half in which its value
    // lies.
    bind (target ("fx2Blend"), cc7Channel1 | MidiMappings::toggleFlag);

    mappings.handleMidiMessage (controller (1, 7, 127));
    EXPECT_NEAR (plainValue (processor, "fx1Mix"), 1.0f, 1e-6f);
    EXPECT_EQ (plainValue (processor, "fx2Blend"), 1.0f)
        << "the preset's blend lies below half, so it flips to 1";
}

TEST_F (MidiMappingsTest, LearnBindsTheNextControllerWithoutMovingTheParameter)
{
    const int gate = target ("gate");
    const float gateBefore = plainValue (processor, "gate");
    mappings.learnTarget.store (gate);

    // The message is used up by the learn. If it were also applied, its value 0 would send the
    // gate to -100 dB, as the same message does below once the binding exists.
    mappings.handleMidiMessage (controller (1, 7, 0));
    EXPECT_EQ (mappings.targets[(size_t) gate].key.load(), cc7Channel1);
    EXPECT_EQ (mappings.learnTarget.load(), -1);
    EXPECT_TRUE (mappings.mappingsChanged.load());
    EXPECT_EQ (plainValue (processor, "gate"), gateBefore);

    mappings.handleMidiMessage (controller (1, 7, 0));
    EXPECT_EQ (plainValue (processor, "gate"), -100.0f);
}

TEST_F (MidiMappingsTest, ToggleLearnStoresTheToggleFlag)
{
    const int bypass = target ("bypass");
    // learnTarget holds the target index and, in the same integer, the toggle flag. Indices stay
    // below 132, so they cannot collide with 0x2000.
    mappings.learnTarget.store (bypass | MidiMappings::toggleFlag);

    // A controller completes a learn whatever its value, here even 0.
    mappings.handleMidiMessage (controller (16, 127, 0));
    EXPECT_EQ (mappings.targets[(size_t) bypass].key.load(), 0xF80 | MidiMappings::toggleFlag);
}

TEST_F (MidiMappingsTest, NoteOffLeavesALearnPending)
{
    const int fxbypass = target ("fxbypass");
    mappings.learnTarget.store (fxbypass);

    // This note-off has the same key, 0x193D, as the note-on below, but must not complete the
    // learn. Otherwise letting go of a key held since before the learn began would bind that key.
    mappings.handleMidiMessage (juce::MidiMessage::noteOff (10, 60));
    EXPECT_EQ (mappings.learnTarget.load(), fxbypass);
    EXPECT_EQ (boundTargetCount(), 0);
    EXPECT_FALSE (mappings.mappingsChanged.load());

    mappings.handleMidiMessage (juce::MidiMessage::noteOn (10, 60, (juce::uint8) 90));
    EXPECT_EQ (mappings.targets[(size_t) fxbypass].key.load(), 0x193D);
    EXPECT_EQ (mappings.learnTarget.load(), -1);
}

TEST_F (MidiMappingsTest, LearnOnAPedalControlBindsItsSlotAndTheSlotKeepsTheBinding)
{
    setChain (0x31); // Scream in slot 1, Hyper in slot 2
    // Slots and pedals are counted from 0 here: slot 1 is the second slot, and pedal 2 is the one
    // whose parameters begin with "p3".
    ASSERT_EQ (mappings.getPedalInSlot (1), 2);

    const int index = mappings.indexOfParameter ("p3Fuzz");
    // The lookup answers with the board position rather than the parameter's own index: slot 2
    // starts at 100 + 8 = 108, and the first knob is one further, 109.
    EXPECT_EQ (index, 100 + 8 + 1);
    mappings.learnTarget.store (index);
    // Spent on the learn, so the value 5 does not reach the fuzz; the next message is the first to
    // move it.
    mappings.handleMidiMessage (controller (1, 7, 5));

    mappings.handleMidiMessage (controller (1, 7, 127));
    EXPECT_NEAR (plainValue (processor, "p3Fuzz"), 1.0f, 1e-6f);

    // Merciless takes slot 2: the binding now moves its first knob, the level.
    setChain (0x51);
    // Taken after the chain has changed, so that the last check shows the old pedal staying still
    // while the new one moves.
    const float fuzzBefore = plainValue (processor, "p3Fuzz");
    mappings.handleMidiMessage (controller (1, 7, 0));
    EXPECT_EQ (plainValue (processor, "p5Level"), 0.0f);
    EXPECT_EQ (plainValue (processor, "p3Fuzz"), fuzzBefore);
}

TEST_F (MidiMappingsTest, PedalControlsOffTheBoardFallBackToTheirGlobalTarget)
{
    setChain (0x31);
    // The first pedal is in slot 1 and gives 100 + 0 + 1. The second is not in chain 0x31, so its
    // control falls back to its own index below 100. Board IDs are accepted too, and an unknown ID
    // gives -1.
    EXPECT_EQ (mappings.indexOfParameter ("p1Drive"), 101);
    EXPECT_EQ (mappings.indexOfParameter ("p2Dist"), target ("p2Dist"));
    EXPECT_EQ (mappings.indexOfParameter ("midiBlock3Switch2"), 100 + 16 + 7);
    EXPECT_EQ (mappings.indexOfParameter ("gate"), target ("gate"));
    EXPECT_EQ (mappings.indexOfParameter ("noSuchParameter"), -1);
}

TEST_F (MidiMappingsTest, BoardTargetWithoutAControlMovesNothing)
{
    setChain (0x1); // Scream alone: slot 3 empty, and the Scream has no fifth knob
    // 117 is the first knob of the empty slot 3, and 105 is the fifth knob of slot 1. Indices
    // outside the table, -1 and 132, also give null, so callers must expect it.
    EXPECT_EQ (mappings.getTargetParameter (100 + 16 + 1), nullptr);
    EXPECT_EQ (mappings.getTargetParameter (100 + 5), nullptr);
    EXPECT_EQ (mappings.getTargetParameter (100 + 1), processor.parameters.getParameter ("p1Drive"));
    EXPECT_EQ (mappings.getTargetParameter (-1), nullptr);
    EXPECT_EQ (mappings.getTargetParameter (132), nullptr);

    // One absolute and one toggle binding, so both ways of moving a target have to cope with a
    // missing parameter.
    bind (100 + 16 + 1, cc7Channel1);
    bind (100 + 5, cc7Channel1 | MidiMappings::toggleFlag);
    const auto before = allValues (processor);
    mappings.handleMidiMessage (controller (1, 7, 127));
    EXPECT_EQ (allValues (processor), before);
}

TEST_F (MidiMappingsTest, ReadsTheSlotsOfTheLivePedalChain)
{
    // The constructor handed over the raw value of "pedalChain" itself.
    const std::pair<int, std::array<int, 4>> cases[] = { { 0x1, { 0, -1, -1, -1 } },
                                                         { 0x7654, { 3, 4, 5, 6 } },
                                                         { 0x1111, { 0, -1, -1, -1 } },
                                                         { 0x0, { -1, -1, -1, -1 } },
                                                         { 0x2132, { 1, 2, 0, -1 } } };
    for (const auto& [chain, slots] : cases)
    {
        setChain (chain);
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ (mappings.getPedalInSlot (slot), slots[(size_t) slot])
                << std::hex << chain << " slot " << slot;
    }
    EXPECT_EQ (mappings.getPedalInSlot (4), -1);
    EXPECT_EQ (mappings.getPedalInSlot (-1), -1);
}

TEST_F (MidiMappingsTest, GlobalPedalTargetKeepsItsKeyButNeverMoves)
{
    setChain (0x1);
    juce::ValueTree tree ("MidiMappings");
    tree.appendChild (juce::ValueTree ("Binding", { { "parameter", "p2Dist" }, { "key", cc7Channel1 } }),
                      nullptr);
    // The pedal is not on the board, so there is no slot to move the binding to, and it stays on
    // the parameter's own target.
    mappings.fromValueTree (tree);

    const int p2Dist = target ("p2Dist");
    EXPECT_EQ (mappings.targets[(size_t) p2Dist].key.load(), cc7Channel1);

    const float before = plainValue (processor, "p2Dist");
    mappings.handleMidiMessage (controller (1, 7, 127));
    mappings.handleMidiMessage (controller (1, 7, 0));
    EXPECT_EQ (plainValue (processor, "p2Dist"), before);

    // The idle binding is written out again under the same ID, so loading and saving a state does
    // not lose it.
    const auto saved = mappings.toValueTree();
    ASSERT_EQ (saved.getNumChildren(), 1);
    EXPECT_EQ (saved.getChild (0)["parameter"].toString(), "p2Dist");
    EXPECT_EQ ((int) saved.getChild (0)["key"], cc7Channel1);
}

TEST_F (MidiMappingsTest, RestoresOnlyValidKeys)
{
    // Set before the restore because the chain decides where "p3Fuzz" lands: with its pedal in
    // slot 2, the binding goes to target 109.
    setChain (0x31);
    // This pending learn and the binding on the next line are there to be wiped: a restore
    // replaces the whole mapping state, not only the targets named in the tree.
    mappings.learnTarget.store (5);
    bind (target ("input"), cc7Channel1);

    juce::ValueTree tree ("MidiMappings");
    const std::pair<const char*, juce::var> bindings[] = {
        { "gate", 0x3FFF },   // number field 255
        { "output", 0x1000 }, // number field 0
        { "bypass", 0x2F80 }, // channel 16, controller 127, toggle
        { "pre", "8" },       // a text, as a restored state holds it
        { "tight", "abc" },
        { "tame", "-2147483648" },
        { "depth", "1e99999999999" },
        { "presence", juce::var() },
        { "noSuchId", 0x008 },
        { "p3Fuzz", 0x009 }, // saved with the pedal's own ID
        { "midiBlock4On", 0x00A },
        { "eq_low", 0x00B },
        { "eq_low", 0x00C }, // a later binding wins
    };
    for (const auto& [id, key] : bindings)
        tree.appendChild (juce::ValueTree ("Binding", { { "parameter", id }, { "key", key } }), nullptr);
    mappings.fromValueTree (tree);

    EXPECT_EQ (mappings.learnTarget.load(), -1);
    // A restore does not count as a change of the bindings, unlike a learn.
    EXPECT_FALSE (mappings.mappingsChanged.load());
    EXPECT_EQ (mappings.targets[(size_t) target ("input")].key.load(), 0) << "earlier bindings are replaced";
    EXPECT_EQ (mappings.targets[(size_t) target ("bypass")].key.load(), 0x2F80);
    EXPECT_EQ (mappings.targets[(size_t) target ("pre")].key.load(), 0x008);
    EXPECT_EQ (mappings.targets[109].key.load(), 0x009);
    EXPECT_EQ (mappings.targets[(size_t) target ("p3Fuzz")].key.load(), 0);
    EXPECT_EQ (mappings.targets[124].key.load(), 0x00A);
    EXPECT_EQ (mappings.targets[(size_t) target ("eq_low")].key.load(), 0x00C);
    // The five are bypass, pre, 109, 124 and eq_low, so the malformed entries left nothing behind.
    // Reading only the leading digit of "1e99999999999" would give 1, which has the form of a
    // controller key; the count shows that depth stays unbound.
    EXPECT_EQ (boundTargetCount(), 5);

    // An invalid tree, as when a state holds no mappings, clears the bindings rather than keeping
    // the old ones.
    mappings.fromValueTree (juce::ValueTree());
    EXPECT_EQ (boundTargetCount(), 0);
}

TEST_F (MidiMappingsTest, SavesOneBindingPerBoundTargetInTargetOrder)
{
    // Bound out of table order on purpose: the saved order follows the target index, not the order
    // of binding. Target 110 is 100 + 8 + 2, the second knob of slot 2.
    bind (target ("gate"), cc7Channel1);
    bind (110, 0x2F80);
    bind (target ("input"), 0x193D);

    const auto tree = mappings.toValueTree();
    EXPECT_TRUE (tree.hasType ("MidiMappings"));
    ASSERT_EQ (tree.getNumChildren(), 3);
    const std::pair<const char*, int> expected[] = { { "input", 0x193D },
                                                     { "gate", cc7Channel1 },
                                                     { "midiBlock2Knob2", 0x2F80 } };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (tree.getChild (i).hasType ("Binding"));
        EXPECT_EQ (tree.getChild (i)["parameter"].toString(), juce::String (expected[i].first));
        EXPECT_EQ ((int) tree.getChild (i)["key"], expected[i].second);
    }
}

// A learn whose target index lies outside the table is used up without writing anywhere.
TEST_F (MidiMappingsTest, LearnWithAnOutOfRangeTargetWritesNothing)
{
    // 132 is the first index past the end. The larger values would catch an index cut to fewer
    // bits, since 256 cut to eight bits becomes 0, the target "input". The last two also carry the
    // toggle flag, which must be removed before the range check.
    for (const int pending : { 132, 255, 256, 5000, 0x1FFF, 132 | MidiMappings::toggleFlag, 0x7FFFFFFF })
    {
        mappings.learnTarget.store (pending);
        mappings.handleMidiMessage (controller (1, 7, 100));
        EXPECT_EQ (mappings.learnTarget.load(), -1) << pending;
        EXPECT_EQ (boundTargetCount(), 0) << pending;
        EXPECT_FALSE (mappings.mappingsChanged.load()) << pending;
    }
}

// A learn on a pedal control's global target would bind a key that never acts: it goes to the
// board target of the pedal's slot instead, or ends unbound when the pedal is not on the board.
TEST_F (MidiMappingsTest, LearnOnAGlobalPedalTargetNeverShowsAsLearntWithoutEffect)
{
    setChain (0x31);
    mappings.learnTarget.store (target ("p3Fuzz") | MidiMappings::toggleFlag);
    mappings.handleMidiMessage (controller (1, 7, 100));
    // The toggle flag survives the move from the pedal's own target to the board target.
    EXPECT_EQ (mappings.targets[109].key.load(), cc7Channel1 | MidiMappings::toggleFlag);
    EXPECT_EQ (mappings.targets[(size_t) target ("p3Fuzz")].key.load(), 0);
    // Reads and clears the flag in one step, so that the check at the end sees only what the
    // second learn does.
    EXPECT_TRUE (mappings.mappingsChanged.exchange (false));

    mappings.learnTarget.store (target ("p2Dist"));
    // Uses controller 8, a key that nothing is bound to. The count of 1 afterwards is the binding
    // from the first learn, which the failed one leaves alone.
    mappings.handleMidiMessage (controller (1, 8, 100));
    EXPECT_EQ (mappings.learnTarget.load(), -1);
    EXPECT_EQ (boundTargetCount(), 1);
    EXPECT_FALSE (mappings.mappingsChanged.load());
}

TEST_F (MidiMappingsTest, HandlingMessagesAllocatesNothing)
{
    setChain (0x31);
    // The bindings cover a plain parameter, a board target that must be resolved through the
    // chain, and a toggle. The first two share a key, so one message moves both.
    bind (target ("gate"), cc7Channel1);
    bind (109, cc7Channel1);
    bind (target ("bypass"), 0x193D | MidiMappings::toggleFlag);
    const auto cc = controller (1, 7, 90);
    const auto noteOn = juce::MidiMessage::noteOn (10, 60, (juce::uint8) 90);
    const auto noteOff = juce::MidiMessage::noteOff (10, 60);
    const auto unbound = controller (3, 3, 3);
    // Looked up before counting starts, like the messages above, so that the count covers the
    // handling alone.
    const int output = target ("output");

    ScopedAllocationCounter allocations;
    for (int i = 0; i < 10; ++i)
    {
        mappings.handleMidiMessage (cc);
        mappings.handleMidiMessage (noteOn);
        mappings.handleMidiMessage (noteOff);
        mappings.handleMidiMessage (unbound);
    }
    // The learn path is counted too. Its message is channel 3, controller 3, hence the key (2 <<
    // 8) | 4 = 0x204.
    mappings.learnTarget.store (output);
    mappings.handleMidiMessage (unbound);
    EXPECT_EQ (allocations.count(), 0u);
    EXPECT_EQ (mappings.targets[(size_t) output].key.load(), (2 << 8) | 4);
}
} // namespace
