/*
 * Drives whole processors through save and restore and checks what a session keeps, what older or
 * damaged states turn into, and that rejected blocks change nothing. A typical test moves one
 * processor with customise, saves it, edits the tree between treeOf and blockOf if needed, loads
 * the block into another processor and compares live values, bindings, the cabinet path or a
 * second save. The settings given to the target before a restore matter, as they show that a
 * result comes from the restore and not from a fresh processor. ProcessorStateProbe reaches the
 * amplifier reload request, which is not part of the saved tree.
 */
#include "tests/engine/StateTestSupport.h"

#include <thread>

using namespace state_test;

// Reads the reload requests that a restore raises.
struct ProcessorStateProbe
{
    // Reads and clears the request in one step, so the next call reports only a request raised
    // after this one.
    static bool takeAmpReloadRequest (VORTELUXAudioProcessor& processor)
    {
        return processor.ampReloadRequested.exchange (false);
    }
    static bool requestedBank (const VORTELUXAudioProcessor& processor) { return processor.requestedAmpBank; }
};

namespace
{
// The number that JUCE's copyXmlToBinary writes at the front of a block, lowest byte first.
constexpr juce::uint32 stateMagic = 0x21324356;
const juce::String missingIrPath = "/no/such/folder/cabinet.wav";

// A processor moved away from the Default preset in every kind of setting that a state holds.
void customise (VORTELUXAudioProcessor& processor)
{
    setPlain (processor, "input", 6.5f);
    setPlain (processor, "gate", -40.0f);
    setPlain (processor, "ampBank", 1.0f);
    setPlain (processor, "ampProfile", 7.25f);
    setPlain (processor, "fx2Type", 3.0f);
    setPlain (processor, "transpose", -5.0f);
    // The pedals 4, 6 and 3 from the lowest digit up, so p6Bass, set and bound below, belongs to a
    // pedal in the chain.
    setPlain (processor, "pedalChain", (float) 0x364);
    setPlain (processor, "p6Bass", 0.2f);
    setPlain (processor, "uiPage", 2.0f);

    auto& mappings = processor.midiMappings;
    mappings.targets[(size_t) mappings.indexOfTargetId ("gate")].key.store (0x008);
    mappings.targets[(size_t) mappings.indexOfParameter ("p6Bass")].key.store (0x2F80);
    // The flag is stored inside the key itself. bindingsOf compares whole keys, so a restore that
    // lost the flag would be noticed.
    mappings.targets[(size_t) mappings.indexOfTargetId ("bypass")].key.store (0x193D |
                                                                              MidiMappings::toggleFlag);

    processor.setCustomIrPath (missingIrPath);
}

// Lists the bound targets in index order; a key of 0 means that a target has no binding. Each pair
// holds the parameter's id and the key, so two processors compare equal only if the same targets
// carry the same keys.
std::vector<std::pair<juce::String, int>> bindingsOf (const MidiMappings& mappings)
{
    std::vector<std::pair<juce::String, int>> bindings;
    for (int index = 0; index < mappings.targetCount; ++index)
        if (const int key = mappings.targets[(size_t) index].key.load(); key != 0)
            bindings.emplace_back (mappings.targets[(size_t) index].parameterID, key);
    return bindings;
}

// Counts direct children only; the bindings inside a MidiMappings element are not reached.
int childrenNamed (const juce::ValueTree& tree, const char* type)
{
    int count = 0;
    for (const auto& child : tree)
        count += child.hasType (type) ? 1 : 0;
    return count;
}

TEST (ProcessorState, RoundTripsIntoAFreshProcessor)
{
    VORTELUXAudioProcessor source;
    customise (source);
    const auto first = saveState (source);

    VORTELUXAudioProcessor restored;
    loadState (restored, first);
    const auto second = saveState (restored);

    // Equal trees alone would not reveal a setting that saving leaves out, since it would be
    // absent from both. The checks on the live processors below cover that.
    EXPECT_TRUE (treeOf (second).isEquivalentTo (treeOf (first)));
    EXPECT_EQ (childrenNamed (treeOf (second), "MidiMappings"), 1);
    EXPECT_EQ (allValues (restored), allValues (source));
    EXPECT_EQ (bindingsOf (restored.midiMappings), bindingsOf (source.midiMappings));
    EXPECT_EQ (restored.getCustomIrPath(), missingIrPath);
    // Guards the comparison of bindings above, which two empty lists would also pass.
    EXPECT_EQ (bindingsOf (restored.midiMappings).size(), 3u);
}

TEST (ProcessorState, BlockHoldsTheHeaderTheTextAndOneElementPerParameter)
{
    VORTELUXAudioProcessor processor;
    const auto block = saveState (processor);

    // 9 bytes surround the text: 4 for the magic number, 4 for the length and 1 for the closing
    // zero. The stored length counts the text without that zero, hence the size - 9 below.
    ASSERT_GT (block.getSize(), 9u);
    const auto* bytes = static_cast<const char*> (block.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), stateMagic);
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
    // Building a String from a plain pointer reads up to the first zero byte, so this relies on
    // the zero checked in the line before.
    EXPECT_TRUE (juce::String (bytes + 8).startsWith ("<?xml"));
    EXPECT_FALSE (juce::String (bytes + 8).containsChar ('\n'));

