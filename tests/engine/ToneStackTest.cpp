// The amplifier's tone stack, measured on the processor's output. With captures that only scale and
// every other stage neutral, the chain is linear: its impulse response with a tone setting, over the
// one with the tone knobs flat, is the tone stack's response times its level compensation.

#include "dsp/primitives/LoudnessWeighting.h"
#include "support/ProcessorHarness.h"
#include "support/PulseDelay.h"

#include "../dsp/SignalTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <thread>
#include <utility>
#include <vector>

namespace
{
constexpr int block = 512;
constexpr int responseLength = 16384;

using Setting = std::vector<std::pair<const char*, float>>;

const Setting flat { { "eq_low", 0.0f }, { "eq_mid", 0.0f },   { "eq_high", 0.0f }, { "tight", 0.0f },
                     { "tame", 0.0f },   { "presence", 0.0f }, { "depth", 0.5f } };

class ToneStackProbe
{
public:
    ToneStackProbe (double sampleRate, bool cabinet)
        : rate (sampleRate)
    {
        harness.neutralise();
        harness.set ("irenable", cabinet ? 1.0f : 0.0f);
        harness.runMessageThreadWork();
        harness.prepare (rate, block);
        // The cabinet's convolution takes its impulse response on a background thread: wait until
        // the chain's response stands still.
        auto previous = impulseResponse();
        for (int attempt = 0; attempt < 40; ++attempt)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (25));
            auto next = impulseResponse();
            if (next == previous)
                break;
            previous = std::move (next);
        }
        flatResponse = std::move (previous);
    }

    // The response with `setting` over the flat one, at each frequency asked for.
    std::vector<std::complex<double>> relativeResponse (const Setting& setting,
                                                        const std::vector<double>& frequencies)
    {
        for (const auto& [id, value] : flat)
            harness.set (id, value);
        for (const auto& [id, value] : setting)
            harness.set (id, value);
        const auto response = impulseResponse();
        for (const auto& [id, value] : flat)
            harness.set (id, value);

        std::vector<std::complex<double>> ratios;
        for (double f : frequencies)
            ratios.push_back (pulse_delay::spectrumAt (response, rate, f)
                              / pulse_delay::spectrumAt (flatResponse, rate, f));
        return ratios;
    }

    double relativeDb (const Setting& setting, double frequency)
    {
        return signaltools::toDb (std::abs (relativeResponse (setting, { frequency })[0]));
    }

private:
    // Silence long enough for every ramp and filter to settle, then a unit impulse on both channels.
    std::vector<float> impulseResponse()
    {
        const int lead = 8 * block;
        juce::AudioBuffer<float> input (2, lead + responseLength);
        input.clear();
        input.setSample (0, lead, 1.0f);
        input.setSample (1, lead, 1.0f);
        const auto output = harness.render (input, block);
        const float* left = output.getReadPointer (0) + lead;
        return { left, left + responseLength };
    }

    ProcessorHarness harness;
    double rate;
    std::vector<float> flatResponse;
};

struct FilterCase
{
    const char* name;
    Setting setting;
    double frequency;
    double referenceFrequency; // where the moved filter is flat (0: none, the level is unchanged)
    double expectedDb;
    double sampleRate = 48000.0;
};

void PrintTo (const FilterCase& c, std::ostream* os) { *os << c.name; }

class ToneStackFilter : public ::testing::TestWithParam<FilterCase>
{
};
} // namespace

