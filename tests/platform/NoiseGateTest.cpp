#include "platform/noise_gate/NoiseGate.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using dsp::noise_gate::Gain;
using dsp::noise_gate::Trigger;
using dsp::noise_gate::TriggerParams;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;

// The gate as the processor drives it: trigger, then gain, per block.
struct GateFixture
{
    Trigger trigger;
    Gain gain;

    explicit GateFixture (double thresholdDb, int channels = 1)
    {
        trigger.addListener (&gain);
        trigger.addListener (&gain);
        trigger.prepareBuffers (channels, blockSize);
        TriggerParams params;
        params.thresholdDb = thresholdDb;
        trigger.setParams (params);
        trigger.setSampleRate (sampleRate);
    }

    // Runs the signal through in blocks and returns the output.
    std::vector<float> run (std::vector<float> signal)
    {
        std::vector<float> output (signal.size());
        for (size_t start = 0; start < signal.size(); start += blockSize)
        {
            const int n = (int) std::min<size_t> (blockSize, signal.size() - start);
            float* channels[] = { signal.data() + start };
            trigger.process (channels, 1, n);
            auto* const* gated = gain.process (channels, 1, n);
            std::copy (gated[0], gated[0] + n, output.begin() + (long) start);
        }
        return output;
    }
};

std::vector<float> sine (double amplitude, double seconds, double frequency = 220.0)
{
    std::vector<float> x ((size_t) (seconds * sampleRate));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (float) (amplitude * std::sin (2.0 * M_PI * frequency * (double) i / sampleRate));
    return x;
}

double rmsDb (const std::vector<float>& x, size_t begin, size_t end)
{
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
        sum += (double) x[i] * x[i];
    return 10.0 * std::log10 (std::max (1e-30, sum / (double) (end - begin)));
}

std::vector<float> concat (std::vector<float> a, const std::vector<float>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST (NoiseGate, LoudSignalPassesUnchanged)
{
    GateFixture gate (-60.0);
    const auto input = sine (0.5, 0.3);
    const auto output = gate.run (input);
    // After the detector has settled, the signal is far above the threshold and passes as it is.
    const size_t settled = (size_t) (0.05 * sampleRate);
    for (size_t i = settled; i < input.size(); ++i)
        ASSERT_NEAR (output[i], input[i], 1e-4f) << i;
}

TEST (NoiseGate, QuietSignalIsExpandedDownwards)
{
    // A sine 20 dB below the threshold (-60 dB rms): with ratio 0.1 the output falls 10 dB per dB
    // below it, so it is reduced far more than 20 dB.
    GateFixture gate (-40.0);
    const auto quiet = sine (0.001 * std::sqrt (2.0), 0.5);
    const auto output = gate.run (quiet);
    const size_t tail = quiet.size() / 2;
    EXPECT_LT (rmsDb (output, tail, quiet.size()) - rmsDb (quiet, tail, quiet.size()), -60.0);
}

TEST (NoiseGate, OpensQuicklyHoldsThenClosesOverItsCloseTime)
{
    GateFixture gate (-50.0);
    const auto signal = concat (concat (std::vector<float> ((size_t) (0.2 * sampleRate), 0.0f), sine (0.3, 0.3)),
                                std::vector<float> ((size_t) (0.4 * sampleRate), 0.0f));
    // Measure the gain the gate applies with a steady probe: use the reduction it reports.
    std::vector<float> reduction;
    std::vector<float> work = signal;
    for (size_t start = 0; start < work.size(); start += blockSize)
    {
        float* channels[] = { work.data() + start };
        gate.trigger.process (channels, 1, blockSize);
        reduction.push_back (gate.trigger.getCurrentReductionDb (0));
    }
    const auto blockAt = [] (double seconds) { return (size_t) (seconds * sampleRate / blockSize); };

    EXPECT_LT (reduction[blockAt (0.19)], -60.0f);   // closed in silence
    EXPECT_GT (reduction[blockAt (0.212)], -0.01f);  // open within about 10 ms of the onset
    EXPECT_GT (reduction[blockAt (0.49)], -0.01f);   // fully open on the tone
    // After the tone stops, the 10 ms level detector falls about 4.3 dB per 10 ms from -13.5 dB:
    // it crosses -50 dB near 0.584 s, then the 10 ms hold, then 120 dB per 50 ms of closing.
    EXPECT_GT (reduction[blockAt (0.56)], -0.01f);
    EXPECT_LT (reduction[blockAt (0.62)], -20.0f);
    EXPECT_LT (reduction[blockAt (0.66)], -90.0f);
}

TEST (NoiseGate, StereoChannelsAreGatedApart)
{
    GateFixture gate (-50.0, 2);
    std::vector<float> left ((size_t) (0.3 * sampleRate)), right = sine (0.3, 0.3);
    for (size_t start = 0; start < left.size(); start += blockSize)
    {
        float* channels[] = { left.data() + start, right.data() + start };
        gate.trigger.process (channels, 2, blockSize);
        gate.gain.process (channels, 2, blockSize);
    }
    EXPECT_LT (gate.trigger.getCurrentReductionDb (0), -60.0f);
    EXPECT_GT (gate.trigger.getCurrentReductionDb (1), -0.01f);
}

TEST (NoiseGate, ProcessingAllocatesNothingAndSurvivesBadInput)
{
    GateFixture gate (-50.0, 2);
    std::vector<float> left = sine (0.3, 0.1), right (left.size(), std::nanf (""));
    ScopedAllocationCounter allocations;
    for (size_t start = 0; start + blockSize <= left.size(); start += blockSize)
    {
        float* channels[] = { left.data() + start, right.data() + start };
        gate.trigger.process (channels, 2, blockSize);
        auto* const* out = gate.gain.process (channels, 2, blockSize);
        ASSERT_TRUE (std::isfinite (out[0][0]));
    }
    EXPECT_EQ (allocations.count(), 0u);
    // A channel that carried NaN recovers once the input is clean again.
    std::vector<float> clean = sine (0.3, 0.2);
    for (size_t start = 0; start + blockSize <= clean.size(); start += blockSize)
    {
        float* channels[] = { clean.data() + start, clean.data() + start };
        gate.trigger.process (channels, 2, blockSize);
    }
    EXPECT_TRUE (std::isfinite (gate.trigger.getCurrentReductionDb (1)));
}
