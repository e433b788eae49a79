// Feeds random and mutated state blocks to the processor's setStateInformation and checks that the
// session stays sound after each: every parameter finite and in range, every binding key valid,
// and the state that is then saved loads back to the same values and bindings.
//
// vortelux_state_fuzz [--iterations N] [--seconds S] [--seed X]
// Stops after N blocks or S seconds, whichever comes first. Exits with 1 on the first failure,
// after writing the block to state_fuzz_failure.bin in the working folder (also when a sanitizer
// stops the program).

#include "engine/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#if VORTELUX_SANITIZED
 #include <sanitizer/common_interface_defs.h>
#endif

namespace
{
// header() puts this number into the first four bytes. JUCE checks it before it parses a block, so
// text without it would not reach the XML parser.
constexpr juce::uint32 stateMagic = 0x21324356;

// The limits work together: the run ends at the first one reached. A run cut by time can therefore
// stop at a different block, though the blocks up to there are the same for the same seed and
// build.
struct Options
{
    long long iterations = 20000;
    double seconds = 60.0;
    std::uint64_t seed = 0x5EEDu;
};

// Takes name and value pairs. Returns false on an unknown name, and the caller then prints the
// usage.
bool parseOptions (int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--iterations")
            options.iterations = std::atoll (value);
        else if (name == "--seconds")
            options.seconds = std::atof (value);
        else if (name == "--seed")
            options.seed = std::strtoull (value, nullptr, 0);
        else
            return false;
    }
    // With the program's name, whole pairs make argc odd, so a last option without its value is
    // refused here, as the loop skips it. Text that is no number reads as 0 and fails the limits
    // too.
    return argc % 2 == 1 && options.iterations > 0 && options.seconds > 0.0;
}

// Makes the blocks to feed, from pure noise to nearly valid states. It has a random engine of its
// own, so what main draws for other purposes does not shift the sequence of blocks.
class BlockGenerator
{
public:
    BlockGenerator (std::uint64_t seed, std::vector<std::string> validBlocks, juce::StringArray parameterIds)
        : random (seed), seeds (std::move (validBlocks)), ids (std::move (parameterIds))
    {
        // Names beyond the processor's own parameters, among them an empty one. They also keep the
        // list from being empty, which randomId relies on when it indexes.
        ids.addArray ({ "pedalProfile", "pedalMix", "tone", "pedalOrder", "pedalSlots", "pedalBoard",
                        "pedalChain", "midiBlock1On", "midiBlock2Knob1", "midiBlock4Switch2", "", "p", "p9X",
                        "unknown" });
    }

    // Of ten draws, one gives plain noise, one noise behind a header, two a built XML tree and six
    // a mutated valid block. Noise tends to be turned away early; the trees and mutations reach
    // deeper into the restore.
    std::string next()
    {
        switch (below (10))
        {
        case 0:
            return randomBytes (below (600));
        case 1:
            return header ((int) below (4000)) + randomBytes (below (400));
        case 2:
        case 3:
            // One tree in eight gets a length drawn near the true one.
            return withHeader (structuredXml(), below (8) == 0);
        default:
            // The seed is passed by value, so the mutations leave the stored one intact.
            return mutated (seeds[below (seeds.size())]);
        }
    }

private:
    std::mt19937_64 random;
    std::vector<std::string> seeds;
    juce::StringArray ids;

    // Gives 0 to n - 1, and 0 for n = 0, where the remainder would be undefined. A caller that
    // indexes with the result must therefore know that its container is not empty.
    size_t below (size_t n) { return n == 0 ? 0 : (size_t) (random() % n); }
    bool chance (int oneIn) { return below ((size_t) oneIn) == 0; }

    std::string randomBytes (size_t count)
    {
        std::string bytes (count, '\0');
        for (auto& byte : bytes)
            byte = (char) random();
        return bytes;
    }

    // Eight bytes: the magic number and the text's length, both little-endian on every machine.
    // The length is written as given, with no check against what follows.
    static std::string header (int length)
    {
        std::string bytes (8, '\0');
        const auto magic = juce::ByteOrder::swapIfBigEndian (stateMagic);
        const auto size = juce::ByteOrder::swapIfBigEndian ((juce::uint32) length);
        std::memcpy (bytes.data(), &magic, 4);
        std::memcpy (bytes.data() + 4, &size, 4);
        return bytes;
    }