// The knobs of ±12 dB act as ±6 dB: a low shelf at 190 Hz, a high shelf at 850 Hz and the mid peak
// at 630 Hz; presence peaks at 5 kHz from -6 to +10 dB; "depth" alone sets the mid peak to ±3 dB and
// its q (1.02 at depth 1, so half its gain at 392.8 Hz); "tight" moves a q 0.7 high-pass from 30 to
// 300 Hz and "tame" a q 0.7 low-pass down to 2500 Hz, neither changing the level. A shelf gives half
// its gain at its corner and a peak all of it at its centre. Where the level moves, the ratio to a
// frequency at which the moved filter is flat takes it out.
INSTANTIATE_TEST_SUITE_P (
    Knobs, ToneStackFilter,
    ::testing::Values (
        FilterCase { "LowShelfCorner", { { "eq_low", 12.0f } }, 190.0, 16000.0, 3.0 },
        FilterCase { "LowShelfCut", { { "eq_low", -12.0f } }, 190.0, 16000.0, -3.0 },
        FilterCase { "LowShelfPlateau", { { "eq_low", 12.0f } }, 20.0, 16000.0, 6.0 },
        FilterCase { "HighShelfCorner", { { "eq_high", 12.0f } }, 850.0, 30.0, 3.0 },
        FilterCase { "HighShelfPlateau", { { "eq_high", -12.0f } }, 16000.0, 30.0, -6.0 },
        FilterCase { "MidPeak", { { "eq_mid", 12.0f }, { "depth", 1.0f } }, 630.0, 16000.0, 6.0 },
        FilterCase { "MidPeakFromDepth", { { "depth", 1.0f } }, 630.0, 16000.0, 3.0 },
        FilterCase { "MidPeakWidth", { { "depth", 1.0f } }, 392.8, 16000.0, 1.5 },
        FilterCase { "PresenceBoost", { { "presence", 12.0f } }, 5000.0, 30.0, 10.0 },
        FilterCase { "PresenceCut", { { "presence", -12.0f } }, 5000.0, 30.0, -6.0 },
        FilterCase { "TightCorner", { { "tight", 1.0f } }, 300.0, 0.0, -3.098 },
        FilterCase { "TightPassband", { { "tight", 1.0f } }, 5000.0, 0.0, 0.0 },
        FilterCase { "TameCorner", { { "tame", 1.0f } }, 2500.0, 0.0, -3.098 },
        FilterCase { "TamePassband", { { "tame", 1.0f } }, 100.0, 0.0, 0.0 },
        FilterCase { "LowShelfCornerAt96k", { { "eq_low", 12.0f } }, 190.0, 16000.0, 3.0, 96000.0 },
        FilterCase { "PresenceBoostAt96k", { { "presence", 12.0f } }, 5000.0, 30.0, 10.0, 96000.0 },
        FilterCase { "TameCornerAt96k", { { "tame", 1.0f } }, 2500.0, 0.0, -3.098, 96000.0 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_P (ToneStackFilter, ShapesTheResponseAsDesigned)
{
    const auto& c = GetParam();
    ToneStackProbe probe (c.sampleRate, false);
    std::vector<double> frequencies { c.frequency };
    if (c.referenceFrequency > 0.0)
        frequencies.push_back (c.referenceFrequency);
    const auto ratios = probe.relativeResponse (c.setting, frequencies);
    const double measured = std::abs (ratios[0]) / (c.referenceFrequency > 0.0 ? std::abs (ratios[1]) : 1.0);
    EXPECT_NEAR (signaltools::toDb (measured), c.expectedDb, 0.03);
}

namespace
{
struct LevelCase
{
    const char* name;
    Setting setting;
    double referenceFrequency; // where the moved filters are flat: the ratio there is the level
};

void PrintTo (const LevelCase& c, std::ostream* os) { *os << c.name; }

class ToneStackLevel : public ::testing::TestWithParam<std::tuple<LevelCase, bool>>
{
};
} // namespace

// The level compensation falls as the weighted power of the four shaping filters rises: level =
// mean^-0.265, the mean of |H|² over the 96 weighting frequencies under the weighting for a signal
// heard with or without the cabinet ("irenable"). |H| is the measured response over the level.
INSTANTIATE_TEST_SUITE_P (
    Settings, ToneStackLevel,
    ::testing::Combine (::testing::Values (LevelCase { "LowBoost", { { "eq_low", 12.0f } }, 16000.0 },
                                           LevelCase { "LowCut", { { "eq_low", -12.0f } }, 16000.0 },
                                           LevelCase { "HighBoost", { { "eq_high", 12.0f } }, 30.0 },
                                           LevelCase { "HighCut", { { "eq_high", -12.0f } }, 30.0 },
                                           LevelCase { "PresenceBoost", { { "presence", 12.0f } }, 30.0 },
                                           LevelCase { "MidFromDepth", { { "depth", 1.0f } }, 16000.0 }),
                        ::testing::Bool()),
    [] (const auto& testInfo)
    {
        return std::string (std::get<0> (testInfo.param).name)
               + (std::get<1> (testInfo.param) ? "WithCabinet" : "WithoutCabinet");
    });

TEST_P (ToneStackLevel, FollowsTheWeightedPowerOfTheResponse)
{
    namespace weighting = brekka::dsp::loudnessweighting;
    const auto& [c, cabinet] = GetParam();
    ToneStackProbe probe (48000.0, cabinet);
    std::vector<double> frequencies { c.referenceFrequency };
    for (int i = 0; i < weighting::pointCount; ++i)
        frequencies.push_back (weighting::frequencyHz (i));
    const auto ratios = probe.relativeResponse (c.setting, frequencies);

    const double level = std::abs (ratios[0]);
    const auto& weights = cabinet ? weighting::withCabinet : weighting::withoutCabinet;
    double weightedPower = 0.0, weightSum = 0.0;
    for (int i = 0; i < weighting::pointCount; ++i)
    {
        const double magnitude = std::abs (ratios[(size_t) i + 1]) / level;
        weightedPower += weights[i] * magnitude * magnitude;
        weightSum += weights[i];
    }
    const double expected = std::pow (weightedPower / weightSum, -0.265);
    EXPECT_NEAR (level, expected, 5e-4 * expected);
    EXPECT_GT (std::abs (signaltools::toDb (level)), 0.1); // the setting moves the level at all
}
