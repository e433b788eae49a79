// The user's impulse-response files as users' machines hold them: damaged, cut short, hostile or
// unreadable files are refused with a line in the log while the cabinet in use plays on, through the
// state restore and through preparation; good files of every common kind still load; the user's
// position without a file plays no cabinet, levelled as none; and what is saved is the path of what
// plays.

#include "engine/AmpWindowTestSupport.h"
#include "engine/ImpulseResponseFiles.h"
#include "engine/StateTestSupport.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#if defined(__linux__)
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace
{
using Format = ImpulseResponseFolder::Format;
using WavFields = ImpulseResponseFolder::WavFields;
// answerToImpulse counts its second of silence with this rate, so it suits harnesses prepared at
// the default rate.
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
// The tests add the file's full path and ": " to this, so the log line has to match it character
// for character.
const juce::String refusedStart = "VORTELUX impulse response refused for ";

// Choice 4 is the user's position in these tests; 1 and 2 stand for built-in cabinets. The choice
// is made before prepare, so preparation already works for that position.
void prepareNeutral (ProcessorHarness& harness, float irChoice, double sampleRate = rate)
{
    harness.neutralise();
    harness.set ({ { "irenable", 1.0f }, { "irChoice", irChoice } });
    // Work that the parameter changes leave to the message thread is done here, ahead of prepare.
    harness.runMessageThreadWork();
    harness.prepare (sampleRate, blockSize);
}

// A state of the processor as it stands, naming `path` as the user's impulse response.
juce::MemoryBlock stateNaming (VORTELUXAudioProcessor& processor, const juce::String& path)
{
    // Going through the processor's own saved tree keeps every other property valid, so a refusal
    // can be put down to the path alone.
    auto tree = state_test::treeOf (state_test::saveState (processor));
    tree.setProperty ("customIrPath", path, nullptr);
    return state_test::blockOf (tree);
}

// Where the chain's answer to an impulse peaks, and how high, after a second of silence (which also
// lets any cabinet switch end).
struct Answer
{
    // Stays -1 with a peak of 0 when the output is silent, since the search asks for a strictly
    // greater sample.
    int peakAt = -1;
    float peak = 0.0f;
};

// Runs 48000 / 256 = 187 whole blocks of silence, then renders 2048 samples that begin with the
// impulse. Only the left channel is measured. The harness must already be prepared with blockSize.
Answer answerToImpulse (ProcessorHarness& harness)
{
    juce::AudioBuffer<float> block (2, blockSize);
    for (int i = 0; i < (int) rate / blockSize; ++i)
    {
        // Cleared every round, so that each block goes in silent whatever process left in the
        // buffer.
        block.clear();
        harness.process (block);
        // Gives deferred work, such as the end of a cabinet change, a turn between blocks.
        harness.runMessageThreadWork();
    }
    juce::AudioBuffer<float> answer (2, 8 * blockSize);
    answer.clear();
    answer.setSample (0, 0, 0.5f);
    answer.setSample (1, 0, 0.5f);
    answer = harness.render (answer, blockSize);
    Answer result;
    // The strict comparison keeps the first of several equal peaks, so the position is well
    // defined.
    for (int i = 0; i < answer.getNumSamples(); ++i)
        if (std::abs (answer.getSample (0, i)) > result.peak)
            result = { i, std::abs (answer.getSample (0, i)) };
    return result;
}

// The position must match to the sample and the height to one part in ten thousand. Two silent
// answers also count as equal, so a caller has to know that the expected one is not silent.
void expectSameAnswer (const Answer& played, const Answer& expected)
{
    EXPECT_EQ (played.peakAt, expected.peakAt);
    EXPECT_NEAR (played.peak, expected.peak, 1e-4f * expected.peak);
}

// Keeps a file unreadable to this thread while it lives: no permissions, and (for root) without the
// capabilities that read past them. Capabilities belong to the thread on Linux, so no other thread
// is affected.
class UnreadableWhileAlive
{
public:
    // Meant to be built in place, as std::optional::emplace does: the destructor of a copy would
    // give the access back while the first object still lives.
    explicit UnreadableWhileAlive (const juce::File& fileToHide)
        : file (fileToHide)
    {
#if defined(__linux__)
        ::chmod (file.getFullPathName().toRawUTF8(), 0);
        // The present sets are read first, because the destructor puts back exactly these. If the
        // read fails, nothing is dropped and only the permissions hide the file.
        if (::syscall (SYS_capget, &header, saved) == 0)
        {
            // Both capabilities have numbers below 32, so they lie in the first of the two words.
            // Only the effective set is reduced; the permitted set stays, which is what lets the
            // destructor raise them again.
            __user_cap_data_struct reduced[2] = { saved[0], saved[1] };
            reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            dropped = ::syscall (SYS_capset, &header, reduced) == 0;
        }
#else
        file.setReadOnly (true);
#endif
    }

    // Gives back the thread's capabilities if they were dropped, then makes the file readable
    // again for whatever uses the folder next.
    ~UnreadableWhileAlive()
    {
#if defined(__linux__)
        if (dropped)
            ::syscall (SYS_capset, &header, saved);
        ::chmod (file.getFullPathName().toRawUTF8(), 0644);
#endif
    }

    // Finds out by opening the file, so it also reports an environment in which the permissions do
    // not stop this thread.
    bool isUnreadable() const { return ! file.createInputStream(); }

private:
    juce::File file;
#if defined(__linux__)
    // Process id 0 means the calling thread. Version 3 of the interface passes the sets as two
    // 32-bit words, hence the arrays of two.
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct saved[2] {};
    bool dropped = false;
#endif
};

// One way for a file to be bad. `write` puts it into the folder when called and returns it. With
// `unreadable` set the contents are good, and the test itself has to lock the file around the
// load.
struct DamagedCase
{
    const char* what;
    std::function<juce::File (const ImpulseResponseFolder&)> write;
    bool unreadable = false;
};

// Each case writes under a name of its own, so one test can run them all in one folder. The
// lambdas capture by value because the list outlives this function's locals.
std::vector<DamagedCase> damagedCases()
{
    // The impulses sit at 5 and 9, away from the working cabinet's 37, so a file loaded by mistake
    // would move the peak.
    const auto goodFile = [] (const ImpulseResponseFolder& folder, const juce::String& name) {
        return folder.write (name, Format::wav, rate, { impulseAt (4000, 5), impulseAt (4000, 9) });
    };

    // Turns a set of header fields into a writer that runs later, when the test has its folder.
    const auto rawWav = [] (const char* name, WavFields fields)
    {
        return [name, fields] (const ImpulseResponseFolder& folder)
        { return folder.writeRawWav (name, fields); };
    };

    // The raw fields are channels, rate, bits, data bytes claimed and data bytes present. In
    // "claims.wav" 4000000000 bytes of 16-bit mono make 2 G frames, while 1024 - 44 = 980 bytes
    // follow the header. The cases with a bad rate or no channels claim what they hold, so that
    // one field is their sole fault.
    return {
        { "header rate 500 MHz with 2 GB claimed",
          rawWav ("fast.wav", { 2, 500000000u, 16, 2000000000u, 1000 }) },
        { "rate 0", rawWav ("rate0.wav", { 2, 0u, 16, 4000u, 4000 }) },
        { "rate 4294967295", rawWav ("rateMax.wav", { 2, 4294967295u, 16, 4000u, 4000 }) },
        { "no channels", rawWav ("noChannels.wav", { 0, 48000u, 16, 4000u, 4000 }) },
        { "2 G frames claimed in a 1 KB file",
          rawWav ("claims.wav", { 1, 48000u, 16, 4000000000u, 1024 - 44 }) },
        { "garbage after RIFF",
          [] (const auto& folder)
          {
              juce::MemoryOutputStream bytes;
              bytes.write ("RIFF", 4);
              // A fixed seed gives the same 1020 bytes on every run, 1024 with the tag.
              juce::Random random (3);
              for (int i = 0; i < 1020; ++i)
                  bytes.writeByte ((char) random.nextInt (256));
              return folder.writeBytes ("garbage.wav", bytes.getData(), bytes.getDataSize());
          } },
        { "an empty file", [] (const auto& folder) { return folder.writeBytes ("empty.wav", nullptr, 0); } },
        { "truncated data",
          [goodFile] (const auto& folder)
          {
              // The header is copied whole and still claims all the frames, while half of the
              // file's bytes are there.
              const auto whole = goodFile (folder, "whole.wav");
              juce::MemoryBlock bytes;
              whole.loadFileAsData (bytes);
              return folder.writeBytes ("truncated.wav", bytes.getData(), bytes.getSize() / 2);
          } },
        { "a folder",
          [] (const auto& folder)
          {
              // The name ends in .wav, so the extension gives no hint that this is a directory.
              const auto directory = folder.path().getChildFile ("folder.wav");
              directory.createDirectory();
              return directory;
          } },
        { "an unreadable file", [goodFile] (const auto& folder) { return goodFile (folder, "locked.wav"); },
          true },
    };
}

// The working cabinet: a pure delay, easy to tell apart.
juce::File writeWorkingCabinet (const ImpulseResponseFolder& folder)
{
    // Both channels are delayed by 37 samples, so the peak's position alone tells whether this
    // cabinet plays.
    return folder.write ("working.wav", Format::wav, rate, { impulseAt (1000, 37), impulseAt (1000, 37) });
}

//==============================================================================
TEST (UserCabinetFiles, DamagedFilesInARestoredStateAreRefusedAndTheWorkingCabinetPlaysOn)
{
    ImpulseResponseFolder folder;
    const auto working = writeWorkingCabinet (folder);

    // Set up exactly like the harnesses in the loop but never given a bad file: its answer is what
    // they must still give.
    ProcessorHarness reference;
    prepareNeutral (reference, 4.0f);
    ASSERT_TRUE (reference.processor.loadCustomImpulseResponse (working));
    const auto expected = answerToImpulse (reference);
    // A silent reference has its peak at -1 and stops the test here; otherwise silence would later
    // be compared with silence and pass. The strict bound also counts on the rest of the chain
    // adding at least one sample of delay.
    ASSERT_GT (expected.peakAt, 37) << "the working cabinet plays in the reference";

    for (const auto& damaged : damagedCases())
    {
        SCOPED_TRACE (damaged.what);
        ProcessorHarness harness;
        prepareNeutral (harness, 4.0f);
        ASSERT_TRUE (harness.processor.loadCustomImpulseResponse (working));
        // The pointer is kept to show that the very same cabinet object stays in use, not an equal
        // one loaded again.
        const auto cabinet = harness.processor.customCabinet.load();
        const auto file = damaged.write (folder);
        const auto block = stateNaming (harness.processor, file.getFullPathName());

        // Capture starts after the working cabinet is loaded and the bad file written, so the
        // lines counted come from the restore.
        CapturedLog log;
        {
            // The file is locked for the restore alone: the closing brace gives the access back
            // before the cabinet is measured. In the other cases the optional stays empty.
            std::optional<UnreadableWhileAlive> locked;
            if (damaged.unreadable)
            {
                locked.emplace (file);
                // If this thread could still read the file, its good contents would load and the
                // failure would point at the wrong cause.
                ASSERT_TRUE (locked->isUnreadable());
            }
            state_test::loadState (harness.processor, block);
        }

        const auto refusals = log.linesStartingWith (refusedStart + file.getFullPathName() + ": ");
        ASSERT_EQ (refusals.size(), 1) << log.lines().joinIntoString ("\n");
        // The line must be longer than its fixed start, which means that some reason follows the
        // colon.
        EXPECT_GT (refusals[0].length(), (refusedStart + file.getFullPathName() + ": ").length())
            << "a reason";
        EXPECT_EQ (harness.processor.customCabinet.load(), cabinet);
        EXPECT_EQ (harness.processor.getCustomIrPath(), working.getFullPathName())
            << "the path of what plays";
        expectSameAnswer (answerToImpulse (harness), expected);
    }
}

// Here no user cabinet exists to fall back on. The state is loaded before the first preparation,
// so the path is tried twice, and both refusals must leave the built-in cabinet of choice 2
// sounding as in the reference.
TEST (UserCabinetFiles, DamagedFilesNamedForPreparationAreRefusedAndTheBuiltInCabinetPlaysOn)
{
    ImpulseResponseFolder folder;
    ProcessorHarness reference;
    prepareNeutral (reference, 2.0f);
    const auto expected = answerToImpulse (reference);

    for (const auto& damaged : damagedCases())
    {
        SCOPED_TRACE (damaged.what);
        const auto file = damaged.write (folder);
        const auto path = file.getFullPathName();
        ProcessorHarness harness;
        harness.neutralise();
        harness.set ({ { "irenable", 1.0f }, { "irChoice", 2.0f } });
        // Taken after the parameters are set, so loading it back keeps the cabinet on and at
        // choice 2; the path is the one thing it changes.
        const auto block = stateNaming (harness.processor, path);

        CapturedLog log;
        {
            std::optional<UnreadableWhileAlive> locked;
            if (damaged.unreadable)
                locked.emplace (file);
            state_test::loadState (harness.processor, block); // no user cabinet yet: the path is kept
            harness.runMessageThreadWork();
            EXPECT_EQ (harness.processor.getCustomIrPath(), path);
            // Still inside the lock's scope, so the unreadable file is refused in this second
            // attempt too.
            harness.prepare (rate, blockSize); // and tried again
        }

        const auto refusals = log.linesStartingWith (refusedStart + path + ": ");
        // One line from the restore and one from the preparation.
        EXPECT_EQ (refusals.size(), 2) << log.lines().joinIntoString ("\n");
        EXPECT_EQ (harness.processor.customCabinet.load(), nullptr);
        expectSameAnswer (answerToImpulse (harness), expected);
    }
}

TEST (UserCabinetFiles, GoodFilesOfEveryCommonKindLoad)
{
    struct GoodCase
    {
        const char* what;
        double fileRate;
        int channels;
        int bitsPerSample;
        double seconds;
    };
    const GoodCase cases[] = {
        { "16-bit stereo at 44.1 kHz", 44100.0, 2, 16, 0.5 },
        { "24-bit mono at 96 kHz", 96000.0, 1, 24, 0.5 },
        { "32-bit float stereo at 48 kHz", 48000.0, 2, 32, 0.5 },
        { "a 10 s file cut to 4 s", 44100.0, 2, 24, 10.0 },
    };

    ImpulseResponseFolder folder;
    for (const auto& good : cases)
    {
        SCOPED_TRACE (good.what);
        const int length = (int) std::lround (good.seconds * good.fileRate);
        std::vector<std::vector<float>> channels;
        // The channels peak at samples 3 and 4, so they differ from each other.
        for (int channel = 0; channel < good.channels; ++channel)
            channels.push_back (impulseAt (length, 3 + channel, 0.5f));
        // The name is the label without capitals, spaces and signs: "16-bit stereo at 44.1 kHz"
        // becomes "16bitstereoat441kz.wav". The labels must stay distinct after that.
        const auto file = folder.write (
            juce::String (good.what).retainCharacters ("0123456789abcdefghijklmnopqrstuvwxyz") + ".wav",
            Format::wav, good.fileRate, channels, good.bitsPerSample);
        ASSERT_TRUE (file.existsAsFile());
        // At most 4 s are kept: the 10 s file has 441000 samples and is expected at 176400, while
        // half a second at 44.1 kHz stays at 22050.
        const int expectedLength = std::min (length, (int) std::lround (4.0 * good.fileRate));

        CapturedLog log;
        // Through the state restore, into a processor at the file's rate (so nothing is resampled).
        ProcessorHarness restored;
        prepareNeutral (restored, 4.0f, good.fileRate);
        state_test::loadState (restored.processor, stateNaming (restored.processor, file.getFullPathName()));
        // An assertion rather than an expectation, because the next line dereferences the pointer.
        ASSERT_NE (restored.processor.customCabinet.load(), nullptr);
        EXPECT_EQ (restored.processor.customCabinet.load()->getCurrentIRSize(), expectedLength);
        EXPECT_EQ (restored.processor.getCustomIrPath(), file.getFullPathName());

        // Through preparation, from the path alone.
        ProcessorHarness prepared;
        prepared.processor.setCustomIrPath (file.getFullPathName());
        prepareNeutral (prepared, 4.0f, good.fileRate);
        ASSERT_NE (prepared.processor.customCabinet.load(), nullptr);
        EXPECT_EQ (prepared.processor.customCabinet.load()->getCurrentIRSize(), expectedLength);

        // Covers both routes, as the capture began before the first harness was made.
        EXPECT_TRUE (log.linesStartingWith (refusedStart).isEmpty()) << log.lines().joinIntoString ("\n");
    }
}

//==============================================================================
// The user's position without a file plays no cabinet and is levelled as no cabinet, whether it is
// chosen while playing or before preparation, and after a later preparation too.
class UserPositionWithoutAFile : public ::testing::TestWithParam<bool>
{
};

TEST_P (UserPositionWithoutAFile, IsLevelledAsNoCabinetBeforeAndAfterPreparation)
{
    const bool ampBypassed = GetParam();
    // Records 8192 more samples and takes the mean power of what follows the first 4096, which
    // leaves room for ramps and a cabinet change to end. Counting from `start` matters because the
    // recorder keeps its earlier output and one recorder is measured more than once.
    const auto steadyLevelDb = [] (SineRecorder& recorder)
    {
        const auto start = recorder.run (8192);
        double sum = 0.0;
        for (size_t i = start + 4096; i < recorder.output.size(); ++i)
            sum += (double) recorder.output[i] * recorder.output[i];
        return 10.0 * std::log10 (sum / (double) (recorder.output.size() - start - 4096));
    };

    // No cabinet at all: the level to be had.
    ProcessorHarness off;
    // Prepared with a built-in cabinet and switched off afterwards, so this level also comes from
    // a change after preparation.
    prepareNeutral (off, 1.0f);
    off.set ({ { "irenable", 0.0f }, { "ampbypass", ampBypassed ? 1.0f : 0.0f } });
    SineRecorder offRecorder { off, blockSize };
    const double expectedDb = steadyLevelDb (offRecorder);

    // Chosen while a built-in cabinet plays.
    ProcessorHarness switched;
    prepareNeutral (switched, 1.0f);
    switched.set ("ampbypass", ampBypassed ? 1.0f : 0.0f);
    SineRecorder switchedRecorder { switched, blockSize };
    // The built-in cabinet has to be sounding before the choice moves, or this would not be a
    // switch while playing.
    switchedRecorder.run (4096);
    switched.set ("irChoice", 4.0f);
    switched.runMessageThreadWork();
    EXPECT_NEAR (steadyLevelDb (switchedRecorder), expectedDb, 0.05) << "while playing";

    // Chosen before preparation.
    ProcessorHarness chosen;
    prepareNeutral (chosen, 4.0f);
    chosen.set ("ampbypass", ampBypassed ? 1.0f : 0.0f);
    SineRecorder chosenRecorder { chosen, blockSize };
    EXPECT_NEAR (steadyLevelDb (chosenRecorder), expectedDb, 0.05) << "from preparation";

    // The one switched while playing, prepared again.
    switched.prepare (rate, blockSize);
    // The same recorder goes on, so the level is taken from the samples after the second
    // preparation.
    EXPECT_NEAR (steadyLevelDb (switchedRecorder), expectedDb, 0.05) << "after the next preparation";
}

INSTANTIATE_TEST_SUITE_P (Amplifier, UserPositionWithoutAFile, ::testing::Bool(),
                          [] (const auto& testInfo) { return testInfo.param ? "Bypassed" : "On"; });

//==============================================================================
// A broken path restored over a working user cabinet, saved, and restored in a new processor: the
// working cabinet plays there.
TEST (UserCabinetFiles, ABrokenPathRestoredOverAWorkingCabinetIsNotWhatIsSaved)
{
    ImpulseResponseFolder folder;
    const auto working = writeWorkingCabinet (folder);
    // The header is valid but claims 4000 bytes, 1000 stereo frames, of which 100 bytes or 25
    // frames are there.
    const auto broken = folder.writeRawWav ("broken.wav", { 2, 48000u, 16, 4000u, 100 });

    ProcessorHarness first;
    prepareNeutral (first, 4.0f);
    ASSERT_TRUE (first.processor.loadCustomImpulseResponse (working));
    const auto expected = answerToImpulse (first);

    state_test::loadState (first.processor, stateNaming (first.processor, broken.getFullPathName()));
    // Saved after the refusal: the state must name the working file, not the path last asked for.
    const auto saved = state_test::saveState (first.processor);
    EXPECT_EQ (state_test::treeOf (saved)["customIrPath"].toString(), working.getFullPathName());

    ProcessorHarness second;
    // No parameter is set on this harness, so the user's position and the neutral settings must
    // come from the saved state as well. The working file is read again from the folder, which
    // lives until the test ends.
    state_test::loadState (second.processor, saved);
    second.runMessageThreadWork();
    second.prepare (rate, blockSize);
    expectSameAnswer (answerToImpulse (second), expected);
}
} // namespace