    // The closing zero is not counted in the length, so a block is 9 bytes longer than its text. A
    // wrong length is off by -32 to +31, which now and then includes 0.
    std::string withHeader (const std::string& text, bool wrongLength)
    {
        const int length = wrongLength ? (int) text.size() + (int) below (64) - 32 : (int) text.size();
        return header (length) + text + '\0';
    }

    const char* interestingValue()
    {
        // Picked around the edges of number parsing: "3.5e38" is too big for a float but not for a
        // double, "1e999" is too big for both, "1e-320" is a subnormal double, and "2147483648" is
        // one more than a 32-bit int holds.
        static const char* values[] = {
            "0",    "1",      "0.5",    "-1",         "nan",           "-nan", "inf",   "-inf",
            "1e38", "3.5e38", "1e999",  "-1e999",     "1e99999999999", "abc",  "",      " 7 ",
            "+-1",  "0x10",   "65535",  "65536",      "2400",          "624",  "23",    "99",
            "-5",   "4.6",    "1e-320", "2147483648", "-2147483648",   "8192", "16383", "16384",
            "4096"
        };
        return values[below (std::size (values))];
    }

    // Gives at most maxLength - 1 bytes. The alphabet ends with the UTF-8 bytes of two characters,
    // and as bytes are drawn one at a time, broken sequences turn up too.
    std::string randomText (size_t maxLength)
    {
        static const char alphabet[] = "abcPARM019 /\\.&;<>\"'=_-~:\xC3\xA9\xE2\x82\xAC";
        std::string text;
        const auto length = below (maxLength);
        // The size less one leaves out the array's closing zero.
        for (size_t i = 0; i < length; ++i)
            text += alphabet[below (sizeof (alphabet) - 1)];
        return text;
    }

    juce::String randomId()
    {
        return chance (6) ? juce::String (randomText (12)) : ids[(int) below ((size_t) ids.size())];
    }

    // Nests depth + 1 elements, each in the one before. The parent owns the new child, so nothing
    // is freed here.
    void addUnknownElements (juce::XmlElement& parent, int depth)
    {
        auto* element = parent.createNewChildElement (chance (2) ? "Unknown" : "PARAM");
        element->setAttribute ("id", randomId());
        if (depth > 0)
            addUnknownElements (*element, depth - 1);
    }

    // Builds a tree shaped like a saved state but with wrong names, missing attributes, repeated
    // entries and odd values. Since XmlElement escapes the attribute text, the result still
    // parses, and the faults meet the code that reads the tree.
    std::string structuredXml()
    {
        juce::XmlElement root (chance (12) ? "Other" : "PARAMS");
        if (chance (2))
            root.setAttribute ("vorteLuxCurrentPresetName", juce::String (randomText (20)));
        if (chance (2))
        {
            // Empty, relative, missing, foreign and doubled-slash paths, and folders in place of
            // files. The draw below uses the literal 8, which has to follow the length of this
            // table.
            static const char* paths[] = {
                "",     "relative/cabinet.wav", "/no/such/cabinet.wav", "C:\\Users\\cab.wav", "/",
                "/tmp", "~/cabinet.wav",        "//double//slash.wav"
            };
            root.setAttribute ("customIrPath",
                               chance (3) ? juce::String (randomText (40)) : paths[below (8)]);
        }
        if (chance (4))
            root.setAttribute ("boardMigrated", interestingValue());

        // One tree in four may hold up to 299 entries, the others up to 39. The ids are drawn with
        // repetition, so the same parameter can appear twice with different values.
        const auto parameterCount = below (chance (4) ? 300 : 40);
        for (size_t i = 0; i < parameterCount; ++i)
        {
            auto* param = root.createNewChildElement (chance (20) ? "Param" : "PARAM");
            // About one entry in thirty has no id, and one in ten no value.
            if (! chance (30))
                param->setAttribute ("id", randomId());
            if (! chance (10))
                param->setAttribute ("value",
                                     chance (3) ? juce::String (randomText (10)) : interestingValue());
        }

        // None, one or two mapping elements, so a second list after the first is covered as well.
        const auto mappingsCount = below (3);
        for (size_t m = 0; m < mappingsCount; ++m)
        {
            auto* mappings = root.createNewChildElement ("MidiMappings");
            const auto bindings = below (12);
            for (size_t b = 0; b < bindings; ++b)
            {
                auto* binding = mappings->createNewChildElement (chance (10) ? "Other" : "Binding");
                binding->setAttribute ("parameter", randomId());
                // Half of the keys are whole numbers from 0 to 16639, the rest come from the value
                // table. Several bindings may name the same parameter or the same key.
                binding->setAttribute ("key",
                                       chance (2) ? juce::String ((int) below (0x4100)) : interestingValue());
            }
        }

        // A chain of up to 90 nested elements, for code that walks the tree by recursion.
        if (chance (6))
            addUnknownElements (root, (int) below (90));

        auto text = root.toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
        // Declares an entity whose own text refers to another one, which the DOCTYPE does not
        // declare.
        if (chance (20))
            text = "<!DOCTYPE PARAMS [<!ENTITY a \"&xa;\">]>" + text;
        return text;
    }

