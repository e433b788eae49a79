#include "tests/dsp/PedalTestRig.h"
#include "tests/dsp/SignalTools.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pedalrig;
using namespace signaltools;

namespace
{
class EveryVoicing : public ::testing::TestWithParam<PedalCase>
{
protected:
    std::unique_ptr<PedalBase> makeOn (const Knobs& knobs = {}) const
    {
        auto pedal = GetParam().make();
        GetParam().set (*pedal, knobs);
        pedal->on = true;
        return pedal;
    }
};

std::string caseName (const ::testing::TestParamInfo<PedalCase>& info)
{
    return info.param.name;
}

// Power folded below 20 kHz by a loud 7 kHz sine, relative to the fundamental, in dB. The sine is
// periodic in the analysis block, so every component falls on one bin; bins other than the three
// true harmonics below the Nyquist frequency hold what was folded back.
double foldedPowerDb (PedalBase& pedal)
{
    constexpr int n = 8192, fundamentalBin = 1195; // 7002 Hz
    const auto input = sine (hostRate * fundamentalBin / n, hostRate, (size_t)(4 * n), 1.0);
    const auto output = run (pedal, input);
    const std::vector<float> analysed (output.end() - n, output.end());
    const auto power = powerSpectrum (analysed);
    double folded = 0.0;
    for (int k = 4; k < (int)(20000.0 / hostRate * n); ++k)
        if (k % fundamentalBin != 0)
            folded += power[(size_t)k];
    return 10.0 * std::log10 (folded / power[fundamentalBin]);
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Pedals, EveryVoicing, ::testing::ValuesIn (allVoicings()), caseName);

TEST_P (EveryVoicing, FoldsFarLessThanWithPlainClippers)
{
    const Knobs fullDrive{1.0f, 0.75f, 1.0f};
    auto antiAliased = makeOn (fullDrive);
    auto plain = GetParam().makeWithPlainClippers();
    GetParam().set (*plain, fullDrive);
    plain->on = true;
    const double adaaDb = foldedPowerDb (*antiAliased), plainDb = foldedPowerDb (*plain);
    EXPECT_LT (adaaDb, plainDb - 12.0) << "anti-aliased " << adaaDb << " dB, plain " << plainDb << " dB";
    EXPECT_LT (adaaDb, -35.0);
}

TEST_P (EveryVoicing, SwitchedOffPassesTheBlockBitExact)
{
    auto pedal = GetParam().make();
    GetParam().set (*pedal, {});
    const auto input = sine (220.0, hostRate, 4800, 0.5);
    EXPECT_EQ (run (*pedal, input), input);

    // After playing, a switched-off pedal returns to passing its input once the fade has ended.
    pedal->on = true;
    run (*pedal, sine (220.0, hostRate, 9600, 0.5));
    pedal->on = false;
    run (*pedal, sine (220.0, hostRate, 9600, 0.5));
    EXPECT_EQ (run (*pedal, input), input);
}

// With a steady input the circuit's output settles to 0 (every pedal blocks DC), so the output is
// the dry share alone: (1 - fade) · input. The fade follows an 8 ms one-pole both ways.
TEST_P (EveryVoicing, SwitchingFadesWithAnEightMillisecondTimeConstant)
{
    auto pedal = makeOn();
    const std::vector<float> steady (48000, 0.5f);
    run (*pedal, steady);

    constexpr size_t eightMs = 384;
    pedal->on = false;
    const auto fadingOut = run (*pedal, steady);
    EXPECT_NEAR (fadingOut[eightMs - 1] / 0.5, 1.0 - std::exp (-1.0), 0.02);
    EXPECT_NEAR (fadingOut[3 * eightMs - 1] / 0.5, 1.0 - std::exp (-3.0), 0.02);
    EXPECT_EQ (fadingOut.back(), 0.5f);

    pedal->on = true;
    const auto fadingIn = run (*pedal, steady);
    EXPECT_NEAR (fadingIn[eightMs - 1] / 0.5, std::exp (-1.0), 0.02);
    EXPECT_NEAR (fadingIn[3 * eightMs - 1] / 0.5, std::exp (-3.0), 0.02);
    EXPECT_LT (std::abs (fadingIn.back()), 1e-3f);
}

TEST_P (EveryVoicing, SilenceStaysSilent)
{
    auto pedal = makeOn ({1.0f, 1.0f, 1.0f});
    const auto output = run (*pedal, std::vector<float> (24000, 0.0f));
    EXPECT_LT (peak (output.data(), output.size()), 0.02f);
    EXPECT_LT (peak (output.data() + 19200, 4800), 1e-6f);
}

// After a reset the gain and mix start at their targets, so once the 8 ms fade-in has passed a
// switched-on pedal plays at its settled level rather than gliding down from unity gain (15 ms).
TEST_P (EveryVoicing, NeverLouderThanSteadyAfterReset)
{
    const Knobs quiet{0.5f, 0.1f, 0.66f};
    auto pedal = makeOn (quiet);
    const auto input = sine (220.0, hostRate, 24000, 0.3);
    for (int pass = 0; pass < 2; ++pass)
    {
        const auto output = run (*pedal, input);
        const float early = peak (output.data() + 1920, 1440); // 40 to 70 ms
        const float settled = peak (output.data() + 14400, 9600);
        EXPECT_LE (early, 1.1f * settled) << "pass " << pass;
        pedal->reset();
        GetParam().set (*pedal, quiet);
    }
}

TEST_P (EveryVoicing, ProcessingAllocatesNothing)
{
    auto pedal = makeOn();
    juce::AudioBuffer<float> buffer (2, blockSize);
    const auto input = sine (330.0, hostRate, blockSize, 0.5);
    ScopedAllocationCounter allocations;
    for (int block = 0; block < 200; ++block)
    {
        if (block == 150)
            pedal->on = false;
        GetParam().set (*pedal, {0.3f + 0.001f * (float)block, 0.75f, 0.5f});
        for (int c = 0; c < 2; ++c)
            std::copy (input.begin(), input.end(), buffer.getWritePointer (c));
        pedal->process (buffer);
    }
    EXPECT_EQ (allocations.count(), 0u);
}

// A knob value that is not a number counts as unchanged: the pedal keeps playing bit for bit as one
// whose knobs were set once.
TEST_P (EveryVoicing, KnobsThatAreNotNumbersKeepTheLastSetting)
{
    const Knobs knobs{0.6f, 0.7f, 0.8f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto setOnce = makeOn (knobs), setEveryBlock = makeOn (knobs);
    const auto input = sine (220.0, hostRate, 40 * blockSize, 0.3);
    std::vector<float> expected, output;
    juce::AudioBuffer<float> a (2, blockSize), b (2, blockSize);
    for (size_t start = 0; start < input.size(); start += blockSize)
    {
        GetParam().set (*setEveryBlock, (start / blockSize) % 2 == 0 ? Knobs{nan, nan, nan} : knobs);
        for (auto* buffer : {&a, &b})
            for (int c = 0; c < 2; ++c)
                std::copy_n (input.data() + start, blockSize, buffer->getWritePointer (c));
        setOnce->process (a);
        setEveryBlock->process (b);
        expected.insert (expected.end(), a.getReadPointer (0), a.getReadPointer (0) + blockSize);
        output.insert (output.end(), b.getReadPointer (0), b.getReadPointer (0) + blockSize);
    }
    EXPECT_EQ (output, expected);
}

// A reset makes the next setting apply again even with unchanged knobs: played, reset and set to the
// same knobs, a pedal plays as a new one (to rounding: a reset clipper starts from an integral of
// exactly 0, a new one from the integral's value at 0).
TEST_P (EveryVoicing, ResetMakesUnchangedKnobsApplyAgain)
{
    const Knobs knobs{0.6f, 0.4f, 0.8f};
    auto played = makeOn (knobs);
    run (*played, sine (110.0, hostRate, 9600, 0.5));
    played->reset();
    GetParam().set (*played, knobs);
    auto fresh = makeOn (knobs);
    const auto input = sine (330.0, hostRate, 9600, 0.4);
    const auto replayed = run (*played, input), expected = run (*fresh, input);
    float worst = 0.0f;
    for (size_t i = 0; i < expected.size(); ++i)
        worst = std::max (worst, std::abs (replayed[i] - expected[i]));
    EXPECT_LT (worst, 1e-7f);
}

TEST_P (EveryVoicing, BlocksItWasNotPreparedForPassUntouched)
{
    auto pedal = makeOn();
    const auto longInput = sine (220.0, hostRate, 2 * blockSize, 0.5);
    EXPECT_EQ (run (*pedal, longInput, 2, 2 * blockSize), longInput);
}

TEST_P (EveryVoicing, HugeInputStaysBounded)
{
    // Once faded in, the wet signal alone: the soft limiter keeps it below 1 before down-sampling.
    auto pedal = makeOn ({1.0f, 1.0f, 1.0f});
    const auto output = run (*pedal, sine (110.0, hostRate, 9600, 100.0));
    EXPECT_LT (peak (output.data() + 4800, 4800), 1.2f);
}

TEST (PedalBase, UnpreparedPedalPassesUntouched)
{
    brekka::dsp::PedalScream pedal;
    pedal.setParameters (0.5f, 0.5f, 0.75f, 1.0f, false);
    pedal.on = true;
    const auto input = sine (220.0, hostRate, blockSize, 0.5);
    EXPECT_EQ (run (pedal, input), input);
}

TEST (PedalBase, ProcessesOnlyTheFirstTwoChannels)
{
    const auto make = []
    {
        auto pedal = std::make_unique<brekka::dsp::PedalSnarl>();
        pedal->prepare (hostRate, blockSize);
        pedal->setParameters (0.7f, 0.5f, 0.75f, 0.8f, false);
        pedal->on = true;
        return pedal;
    };
    const auto input = sine (196.0, hostRate, blockSize, 0.4);
    auto mono = make(), stereo = make(), wide = make();

    juce::AudioBuffer<float> one (1, blockSize), two (2, blockSize), three (3, blockSize);
    for (int block = 0; block < 20; ++block)
    {
        for (auto* buffer : {&one, &two, &three})
            for (int c = 0; c < buffer->getNumChannels(); ++c)
                std::copy (input.begin(), input.end(), buffer->getWritePointer (c));
        mono->process (one);
        stereo->process (two);
        wide->process (three);
    }
    EXPECT_EQ (channelOf (one, 0), channelOf (two, 0));
    EXPECT_EQ (channelOf (three, 1), channelOf (two, 1));
    EXPECT_EQ (channelOf (three, 2), input);
    EXPECT_NE (channelOf (two, 0), input);
}

// The Merciless is the Scream's circuit with mix 1, Focus off and +10 dB, applied exactly once,
// also when its knobs are set again or after a reset. At a low level the limiter is transparent.
TEST (PedalMerciless, IsTheScreamTenDecibelsLouder)
{
    brekka::dsp::PedalScream scream;
    brekka::dsp::PedalMerciless merciless;
    scream.prepare (hostRate, blockSize);
    merciless.prepare (hostRate, blockSize);
    scream.on = merciless.on = true;
    const auto input = sine (220.0, hostRate, 24000, 0.05);

    for (int pass = 0; pass < 3; ++pass)
    {
        scream.setParameters (0.2f, 0.5f, 0.0f, 1.0f, false);
        for (int repeat = 0; repeat < 2; ++repeat)
            merciless.setParameters (0.2f, 0.5f, 0.0f);
        const auto a = run (scream, input), b = run (merciless, input);
        const double ratio = rms (b.data() + 12000, 12000) / rms (a.data() + 12000, 12000);
        EXPECT_NEAR (ratio, 3.1622777, 0.03) << "pass " << pass;
        scream.reset();
        merciless.reset();
    }
}

// A voicing switch while playing changes the sound but gives no spike: the largest step between
// samples stays near those of the steady voicings. The switches fall on the flat tops of the clipped
// wave, where the clippers' segments are shortest.
TEST (PedalChaos, CrushSwitchGivesNoSpike)
{
    brekka::dsp::PedalChaos pedal;
    pedal.prepare (hostRate, blockSize);
    pedal.on = true;
    constexpr size_t pieceLength = 94 * blockSize;
    const double frequency = 27.25 * hostRate / pieceLength; // a peak or a trough at every switch
    const auto input = sine (frequency, hostRate, 4 * pieceLength, 0.3);

    std::vector<float> output;
    for (size_t part = 0; part < 4; ++part)
    {
        pedal.setParameters (0.8f, 0.5f, 0.5f, 0.75f, 1.0f, part % 2 == 1);
        const std::vector<float> piece (input.begin() + (long)(part * pieceLength),
                                        input.begin() + (long)((part + 1) * pieceLength));
        const auto y = run (pedal, piece);
        output.insert (output.end(), y.begin(), y.end());
    }
    const float steady = std::max (largestStep (output, pieceLength / 2, pieceLength),
                                   largestStep (output, pieceLength * 3 / 2, pieceLength * 2));
    for (size_t switchAt : {pieceLength, 2 * pieceLength, 3 * pieceLength})
        EXPECT_LT (largestStep (output, switchAt - 10, switchAt + 480), 1.5f * steady) << switchAt;
}

// The documented levels of every voicing at its default knobs: the mappings' constants in one check.
TEST (PedalMappings, DefaultKnobsGiveTheDocumentedLevels)
{
    struct Expected
    {
        const char* voicing;
        float outputGain, mix;
    };
    const Expected expected[] = {
        {"Scream", 0.2234f, 0.66f},      {"ScreamFocus", 0.2099f, 0.66f}, {"Snarl", 0.1796f, 0.66f},
        {"SnarlOrange", 0.1164f, 0.66f}, {"Hyper", 0.1533f, 0.66f},       {"HyperSquare", 0.1648f, 0.66f},
        {"Chaos", 0.1116f, 0.66f},       {"ChaosCrush", 0.2767f, 0.66f},  {"Merciless", 0.7065f, 1.0f},
        {"Odx", 0.1060f, 1.0f},          {"OdxPush", 0.1245f, 1.0f},
    };
    for (const auto& voicing : allVoicings())
        for (const auto& e : expected)
            if (voicing.name == e.voicing)
            {
                auto pedal = voicing.make();
                voicing.set (*pedal, {});
                EXPECT_NEAR (pedal->getOutputGain(), e.outputGain, 0.0005f) << e.voicing;
                EXPECT_EQ (pedal->getMix(), e.mix) << e.voicing;
            }

    brekka::dsp::PedalSwole swole;
    swole.prepare (hostRate, blockSize);
    swole.setParameters (0.75f, 0.5f, 0.5f, 0.66f, false, true);
    EXPECT_NEAR (swole.getOutputGain(), 0.31953f, 1e-5f);
    swole.setParameters (0.75f, 0.5f, 0.5f, 0.66f, true, true);
    EXPECT_NEAR (swole.getOutputGain(), 0.2278f, 1e-5f);
}
