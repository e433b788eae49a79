// The engine against the reference outputs of the conformance folder (beside the checkout, not in
// it): every sample within 1e-4 of NAME.expected.wav for input.wav.

#include "platform/nam/FastTanh.h"
#include "platform/nam/ModelFactory.h"
#include "platform/nam/WaveNetKernels.h"

#include "support/ProgramRun.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double conformanceSampleRate = 48000.0;
// The bound is on the absolute difference of float samples and is checked with a strict less-than,
// so a difference of exactly 1e-4 already fails.
constexpr float conformanceTolerance = 1e-4f;

juce::File conformanceFolder()
{
    return juce::File (VORTELUX_CONFORMANCE_DIR);
}

// Returns an empty vector when no reader can be made or the file isn't mono. Callers notice this
// through their size checks rather than through an error code.
std::vector<float> readMonoWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    // The reader takes ownership of the stream, hence the release. The true argument makes the
    // format delete the stream when opening fails.
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr || reader->numChannels != 1)
        return {};
    juce::AudioBuffer<float> buffer (1, (int)reader->lengthInSamples);
    // Only the left channel is requested, which in a mono file is the whole signal. JUCE converts
    // integer formats to float here.
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false);
    return {buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples()};
}

// Compares only the common length, so two signals of different length can still give 0. Callers
// check that the sizes match first.
float largestDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    float largest = 0.0f;
    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        largest = std::max (largest, std::abs (a[i] - b[i]));
    return largest;
}

// Turns the tanh approximation off for one scope and puts the earlier setting back at the end. The
// switch is global to the process, so without the restore one test would change the results of the
// next.
class ExactTanh
{
public:
    ExactTanh() { nam::setFastTanh (false); }
    ~ExactTanh() { nam::setFastTanh (previous); }

private:
    // The member initializer runs before the constructor body, so this holds the setting from
    // before the switch.
    bool previous = nam::isFastTanhEnabled();
};

// One document and the block size to run it with. The name is the file stem: "lstm" stands for
// lstm.nam and lstm.expected.wav.
struct ConformanceCase
{
    const char* name;
    int blockSize;
};

class NamConformance : public testing::TestWithParam<ConformanceCase>
{
protected:
    // A skip raised in SetUp keeps the test body from running, so a machine without the folder
    // reports skipped tests and not failed ones.
    void SetUp() override
    {
        if (!conformanceFolder().getChildFile ("input.wav").existsAsFile())
            GTEST_SKIP()
                << "model conformance folder not found at " << VORTELUX_CONFORMANCE_DIR
                << " (it lives beside the checkout; configure VORTELUX_CONFORMANCE_DIR to run this test)";
    }
};

TEST_P (NamConformance, OutputStaysWithinToleranceOfTheReference)
{
    const auto [name, blockSize] = GetParam();
    const auto folder = conformanceFolder();
    const auto input = readMonoWav (folder.getChildFile ("input.wav"));
    const auto expected = readMonoWav (folder.getChildFile (juce::String (name) + ".expected.wav"));
    ASSERT_FALSE (input.empty());
    // The output is later made as a copy of the input, so this check also guarantees that output
    // and reference have equal length when they are compared.
    ASSERT_EQ (input.size(), expected.size());

    ExactTanh exactTanh;
    const auto document = nlohmann::json::parse (
        folder.getChildFile (juce::String (name) + ".nam").loadFileAsString().toStdString());
    const auto previousSet = nam::kernels::selectedInstructionSet();
    for (const auto set : {nam::kernels::InstructionSet::baseline, nam::kernels::InstructionSet::avx2,
                           nam::kernels::InstructionSet::avx512})
    {
        // A set that can't be selected is passed over, so the same test runs on machines with
        // different processors.
        if (!nam::kernels::selectInstructionSet (set))
            continue;
        // Each set gets a new model, so no signal history carries over from the previous set's
        // run.
        auto model = nam::createModel (document, false);
        // Must come before the reset, which is the call that acts on this setting.
        model->setPrewarmOnReset (true);
        model->reset (conformanceSampleRate, blockSize);

        // Processing is in place, so each set works on its own copy and the input stays intact for
        // the next one.
        auto output = input;
        for (size_t start = 0; start < output.size(); start += (size_t)blockSize)
        {
            float* block = output.data() + start;
            // The last block may be shorter: 100 samples in blocks of 37 are processed as 37, 37
            // and 26.
            model->process (&block, &block, (int)std::min ((size_t)blockSize, output.size() - start));
        }

        const float difference = largestDifference (output, expected);
        const auto setName = set == nam::kernels::InstructionSet::avx512 ? std::string ("avx512")
                             : set == nam::kernels::InstructionSet::avx2 ? std::string ("avx2")
                                                                          : "baseline";
        EXPECT_LT (difference, conformanceTolerance)
            << name << " with blocks of " << blockSize << ", " << setName;
        // The set name is part of the key, so the sets don't overwrite each other's figure in the
        // test report.
        RecordProperty ("largest_difference_" + setName, juce::String (difference, 3, true).toStdString());
    }
    nam::kernels::selectInstructionSet (previousSet);
}