    // Applies one to eight random edits, each to the result of the one before. An emptied block
    // ends the loop, because there would be no byte left to index.
    std::string mutated (std::string block)
    {
        static const char* tokens[] = { "nan",          "inf",       "-1e99999", "<",          ">",
                                        "\"",           "&",         "&#0;",     "&#x110000;", "&a;",
                                        "<!DOCTYPE x>", "<![CDATA[", "<!--",     "-->",        "PARAM",
                                        "MidiMappings", "Binding",   " key=\"",  " value=\"",  "</PARAMS>",
                                        "<PARAMS>",     "\xFF",      "\xC3" };
        const auto mutations = 1 + below (8);
        for (size_t m = 0; m < mutations && ! block.empty(); ++m)
        {
            // Drawn anew from the present size, so the position is valid for each of the edits
            // below.
            const auto at = below (block.size());
            switch (below (7))
            {
            case 0:
                block[at] = (char) (block[at] ^ (1 << below (8)));
                break;
            case 1:
                block[at] = (char) random();
                break;
            case 2:
                block.insert (at, randomBytes (1 + below (16)));
                break;
            case 3:
                // May ask for more than is left; erase then stops at the end of the string.
                block.erase (at, 1 + below (64));
                break;
            case 4:
                // substr returns a copy, so inserting a piece of the block into itself is well
                // defined. The piece can be empty.
                block.insert (at, block.substr (below (block.size()), below (128)));
                break;
            case 5:
                // Cuts the block at the position. At 0 nothing is left, and both the loop and the
                // header step below are passed over.
                block.resize (at);
                break;
            default:
                // Lands at any byte, inside a name or a quoted value as well as between elements.
                block.insert (at, tokens[below (std::size (tokens))]);
                break;
            }
        }

        // Half the time the header is made to match the damaged text again, so the parser sees it.
        if (block.size() > 9 && chance (2))
        {
            // The 9 are the header's 8 bytes and the closing zero: a block of 109 bytes gets the
            // length 100. The magic number is not repaired, so a block with a damaged one keeps
            // it.
            const auto size = juce::ByteOrder::swapIfBigEndian ((juce::uint32) (block.size() - 9));
            std::memcpy (block.data() + 4, &size, 4);
        }
        return block;
    }
};

// What has to survive saving and restoring: the parameter values in the processor's order and the
// binding keys in target order. The comparison is exact, without a tolerance.
struct Snapshot
{
    std::vector<float> values;
    std::vector<int> keys;

    bool operator== (const Snapshot&) const = default;
};

Snapshot snapshotOf (VORTELUXAudioProcessor& processor)
{
    Snapshot snapshot;
    for (auto* parameter : processor.getParameters())
        snapshot.values.push_back (parameter->getValue());
    for (int index = 0; index < processor.midiMappings.targetCount; ++index)
        snapshot.keys.push_back (processor.midiMappings.targets[(size_t) index].key.load());
    return snapshot;
}

