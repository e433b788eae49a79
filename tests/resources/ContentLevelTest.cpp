// The embedded captures and cabinets through the whole processor, as a player hears them: a held
// chord keeps its loudness when the cabinet is switched off or changed, rises with the "Gain"
// knob within each channel, and stays close from the top of channel A to the bottom of B.

#include "engine/models/EmbeddedResources.h"
#include "support/ProcessorHarness.h"
#include "tests/dsp/SignalTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr double settleSeconds = 0.5;
constexpr double measureSeconds = 1.5;

// An E power chord (E2, B2, E3) plucked twice a second: partials decaying faster as they go up,
// at -25 dBFS RMS, a player's normal touch.
std::vector<float> heldChord()
{
    const int length = (int) ((settleSeconds + measureSeconds) * rate);
    const int period = (int) (0.5 * rate);
    std::vector<float> x ((size_t) length, 0.0f);
    for (const double root : { 82.41, 123.47, 164.81 })
        for (int k = 1; k * root < 8000.0; ++k)
            for (int i = 0; i < length; ++i)
            {
                const double t = (double) (i % period) / rate;
                const double decay = std::exp (-t * (2.0 + 0.004 * k * root));
                x[(size_t) i] += (float) (decay / k * std::sin (2.0 * signaltools::pi * k * root * t));
            }
    const double gain = std::pow (10.0, -25.0 / 20.0) / signaltools::rms (x.data(), x.size());
    for (auto& sample : x)
        sample = (float) (sample * gain);
    return x;
}

// K-weighted power (the loudness measure's two filters at 48 kHz), so that the bass counts as
// little as a listener hears it.
double kWeightedPower (const float* x, int n)
{
    constexpr double sections[2][6] = { { 1.53512485958697, -2.69169618940638, 1.19839281085285, 1.0,
                                          -1.69065929318241, 0.73248077421585 },
                                        { 1.0, -2.0, 1.0, 1.0, -1.99004745483398, 0.99007225036621 } };
    std::vector<double> y (x, x + n);
    for (const auto& c : sections)
    {
        double z1 = 0.0, z2 = 0.0;
        for (auto& v : y)
        {
            const double out = c[0] * v + z1;
            z1 = c[1] * v - c[4] * out + z2;
            z2 = c[2] * v - c[5] * out;
            v = out;
        }
    }
    double sum = 0.0;
    for (const double v : y)
        sum += v * v;
    return sum / std::max (1, n);
}

struct Setting
{
    bool bank;
    float position;
    int cabinet; // 0: "irenable" off
};

// Loudness (K-weighted level, dB) of the processor's mono output over the measured part.
double heardLevelDb (const std::vector<float>& input, Setting setting)
{
    ProcessorHarness harness (false);
    harness.neutralise();
    harness.set ({ { "ampBank", setting.bank ? 1.0f : 0.0f },
                   { "ampProfile", setting.position },
                   { "irenable", setting.cabinet > 0 ? 1.0f : 0.0f },
                   { "irChoice", (float) std::max (1, setting.cabinet) } });
    harness.runMessageThreadWork();
    harness.prepare (rate, blockSize, 1, 1);
    // The convolution takes its impulse response on a background thread: give it time, in silence.
    for (int block = 0; setting.cabinet > 0 && block < 10; ++block)
    {
        juce::AudioBuffer<float> silence (1, blockSize);
        silence.clear();
        harness.process (silence);
        std::this_thread::sleep_for (std::chrono::milliseconds (3));
    }
    juce::AudioBuffer<float> buffer (1, (int) input.size());
    buffer.copyFrom (0, 0, input.data(), (int) input.size());
    const auto output = harness.render (buffer, blockSize);
    const int from = (int) (settleSeconds * rate);
    return 10.0
           * std::log10 (kWeightedPower (output.getReadPointer (0, from), output.getNumSamples() - from)
                         + 1e-30);
}

class ContentLevel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (openEmbeddedResource ("amp01.nam") == nullptr)
            GTEST_SKIP() << "the amplifier captures (amp01.nam ...) are not embedded in this build";
    }

    const std::vector<float> chord = heldChord();
};

// The cabinet compensation takes a built-in cabinet to be as loud as none.
TEST_F (ContentLevel, CabinetOffIsWithinThreeDecibelsOfEachCabinet)
{
    for (const bool bank : { false, true })
        for (const float position : { 1.0f, 9.0f })
        {
            const double off = heardLevelDb (chord, { bank, position, 0 });
            for (const int cabinet : { 1, 2, 3 })
                EXPECT_NEAR (heardLevelDb (chord, { bank, position, cabinet }), off, 3.0)
                    << "bank " << bank << ", position " << position << ", CAB" << cabinet;
        }
}

// With CAB1: within each channel every whole position a little louder than the one before; from
// A's top to B's bottom the level moves by what the channels' voicing makes of the chord (held low
// strings lose more bass in B), not by a fixed offset.
TEST_F (ContentLevel, GainRaisesTheLevelInSmallStepsAndTheChannelChangeStaysClose)
{
    std::vector<double> levels[2];
    for (const bool bank : { false, true })
        for (int position = 1; position <= 9; ++position)
            levels[bank].push_back (heardLevelDb (chord, { bank, (float) position, 1 }));
    for (const int bank : { 0, 1 })
        for (size_t i = 1; i < 9; ++i)
        {
            const double step = levels[bank][i] - levels[bank][i - 1];
            EXPECT_GT (step, 0.1) << "bank " << bank << ", position " << i << " to " << i + 1;
            EXPECT_LT (step, 1.0) << "bank " << bank << ", position " << i << " to " << i + 1;
        }
    EXPECT_NEAR (levels[1].front(), levels[0].back(), 1.5) << "from A's top to B's bottom";
}
} // namespace