// Blocks of 256 as the reference was made, and an odd size: the output must not depend on it.
INSTANTIATE_TEST_SUITE_P (Documents, NamConformance,
                          testing::Values (ConformanceCase{"wavenet", 256}, ConformanceCase{"wavenet", 37},
                                           ConformanceCase{"wavenet_a1_standard", 256},
                                           ConformanceCase{"wavenet_a1_standard", 37},
                                           ConformanceCase{"lstm", 256}, ConformanceCase{"lstm", 37}),
                          [] (const auto& testInfo) {
                              // GoogleTest needs unique names made of letters, digits and
                              // underscores, for example lstm_blocks_of_37. A new case must differ
                              // from the others in name or block size.
                              return std::string (testInfo.param.name) + "_blocks_of_" +
                                     std::to_string (testInfo.param.blockSize);
                          });

//==============================================================================
// The command-line renderer, run as a user would.
class NamRenderTool : public testing::Test
{
protected:
    void SetUp() override
    {
        tool = juce::File (VORTELUX_BINARY_DIR).getChildFile ("tools/nam_render/nam_render");
        if (!tool.existsAsFile())
            GTEST_SKIP() << "nam_render is not built at " << tool.getFullPathName();
    }

    // Puts the tool's path in front of the arguments, replaces output with what this run printed,
    // and returns the exit code.
    int run (const juce::StringArray& arguments, juce::String& output)
    {
        juce::StringArray command{tool.getFullPathName()};
        command.addArray (arguments);
        const auto result = runProgram (command, 30000);
        output = result.output;
        return result.exitCode;
    }

    juce::File tool;
    // A fresh path for each test. JUCE deletes the file when the fixture is destroyed.
    juce::TemporaryFile rendered{".wav"};
};

TEST_F (NamRenderTool, RendersTheConformanceInputLikeTheReference)
{
    const auto folder = conformanceFolder();
    if (!folder.getChildFile ("input.wav").existsAsFile())
        GTEST_SKIP() << "model conformance folder not found at " << VORTELUX_CONFORMANCE_DIR;

    juce::String output;
    ASSERT_EQ (
        run ({folder.getChildFile ("wavenet.nam").getFullPathName(),
              folder.getChildFile ("input.wav").getFullPathName(), rendered.getFile().getFullPathName()},
             output),
        0)
        << output;

    const auto expected = readMonoWav (folder.getChildFile ("wavenet.expected.wav"));
    const auto result = readMonoWav (rendered.getFile());
    // An empty or unreadable rendering stops here, before the comparison could pass on a common
    // length of zero.
    ASSERT_EQ (result.size(), expected.size());
    EXPECT_LT (largestDifference (result, expected), conformanceTolerance);
}

TEST_F (NamRenderTool, FailsWithAMessageForABadDocumentOrFile)
{
    juce::TemporaryFile badDocument (".nam");
    // Valid JSON, so the refusal comes from the content and not from the parser. The version is
    // expected back in the message.
    badDocument.getFile().replaceWithText (R"({"version": "0.9.0", "architecture": "WaveNet"})");
    juce::TemporaryFile notAudio (".wav");
    notAudio.getFile().replaceWithText ("not audio");
    const auto folder = conformanceFolder();

    juce::String output;
    // A refusal is the tool's failure status, not a crash.
    EXPECT_EQ (run ({badDocument.getFile().getFullPathName(), notAudio.getFile().getFullPathName(),
                     rendered.getFile().getFullPathName()},
                    output),
               1);
    EXPECT_TRUE (output.contains ("0.9.0")) << output;

    // This part needs a good document, to show that the audio file alone causes the refusal. The
    // rest of the test runs without the conformance folder.
    if (folder.getChildFile ("wavenet.nam").existsAsFile())
    {
        EXPECT_EQ (run ({folder.getChildFile ("wavenet.nam").getFullPathName(),
                         notAudio.getFile().getFullPathName(), rendered.getFile().getFullPathName()},
                        output),
                   1);
        EXPECT_TRUE (output.contains ("WAV")) << output;
    }

    EXPECT_EQ (run ({"only-one-argument"}, output), 1);
    EXPECT_TRUE (output.contains ("usage")) << output;
}
} // namespace