    const auto tree = treeOf (block);
    EXPECT_TRUE (tree.hasType ("PARAMS"));
    EXPECT_TRUE (tree.hasProperty ("customIrPath"));
    EXPECT_EQ (tree["customIrPath"].toString(), "");
    EXPECT_EQ (tree["boardMigrated"].toString(), "1");
    EXPECT_EQ (childrenNamed (tree, "MidiMappings"), 1);
    // This count has to change with the number of saved parameters. The loop below then names the
    // id that has no element or no value, which the count alone cannot do.
    EXPECT_EQ (childrenNamed (tree, "PARAM"), 100);
    for (auto* p : processor.getParameters())
    {
        const auto& id = dynamic_cast<juce::RangedAudioParameter*> (p)->paramID;
        EXPECT_TRUE (findParam (tree, id).hasProperty ("value")) << id;
    }
}

TEST (ProcessorState, SavingAfterRestoresKeepsOneMappingsElement)
{
    VORTELUXAudioProcessor source;
    customise (source);
    auto tree = treeOf (saveState (source));
    tree.appendChild (juce::ValueTree ("MidiMappings"), nullptr); // a damaged state with two

    VORTELUXAudioProcessor processor;
    loadState (processor, blockOf (tree));
    // The state is saved before it is loaded back, so the processor goes through a second full
    // round. If saving added a mappings element to the one already restored, the count below would
    // be above 1.
    loadState (processor, saveState (processor));

    const auto saved = treeOf (saveState (processor));
    EXPECT_EQ (childrenNamed (saved, "MidiMappings"), 1);
    // The three bindings from customise sit in the first element and the added one is empty, so
    // reading the wrong one would give 0 here.
    EXPECT_EQ (saved.getChildWithName ("MidiMappings").getNumChildren(), 3);
}

TEST (ProcessorState, StateWithoutBindingsClearsThemAndCancelsALearn)
{
    VORTELUXAudioProcessor source;
    auto tree = treeOf (saveState (source));
    tree.removeChild (tree.getChildWithName ("MidiMappings"), nullptr);

    VORTELUXAudioProcessor processor;
    // Gives the target three bindings and a pending learn, so the empty list and the -1 below can
    // only come from the restore. -1 means that no target is being learned.
    customise (processor);
    processor.midiMappings.learnTarget.store (12);
    loadState (processor, blockOf (tree));

    EXPECT_TRUE (bindingsOf (processor.midiMappings).empty());
    EXPECT_EQ (processor.midiMappings.learnTarget.load(), -1);
}

TEST (ProcessorState, OlderStateRestoresTheNewerSwitchesAndThePage)
{
    const auto tree = paramTree ({ { "input", "3" }, { "fx2Type", "4" }, { "fxStereo", "1" } });

    VORTELUXAudioProcessor processor;
    // These three are set to the opposite of what is expected or to another page. The old tree
    // does not contain them, so the restore itself has to put them on 0, 1 and page 1.
    setPlain (processor, "uiPage", 0.0f);
    setPlain (processor, "fx1Sync", 1.0f);
    setPlain (processor, "fx1PingPong", 0.0f);
    loadState (processor, blockOf (tree));

    const std::pair<const char*, float>
        expected[] = {
            { "input", 3.0f },           { "fx2Type", 2.0f },     { "fx2Shimmer", 1.0f },
            { "fx1Sync", 0.0f },         { "fx1PingPong", 1.0f }, { "fxEchoStereo", 1.0f },
            { "fxChamberStereo", 1.0f }, { "uiPage", 1.0f },      { "pedalChain", 1.0f },
            { "pedalBoard", 1.0f },      { "pedalSlots", 1.0f } // no routing: the first pedal
        };
    for (const auto& [id, value] : expected)
        EXPECT_EQ (plainValue (processor, id), value) << id;
}

