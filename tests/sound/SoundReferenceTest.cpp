#include "SoundCases.h"
#include "SoundReferenceFiles.h"

#include "platform/nam/WaveNetKernels.h"

#include <gtest/gtest.h>

// The processor still sounds as it did when the references in tests/sound/references were made
// (see the README there): the default settings and everything on, at 44.1, 48 and 96 kHz, in blocks
// from 1 to 512 samples, each within -100 dB of its reference.
namespace
{
constexpr double boundDb = -100.0;

struct SoundReferenceCase
{
    sound_cases::SettingsCase settings;
    sound_cases::TestRender render;
};

std::vector<SoundReferenceCase> allCases()
{
    std::vector<SoundReferenceCase> cases;
    for (const auto& settings : sound_cases::testSettingsCases())
        for (const auto render : sound_cases::testRenders)
            cases.push_back ({ settings, render });
    return cases;
}

juce::File referenceFolder()
{
    return juce::File (VORTELUX_SOURCE_DIR).getChildFile ("tests/sound/references");
}

// Names the case in ctest's listing instead of its bytes.
void PrintTo (const SoundReferenceCase& soundCase, std::ostream* stream)
{
    *stream << sound_cases::referenceName (soundCase.settings, soundCase.render.sampleRate, soundCase.render.blockSize);
}

struct SoundReference : ::testing::TestWithParam<SoundReferenceCase>
{
};
} // namespace

TEST_P (SoundReference, RenderStaysWithinTheBound)
{
    // The references hold the results of the AVX2 kernels (the AVX-512 ones give the same bits),
    // which round differently from the baseline ones; the chain's pitch trackers and high-gain
    // stages turn a last-bit difference into one far above the bound.
    if (nam::kernels::selectedInstructionSet() == nam::kernels::InstructionSet::baseline)
        GTEST_SKIP() << "the references were made with the AVX2 and FMA kernels";

    const auto& [settings, render] = GetParam();
    const auto file = sound_cases::testReferenceFile (referenceFolder(), settings, render);
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    const auto reference = sound_cases::readAudio (file);
    ASSERT_EQ (reference.getNumSamples(), (int) std::lround (sound_cases::renderSeconds * render.sampleRate));

    const auto output = sound_cases::render (settings, render.sampleRate, render.blockSize);
    EXPECT_LE (sound_cases::differenceDb (output, reference), boundDb) << file.getFileName();
}

INSTANTIATE_TEST_SUITE_P (Cases, SoundReference, ::testing::ValuesIn (allCases()),
                          [] (const auto& testInfo)
                          {
                              return sound_cases::referenceName (testInfo.param.settings, testInfo.param.render.sampleRate,
                                                                 testInfo.param.render.blockSize)
                                  .replaceCharacter ('-', '_')
                                  .toStdString();
                          });