// What must hold after any block; empty when it does.
std::string checkSession (VORTELUXAudioProcessor& processor, int learnBefore)
{
    for (auto* parameter : processor.getParameters())
    {
        // getValue gives the normalised value, so 0 to 1 is the range for every parameter. The
        // finite test is needed as well, because NaN is neither below 0 nor above 1.
        const float value = parameter->getValue();
        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            return "parameter " + parameter->getName (64).toStdString() + " holds " + std::to_string (value);
    }

    const auto& mappings = processor.midiMappings;
    // Key 0 is accepted without the validity test; any other key has to pass it.
    for (int index = 0; index < mappings.targetCount; ++index)
        if (const int key = mappings.targets[(size_t) index].key.load();
            key != 0 && ! MidiMappings::isValidStoredKey (key))
            return "target " + std::to_string (index) + " holds key " + std::to_string (key);

    // A restore may leave the learn target as it was or end the learning with -1. Another value
    // would mean that the block itself had chosen a target.
    if (const int learn = mappings.learnTarget.load(); learn != -1 && learn != learnBefore)
        return "learn target became " + std::to_string (learn);
    return {};
}

// The status runs from 0x80 to 0xEF, so channel messages of every kind and channel occur, with
// both data bytes from 0 to 127. main calls this with the learn target at -1.
void feedMidi (VORTELUXAudioProcessor& processor, std::mt19937_64& random)
{
    for (int i = 0; i < 4; ++i)
    {
        const auto status = (juce::uint8) (0x80 + random() % 0x70);
        const auto message = juce::MidiMessage (status, (int) (random() % 128), (int) (random() % 128));
        processor.midiMappings.handleMidiMessage (message);
    }
}

// Names the first difference, values before keys, with a's value first. It is meant for snapshots
// already known to differ: when the common part is equal, it can only report the sizes.
std::string differenceBetween (const Snapshot& a, const Snapshot& b)
{
    for (size_t i = 0; i < a.values.size() && i < b.values.size(); ++i)
        if (a.values[i] != b.values[i])
            return "parameter " + std::to_string (i) + ": " + std::to_string (a.values[i]) + " against " +
                   std::to_string (b.values[i]);
    for (size_t i = 0; i < a.keys.size() && i < b.keys.size(); ++i)
        if (a.keys[i] != b.keys[i])
            return "target " + std::to_string (i) + ": key " + std::to_string (a.keys[i]) + " against " +
                   std::to_string (b.keys[i]);
    return "sizes differ";
}

// The block being restored, so that a sanitizer's report can leave it behind as well.
std::string currentBlock;

// Replaces the file of an earlier run. If it cannot be opened the block is dropped silently, so
// the caller still gets to print its message.
void writeFailure (const std::string& block)
{
    if (auto* file = std::fopen ("state_fuzz_failure.bin", "wb"))
    {
        std::fwrite (block.data(), 1, block.size(), file);
        std::fclose (file);
    }
}

// The size is passed because the block holds zero bytes, which would end a plain C string early.
std::string blockText (const juce::MemoryBlock& block)
{
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}
} // namespace

