// The latency the processor reports: final when preparation returns, unchanged while it plays, set
// by the rate alone (not by which captures have loaded), and equal to the delay a pulse measures
// through the chain.

#include "support/ProcessorHarness.h"
#include "support/PulseDelay.h"

#include <gtest/gtest.h>

namespace
{
constexpr int blockSize = 256;
constexpr double referenceRate = 48000.0;

struct Measurement
{
    int latencyAtPreparation = -1;
    int latencyWhilePlaying = -1;
    std::vector<float> response;
};

// A linear chain (scaling captures, no cabinet, no effects), so that the pulse keeps its shape. The
// captures' alignment delays are counted in host samples, so a rate changes their length in time;
// capture 4 of the first bank, played alone, has none.
Measurement measure (double rate)
{
    ProcessorHarness harness;
    harness.neutralise();
    harness.set ("ampProfile", 4.0f);
    harness.prepare (rate, blockSize);
    Measurement result;
    result.latencyAtPreparation = harness.processor.getLatencySamples();
    result.response = pulse_delay::pulseResponse (harness.processor, rate, blockSize, 0.25f);
    result.latencyWhilePlaying = harness.processor.getLatencySamples();
    return result;
}

int latencyWithoutCaptures (double rate)
{
    ProcessorHarness harness (false);
    harness.processor.useCaptureLoader (test_captures::failingCaptureLoader());
    harness.prepare (rate, blockSize);
    return harness.processor.getLatencySamples();
}
} // namespace

TEST (ReportedLatency, IsFinalAtPreparationAndIsThePulseDelay)
{
    const auto reference = measure (referenceRate);
    EXPECT_EQ (reference.latencyAtPreparation, 0);
    EXPECT_EQ (reference.latencyWhilePlaying, 0);
    EXPECT_EQ (latencyWithoutCaptures (referenceRate), 0);

    for (const double rate : { 22050.0, 44100.0, 88200.0, 96000.0, 192000.0 })
    {
        const auto m = measure (rate);
        EXPECT_GT (m.latencyAtPreparation, 0) << rate;
        EXPECT_EQ (m.latencyWhilePlaying, m.latencyAtPreparation) << rate;
        EXPECT_EQ (latencyWithoutCaptures (rate), m.latencyAtPreparation) << rate;

        const double measured =
            pulse_delay::delayAfterSeconds (m.response, rate, reference.response, referenceRate) * rate;
        EXPECT_NEAR (measured, m.latencyAtPreparation, 1.0) << rate;
        RecordProperty ("latency_" + std::to_string ((int) rate), m.latencyAtPreparation);
        RecordProperty ("measured_" + std::to_string ((int) rate), std::to_string (measured));
    }
}