TEST (ProcessorState, BindingsResolveThroughTheRestoredPedalChain)
{
    VORTELUXAudioProcessor source;
    auto tree = treeOf (saveState (source));
    // findParam returns a handle to the node inside tree, so this edits the tree that is packed
    // below. The lowest digit comes first, which puts pedal 2 in the first block and pedal 5 in
    // the second.
    findParam (tree, "pedalChain").setProperty ("value", "82", nullptr); // 0x52: Snarl, then Merciless
    auto mappings = tree.getChildWithName ("MidiMappings");
    mappings.appendChild (juce::ValueTree ("Binding", { { "parameter", "p5Drive" }, { "key", "8" } }),
                          nullptr);

    VORTELUXAudioProcessor processor;
    loadState (processor, blockOf (tree));
    // Pedal targets start at 100 with 8 for each block, so offset 3 of the second block is 111.
    // The binding names p5Drive and not a position, so the chain has to be restored before the
    // bindings are looked up; otherwise the old chain would decide the target.
    EXPECT_EQ (processor.midiMappings.targets[100 + 8 + 3].key.load(), 0x008) << "block 2, Knob 3";
}

TEST (ProcessorState, ImpulseResponsePathIsKeptWhenItsFileIsMissingAndNotClearedByAnEmptyOne)
{
    VORTELUXAudioProcessor source;
    source.setCustomIrPath (missingIrPath);
    const auto withMissingFile = saveState (source);
    source.setCustomIrPath ({});
    const auto withoutPath = saveState (source);

    VORTELUXAudioProcessor processor;
    loadState (processor, withMissingFile);
    EXPECT_EQ (processor.getCustomIrPath(), missingIrPath);
    EXPECT_EQ (treeOf (saveState (processor))["customIrPath"].toString(), missingIrPath);

    // A state without a path leaves the present one in place. Calling setCustomIrPath with an
    // empty string is a separate route, used above to prepare that state.
    loadState (processor, withoutPath);
    EXPECT_EQ (processor.getCustomIrPath(), missingIrPath);
}

TEST (ProcessorState, ImpulseResponseFileThatExistsIsLoaded)
{
    const juce::TemporaryFile file (".wav");
    // The content is plain text and not audio, so the test shows just that the path of an existing
    // file comes back. TemporaryFile deletes the file when the test ends.
    ASSERT_TRUE (file.getFile().replaceWithText ("impulse"));

    VORTELUXAudioProcessor source;
    source.setCustomIrPath (file.getFile().getFullPathName());
    const auto block = saveState (source);

    VORTELUXAudioProcessor processor;
    loadState (processor, block);
    EXPECT_EQ (processor.getCustomIrPath(), file.getFile().getFullPathName());
}

TEST (ProcessorState, EveryRestoreRequestsTheAmplifierWindow)
{
    VORTELUXAudioProcessor processor;
    const auto unchanged = saveState (processor);
    ASSERT_FALSE (ProcessorStateProbe::requestedBank (processor));

    // Drops a request left over from construction or from a changed setting, so the check after
    // the restore sees the restore's own request. The first block equals the present state, which
    // shows that a reload is requested even when nothing differs.
    ProcessorStateProbe::takeAmpReloadRequest (processor);
    loadState (processor, unchanged);
    EXPECT_TRUE (ProcessorStateProbe::takeAmpReloadRequest (processor));
    EXPECT_FALSE (ProcessorStateProbe::requestedBank (processor));

    setPlain (processor, "ampBank", 1.0f);
    const auto otherBank = saveState (processor);
    ProcessorStateProbe::takeAmpReloadRequest (processor);
    loadState (processor, otherBank);
    EXPECT_TRUE (ProcessorStateProbe::takeAmpReloadRequest (processor));
    EXPECT_TRUE (ProcessorStateProbe::requestedBank (processor));
}

// What a host reads back after a restore: the normalised value of the saved setting, which for a
// stepped parameter (switch, choice, integer) is its step, whatever the host set in between.
std::vector<float> savedNormalisedValues (VORTELUXAudioProcessor& processor)
{
    std::vector<float> values;
    // The way to the plain value and back snaps to a step. On a choice of three, 0.6 becomes 1.2,
    // then step 1, then 0.5. Parameters of other types are skipped, which is why the caller
    // compares the sizes before using common indices.
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            values.push_back (ranged->convertTo0to1 (ranged->convertFrom0to1 (ranged->getValue())));
    return values;
}

// Sets normalised values from 0 up to but not including 1, in host order. A second call with the
// same Random continues its sequence and so gives other values.
void setEveryParameterAtRandom (VORTELUXAudioProcessor& processor, juce::Random& random)
{
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (random.nextFloat());
}