// Returns 0 after a run without failure, 1 on a failed check and 2 for wrong arguments.
int main (int argc, char** argv)
{
    Options options;
    if (! parseOptions (argc, argv, options))
    {
        std::fprintf (stderr, "usage: %s [--iterations N] [--seconds S] [--seed X]\n", argv[0]);
        return 2;
    }

   #if VORTELUX_SANITIZED
    // The callback takes no argument and a lambda without captures, which is why the block is kept
    // in a global.
    __sanitizer_set_death_callback ([] { writeFailure (currentBlock); });
   #endif

    // Declared before the processors, so JUCE is running when they are built and until after they
    // are destroyed.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto start = std::chrono::steady_clock::now();

    // `processor` keeps its session from block to block, so a failure can depend on earlier
    // blocks; the printed seed and block number help to repeat the way there. `mirror` is given
    // saved states only.
    VORTELUXAudioProcessor processor, mirror;

    // Seeds for mutation: the Default preset, a state with bindings and a path, and older trees.
    std::vector<std::string> validBlocks;
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    validBlocks.push_back (blockText (block));
    {
        auto& mappings = processor.midiMappings;
        // The keys are stored directly, without learning, so the second seed holds a MidiMappings
        // list for the mutations to damage.
        mappings.targets[3].key.store (0x008);
        mappings.targets[109].key.store (0x2F80);
        processor.setCustomIrPath ("/no/such/cabinet.wav");
        processor.getStateInformation (block);
        validBlocks.push_back (blockText (block));
    }
    for (const char* old :
         { R"(<PARAMS><PARAM id="pedalProfile" value="3"/><PARAM id="pedalMix" value="0.8"/>
                                <PARAM id="tone" value="-1"/><PARAM id="fx2Type" value="4"/></PARAMS>)",
           R"(<PARAMS><PARAM id="pedalBoard" value="1234"/><PARAM id="fxStereo" value="1"/></PARAMS>)",
           R"(<PARAMS><PARAM id="p1On" value="1"/><PARAM id="p3On" value="1"/>
                                <PARAM id="pedalOrder" value="17"/></PARAMS>)" })
    {
        // The old trees are wrapped in the same binary form as a saved state, so the mutations
        // treat all seeds alike.
        if (auto xml = juce::parseXML (old))
        {
            juce::AudioProcessor::copyXmlToBinary (*xml, block);
            validBlocks.push_back (blockText (block));
        }
    }

    juce::StringArray ids;
    // The id is a member of the ranged type, so any other kind of parameter is left out.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ids.add (ranged->paramID);

    BlockGenerator generator (options.seed, validBlocks, ids);
    // The seed is altered so that this stream does not run in step with the generator's.
    std::mt19937_64 random (options.seed ^ 0x9E3779B97F4A7C15ull);

    long long done = 0, accepted = 0;
    for (; done < options.iterations; ++done)
    {
        // Checked before each block, so a block that has begun goes through all its checks.
        if (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() >
            options.seconds)
            break;

        const auto candidate = generator.next();
        // Set before the restore, since a sanitizer may end the program inside it.
        currentBlock = candidate;
        // One block in four arrives while a target from 0 to 139 is waiting to learn.
        const int learnBefore = random() % 4 == 0 ? (int) (random() % 140) : -1;
        processor.midiMappings.learnTarget.store (learnBefore);

        juce::MemoryBlock before;
        // Saved after the learn target is set, so that this change cannot pass for an effect of
        // the block.
        processor.getStateInformation (before);
        processor.setStateInformation (candidate.data(), (int) candidate.size());

        if (const auto failure = checkSession (processor, learnBefore); ! failure.empty())
        {
            writeFailure (candidate);
            std::fprintf (stderr, "block %lld (seed %llu): %s\n", done, (unsigned long long) options.seed,
                          failure.c_str());
            return 1;
        }

        juce::MemoryBlock after;
        processor.getStateInformation (after);
        // Counts the blocks that changed what is saved. One that restores the very state already
        // there is not counted, though it may have been read in full.
        accepted += after == before ? 0 : 1;

        // What is saved now must restore the same parameter values elsewhere, and the state saved
        // there must restore to the same session again.
        processor.midiMappings.learnTarget.store (-1);
        mirror.setStateInformation (after.getData(), (int) after.getSize());
        const auto restored = snapshotOf (mirror);
        juce::MemoryBlock mirrorSaved;
        mirror.getStateInformation (mirrorSaved);
        // The mirror loads its own saved state, which shows whether a second round trip still
        // changes anything.
        mirror.setStateInformation (mirrorSaved.getData(), (int) mirrorSaved.getSize());
        const auto original = snapshotOf (processor);
        const auto again = snapshotOf (mirror);
        // The first trip is compared by parameter values, the second by values and binding keys.
        if (restored.values != original.values || ! (again == restored))
        {
            writeFailure (candidate);
            // Reports the pair that failed, with the first trip taking precedence when both did.
            const auto difference = restored.values != original.values
                                        ? differenceBetween (original, restored)
                                        : differenceBetween (restored, again);
            std::fprintf (stderr, "block %lld (seed %llu): the saved state restores differently, %s\n", done,
                          (unsigned long long) options.seed, difference.c_str());
            return 1;
        }

        // Comes after the checks, so the next block meets a session that MIDI may have moved. Now
        // and then the default preset is loaded instead of letting the changes pile up.
        if (random() % 8 == 0)
            feedMidi (processor, random);
        if (random() % 64 == 0)
            processor.loadDefaultPreset();
    }

    const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    std::printf ("%lld state blocks in %.1f s, %lld of them changed the session; no failure\n", done, elapsed,
                 accepted);
    return 0;
}