TEST (ProcessorState, RestorePutsEveryParameterBackOnItsSavedValue)
{
    // Fixed seeds make a failure repeatable, and the message below names the seed.
    for (const juce::int64 seed : { 1, 2, 3, 4, 5 })
    {
        VORTELUXAudioProcessor processor;
        juce::Random random (seed);
        setEveryParameterAtRandom (processor, random);
        // Taken before the second random round, which moves the parameters away and leaves the
        // restore to bring them back.
        const auto expected = savedNormalisedValues (processor);
        const auto block = saveState (processor);

        setEveryParameterAtRandom (processor, random);
        loadState (processor, block);

        const auto& all = processor.getParameters();
        ASSERT_EQ (expected.size(), (size_t) all.size());
        for (int i = 0; i < all.size(); ++i)
            EXPECT_NEAR (all[i]->getValue(), expected[(size_t) i], 1e-6f)
                << all[i]->getName (100) << ", seed " << seed;
    }
}

// A block that is not one of our states must leave the whole session as it was.
juce::MemoryBlock bytesOf (const std::string& text) { return juce::MemoryBlock (text.data(), text.size()); }

// The declared length is independent of the text, so a case can state a length that is zero,
// negative or too large while the rest of the block is well formed.
juce::MemoryBlock withHeader (const std::string& text, int length)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt ((int) stateMagic);
    out.writeInt (length);
    out.write (text.data(), text.size());
    out.writeByte (0);
    // The stream may reserve more memory than it has written. Flushing trims the block to the
    // written bytes, and this has to happen before the block is returned, as its size is part of
    // each case.
    out.flush();
    return block;
}

juce::MemoryBlock withHeader (const std::string& text) { return withHeader (text, (int) text.size()); }

// The PARAM element comes first and the tags are closed properly, so the depth is the one thing
// that sets this text apart from an acceptable state.
std::string deeplyNested (int depth)
{
    std::string text = "<PARAMS><PARAM id=\"input\" value=\"1\"/>";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</PARAMS>";
}

// The spaces move the end of the text by one byte each, and the reference lacks its semicolon, so
// the text stops in the middle of it.
std::string unterminatedReference (int extraLength)
{
    return "<PARAMS><PARAM id=\"input\" value=\"5\"/>" + std::string ((size_t) extraLength, ' ') + "&#x1";
}

TEST (ProcessorState, BadBlocksChangeNothing)
{
    VORTELUXAudioProcessor valid;
    const auto validBlock = saveState (valid);
    // Skips the 8 header bytes and leaves out the closing zero, 9 bytes in all, so withHeader can
    // wrap the text again.
    const std::string validText (static_cast<const char*> (validBlock.getData()) + 8,
                                 validBlock.getSize() - 9);
    const auto truncated = juce::MemoryBlock (validBlock.getData(), validBlock.getSize() / 2);

    std::string wrongMagic (static_cast<const char*> (validBlock.getData()), validBlock.getSize());
    wrongMagic[0] = 'X';
    std::string badUtf8 = validText;
    // 0xC3 opens a two-byte sequence and 0x28 cannot continue it. The saved text has to contain
    // "Default": if find does not succeed, insert throws std::out_of_range.
    badUtf8.insert (badUtf8.find ("Default"), "\xC3\x28");

    // After the header come the text and one zero, size + 1 bytes, so a length of size + 2 is the
    // first that runs past the block. The cases with a foreign root and without a PARAM child are
    // well-formed XML and have to be refused for their content.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", juce::MemoryBlock() },
        { "header only",
          validBlock.getSize() > 8 ? juce::MemoryBlock (validBlock.getData(), 8) : juce::MemoryBlock() },
        { "short", bytesOf ("VC2") },
        { "wrong magic", bytesOf (wrongMagic) },
        { "length 0", withHeader (validText, 0) },
        { "negative length", withHeader (validText, -40) },
        { "length larger than the block", withHeader (validText, (int) validText.size() + 2) },
        { "truncated", truncated },
        { "not XML", withHeader ("this is not a state at all") },
        { "unclosed XML", withHeader ("<?xml version=\"1.0\"?><PARAMS><PARAM id=\"input\" value=\"5\"/>") },
        { "foreign root", withHeader ("<OtherPlugin><PARAM id=\"input\" value=\"5\"/></OtherPlugin>") },
        { "no PARAM child", withHeader ("<PARAMS customIrPath=\"/x.wav\"><MidiMappings/></PARAMS>") },
        { "not UTF-8", withHeader (badUtf8) },
        { "self-referencing entity", withHeader ("<!DOCTYPE PARAMS [<!ENTITY a \"&xa;\">]><PARAMS><PARAM "
                                                 "id=\"input\" value=\"&a;\"/></PARAMS>") },
        { "nested too deeply", withHeader (deeplyNested (100000)) },
        // At four lengths, so that one of them ends exactly where the parser's text ends.
        { "unterminated character reference at the end", withHeader (unterminatedReference (0)) },
        { "unterminated character reference, one longer", withHeader (unterminatedReference (1)) },
        { "unterminated character reference, two longer", withHeader (unterminatedReference (2)) },
        { "unterminated character reference, three longer", withHeader (unterminatedReference (3)) },
        { "attribute named twice",
          withHeader ("<PARAMS><PARAM id=\"p3Burn\" id=\"p7Filter\" value=\"0.9\"/></PARAMS>") },
        { "raw text", bytesOf (validText) },
    };

    VORTELUXAudioProcessor processor;
    customise (processor);
    processor.midiMappings.learnTarget.store (7);
    const auto before = saveState (processor);

    for (const auto& [name, block] : cases)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
        // Compares the saved blocks byte by byte. The learn target is not part of a block, so it
        // is checked separately below.
        EXPECT_TRUE (saveState (processor) == before) << name;
        EXPECT_EQ (processor.midiMappings.learnTarget.load(), 7) << name;
    }
    processor.setStateInformation (nullptr, 0);
    // The data is valid here and only the size is negative, so the size has to be checked before a
    // byte is read.
    processor.setStateInformation (validBlock.getData(), -1);
    EXPECT_TRUE (saveState (processor) == before);
}

TEST (ProcessorState, ValuesThatAreNotFiniteNumbersTakeTheirDefaults)
{
    VORTELUXAudioProcessor source;
    customise (source);
    auto tree = treeOf (saveState (source));
    const std::pair<const char*, const char*> broken[] = { { "gate", "nan" },
                                                           { "input", "inf" },
                                                           { "output", "-inf" },
                                                           { "pre", "1e99999999999" },
                                                           { "tight", "abc" } };
    for (const auto& [id, text] : broken)
        findParam (tree, id).setProperty ("value", text, nullptr);
    // The framework also reads a value from a child of another type that carries the id.
    findParam (tree, "p1Level").setProperty ("value", "0.3", nullptr);
    // The framework takes the value from the last child with the id, so this one counts and not
    // the PARAM with 0.3. Once its value is removed, the parameter ends on 0.75, as checked below.
    tree.appendChild (juce::ValueTree ("Param", { { "id", "p1Level" }, { "value", "-nan" } }), nullptr);

    VORTELUXAudioProcessor processor;
    // Moves two of the broken parameters first, so that keeping the present value would not pass
    // for taking the default.
    setPlain (processor, "gate", -10.0f);
    setPlain (processor, "output", 5.0f);
    loadState (processor, blockOf (tree));

    for (const auto& [id, text] : broken)
    {
        auto& p = parameter (processor, id);
        EXPECT_NEAR (plainValue (processor, id), p.convertFrom0to1 (p.getDefaultValue()), 1e-4f)
            << id << " = " << text;
    }
    for (auto* p : processor.getParameters())
        EXPECT_TRUE (std::isfinite (p->getValue()));
    EXPECT_NEAR (plainValue (processor, "p1Level"), 0.75f, 1e-6f);
    EXPECT_NEAR (plainValue (processor, "ampProfile"), 7.25f, 1e-4f) << "the other values are restored";
    EXPECT_EQ (plainValue (processor, "pedalChain"), (float) 0x364);
}

TEST (ProcessorState, ImpulseResponsePathIsReadWhileAnotherThreadChangesIt)
{
    VORTELUXAudioProcessor processor;
    // The lengths differ, so a string read during a change would match neither path. One is set
    // before the thread starts, so the first save already finds one of the two.
    const juce::String paths[] = { "/first/cabinet.wav",
                                   "/a/much/longer/second/path/to/another/cabinet.wav" };
    processor.setCustomIrPath (paths[0]);

    std::atomic<bool> running { true };
    std::thread writer (
        [&]
        {
            for (int i = 0; running.load(); ++i)
                processor.setCustomIrPath (paths[i % 2]);
        });

    for (int i = 0; i < 200; ++i)
    {
        const auto path = treeOf (saveState (processor))["customIrPath"].toString();
        // EXPECT lets the loop go on after a failure. An ASSERT would return before join, and
        // destroying a thread that is still joinable ends the program.
        EXPECT_TRUE (path == paths[0] || path == paths[1]) << path;
    }
    running = false;
    writer.join();
}
} // namespace
