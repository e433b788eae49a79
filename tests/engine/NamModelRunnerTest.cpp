// The model runner: direct at 48 kHz, resampling around the model at other host rates.

#include "engine/models/NamModelRunner.h"
#include "engine/models/NamModelLoading.h"
#include "support/AllocationCounter.h"
#include "support/ModelDocuments.h"
#include "tests/dsp/SignalTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace signaltools;

// The largest block a test may pass to a runner prepared with it. Models are created with the same
// value so that their buffers fit what the runner hands them.
constexpr int hostBlockSize = 256;

// The host rate matters even though the model runs at 48 kHz, because it sets the buffer size: 256
// samples at 44.1 kHz need room for 279.
std::shared_ptr<nam::DSP> passThroughModel (double hostRate)
{
    return createNamModel (model_documents::passThroughDocument(), hostRate, hostBlockSize);
}

// Processes the signal in blocks of varying length (never above the prepared block).
std::vector<float> runThrough (NamModelRunner& runner, nam::DSP& model, std::vector<float> signal)
{
    // One round adds up to 850 samples and the last block is cut to what is left. For 2000 samples
    // that is two rounds, then 256 and 44. The signal is taken by value, so the caller's input
    // stays intact for comparison.
    const int pattern[] = {256, 100, 1, 37, 256, 200};
    size_t start = 0;
    for (size_t call = 0; start < signal.size(); ++call)
    {
        const int n = (int)std::min ((size_t)pattern[call % std::size (pattern)], signal.size() - start);
        runner.process (model, signal.data() + start, n);
        start += (size_t)n;
    }
    return signal;
}

//==============================================================================
TEST (NamModelRunner, RunsDirectlyWithinHalfAHertzOf48k)
{
    // Besides rates close to 48 kHz, unusable ones also run directly: zero, negative, 1 Hz and
    // NaN. None of them may start the resampler.
    for (const double rate :
         {48000.0, 48000.4, 47999.6, 0.0, -44100.0, 1.0, std::numeric_limits<double>::quiet_NaN()})
    {
        NamModelRunner runner;
        runner.prepare (rate, hostBlockSize);
        EXPECT_FALSE (runner.isResampling()) << rate;
        EXPECT_EQ (runner.latencySamples, 0) << rate;
        EXPECT_FALSE (runner.filtersAtHostRate() || runner.filtersAtModelRate()) << rate;

        // The model's own output, sample for sample, with no silence at the start.
        auto model = createNamModel (
            model_documents::randomWaveNetDocument (model_documents::captureSizedShapes(), 4u), 48000.0,
            hostBlockSize);
        // A second model built from the same arguments is needed because the first keeps history;
        // running both signals through one model would let the first run affect the second.
        auto reference = createNamModel (
            model_documents::randomWaveNetDocument (model_documents::captureSizedShapes(), 4u), 48000.0,
            hostBlockSize);
        const auto input = sine (440.0, 48000.0, 2000, 0.5);
        auto expected = input;
        // The reference runs in pieces of the model's buffer size and the runner in uneven blocks,
        // so a match also shows that the output does not depend on how the signal is split.
        processModelInPlace (*reference, expected.data(), (int)expected.size());
        const auto output = runThrough (runner, *model, input);
        for (size_t i = 0; i < output.size(); ++i)
            ASSERT_NEAR (output[i], expected[i], 1e-6f) << rate << " Hz at " << i;
    }

    // 1 Hz away is outside the half hertz tolerance, so this rate resamples and has a delay to
    // report.
    NamModelRunner justOff;
    justOff.prepare (47999.0, hostBlockSize);
    EXPECT_TRUE (justOff.isResampling());
    EXPECT_GT (justOff.latencySamples, 0);
}

TEST (NamModelRunner, LowPassesFollowTheHostRate)
{
    struct Case
    {
        double rate;
        bool hostRateFilters;
        double cutoffHz;
    };
    // The cutoff is 0.45 times the host rate, but at most 21500 Hz: 44100 gives 19845 and 22050
    // gives 9922.5, while 47999 would give 21599.6 and is capped. The filters run on the side with
    // the higher rate, so at host rate only above 48 kHz.
    const Case cases[] = {{44100.0, false, 19845.0},
                          {96000.0, true, 21500.0},
                          {22050.0, false, 9922.5},
                          {192000.0, true, 21500.0},
                          {47999.0, false, 21500.0}};

    for (const auto& c : cases)
    {
        NamModelRunner runner;
        runner.prepare (c.rate, hostBlockSize);
        EXPECT_TRUE (runner.isResampling());
        EXPECT_EQ (runner.filtersAtHostRate(), c.hostRateFilters) << c.rate;
        EXPECT_EQ (runner.filtersAtModelRate(), !c.hostRateFilters) << c.rate;

        // Each pair of sections is a fourth-order Butterworth low-pass: -3 dB at the cutoff,
        // flat in the pass band, falling 24 dB per octave above.
        const double filterRate = c.hostRateFilters ? c.rate : 48000.0;
        // Sections 0 to 3 form two low-passes at the host rate, and sections 4 and 5 form one at
        // the model rate.
        for (const size_t first : c.hostRateFilters ? std::vector<size_t>{0, 2} : std::vector<size_t>{4})
        {
            auto gainDb = [&] (double hz)
            {
                // Sections in series multiply their gains. The rate given must be the one the
                // filter runs at, or the whole curve shifts in frequency.
                return toDb (
                    runner.getFilter (first).coefficients->getMagnitudeForFrequency (hz, filterRate) *
                    runner.getFilter (first + 1).coefficients->getMagnitudeForFrequency (hz, filterRate));
            };
            EXPECT_NEAR (gainDb (c.cutoffHz), -3.01, 0.02) << c.rate << " filters " << first;
            EXPECT_NEAR (gainDb (1000.0), 0.0, 0.01) << c.rate;
            // An octave above the cutoff can only be measured below half the filter's rate. At
            // 22050 Hz that is 19845 against 24000 and is checked; at 44100 Hz it would be 39690
            // and is left out.
            if (2.0 * c.cutoffHz < filterRate / 2.0)
            {
                EXPECT_LT (gainDb (2.0 * c.cutoffHz), -22.0) << c.rate;
            }
        }
    }
}

// The delay a low sine shows through a pass-through model, in host samples.
double measuredDelay (NamModelRunner& runner, nam::DSP& model, double rate,
                      const std::vector<int>& blockPattern)
{
    constexpr double frequencyHz = 50.0; // a period far longer than any latency
    // 0.2 seconds hold ten periods of 50 Hz. The fits below use the last five, after the silence
    // at the start has passed.
    const size_t length = (size_t)(0.2 * rate);
    const auto input = sine (frequencyHz, rate, length, 0.5);
    auto output = input;
    size_t start = 0;
    for (size_t call = 0; start < length; ++call)
    {
        const int n = (int)std::min ((size_t)blockPattern[call % blockPattern.size()], length - start);
        runner.process (model, output.data() + start, n);
        start += (size_t)n;
    }
    const auto in = fitSine (input.data(), length / 2, length, frequencyHz, rate);
    const auto out = fitSine (output.data(), length / 2, length, frequencyHz, rate);
    // Turns the phase lag into a share of a period, then into samples. At 44.1 kHz a period is 882
    // samples, so a lag of 0.1 radians means about 14.
    return phaseDifference (in.phase, out.phase) / (2.0 * pi) * rate / frequencyHz;
}

TEST (NamModelRunner, ReportsTheDelayItHasWhateverTheBlockSizes)
{
    // 47999 and 48001 lie just either side of the model's rate, where the resampling ratio is
    // almost 1 but the runner still resamples.
    for (const double rate : {22050.0, 44100.0, 47999.0, 48001.0, 88200.0, 96000.0, 192000.0})
    {
        auto model = passThroughModel (rate);
        NamModelRunner runner;
        runner.prepare (rate, hostBlockSize);
        // The patterns open with a full block, a single sample and a medium block, because the
        // delay must not depend on the size of the first call.
        const std::vector<int> patterns[] = {{256}, {1, 256, 13}, {64, 255, 7, 256, 128}};
        for (const auto& pattern : patterns)
        {
            // Without this, samples left in the runner by the previous pattern would come out at
            // the start of the next one.
            runner.reset();
            EXPECT_NEAR (measuredDelay (runner, *model, rate, pattern), runner.latencySamples, 0.6)
                << rate << " Hz, first block " << pattern.front();
        }
    }
}

TEST (NamModelRunner, OutputsSilenceUntilTheFifosHaveFilled)
{
    auto model = passThroughModel (44100.0);
    NamModelRunner runner;
    runner.prepare (44100.0, hostBlockSize);

    auto check = [&] (const char* when)
    {
        // A constant input: until the model's output arrives, the runner must give exact zeros.
        std::vector<float> block (8, 0.5f);
        runner.process (*model, block.data(), 8);
        // The comparison is exact: eight samples are fewer than the delay, so a leftover or partly
        // filtered value would show up here.
        EXPECT_EQ (block, std::vector<float> (8, 0.0f)) << when;

        std::vector<float> more (hostBlockSize, 0.5f);
        // 1024 more samples bring the signal through. This also leaves the runner full, so the
        // second check proves that reset() empties it.
        for (int call = 0; call < 4; ++call)
            runner.process (*model, more.data(), hostBlockSize);
        EXPECT_NEAR (more.back(), 0.5f, 1e-3f) << when;
    };
    check ("after prepare");
    runner.reset();
    check ("after reset");
}

class RunnerSignal : public testing::TestWithParam<double>
{
};

TEST_P (RunnerSignal, ReturnsASineAtItsLevelWithTheReportedLatency)
{
    const double rate = GetParam();
    auto model = passThroughModel (rate);
    NamModelRunner runner;
    runner.prepare (rate, hostBlockSize);
    const size_t length = (size_t)(0.25 * rate);
    // The first 0.05 seconds are left out of the fits, since the initial silence and the filters
    // settling would count as level error and residual.
    const size_t settle = (size_t)(0.05 * rate);

    // Level and purity the Lagrange interpolators reach: flat to 0.2 dB and clean up to 5 kHz;
    // above, their droop and images grow (bounds a little beyond what they measure at 44.1 kHz).
    struct Expectation
    {
        double frequency, levelToleranceDb, largestResidualDb;
    };
    // Fields are unpacked by position in the loop below, so their order here must match the names
    // there.
    const Expectation expectations[] = {
        {100.0, 0.2, -100.0},  {1000.0, 0.2, -100.0}, {5000.0, 0.2, -55.0},
        {10000.0, 0.4, -30.0}, {15000.0, 2.5, -15.0},
    };

    for (const auto& [frequency, levelToleranceDb, largestResidualDb] : expectations)
    {
        runner.reset();
        const auto input = sine (frequency, rate, length, 0.5);
        const auto output = runThrough (runner, *model, input);

        const auto in = fitSine (input.data(), settle, length, frequency, rate);
        const auto out = fitSine (output.data(), settle, length, frequency, rate);
        const double levelDb = toDb (out.amplitude / in.amplitude);
        // What remains after the fitted sine is subtracted, such as images and noise. It is then
        // measured against the output's own level, so a droop in level does not hide it.
        const double residual = sineResidualRms (output.data(), settle, length, frequency, rate, out);
        const double residualDb = toDb (residual / out.amplitude);
        EXPECT_NEAR (levelDb, 0.0, levelToleranceDb) << frequency << " Hz at " << rate;
        EXPECT_LT (residualDb, largestResidualDb) << frequency << " Hz at " << rate;
        RecordProperty ("level_db_" + std::to_string ((int)frequency), std::to_string (levelDb));
        RecordProperty ("residual_db_" + std::to_string ((int)frequency), std::to_string (residualDb));

        // The sine comes out delayed by the reported latency (where its period tells them apart).
        const double period = rate / frequency;
        // Phase is only known within one period, so a delay is clear only if it is below half of
        // one. At 44.1 kHz 100 Hz has 441 samples per period, but 15 kHz has fewer than 3.
        if (period > 2.0 * runner.latencySamples)
        {
            const double delay = phaseDifference (in.phase, out.phase) / (2.0 * pi) * period;
            EXPECT_NEAR (delay, runner.latencySamples, 0.6) << frequency << " Hz at " << rate;
        }
    }
}

// Test names may hold only letters, digits and underscores, so the rate is cut to a whole number:
// 44100.0 becomes 44100Hz.
INSTANTIATE_TEST_SUITE_P (HostRates, RunnerSignal, testing::Values (44100.0, 96000.0),
                          [] (const auto& testInfo) { return std::to_string ((int)testInfo.param) + "Hz"; });

TEST (NamModelRunner, ProcessAndResetAllocateNothing)
{
    for (const double rate : {44100.0, 48000.0, 96000.0})
    {
        auto model = passThroughModel (rate);
        NamModelRunner runner;
        runner.prepare (rate, hostBlockSize);
        auto signal = sine (440.0, rate, 4 * hostBlockSize, 0.5);

        // Counting starts only here because preparing the runner and building the model and the
        // signal are allowed to allocate; processing and resetting are not.
        ScopedAllocationCounter allocations;
        for (int i = 0; i < 4; ++i)
            runner.process (*model, signal.data() + i * hostBlockSize, hostBlockSize);
        runner.reset();
        // A short block straight after a reset covers the refill as well as the steady state.
        runner.process (*model, signal.data(), 17);
        EXPECT_EQ (allocations.count(), 0u) << rate;
    }
}

TEST (NamModelRunner, AFullInputFifoSilencesTheCallInsteadOfOverwriting)
{
    auto model = passThroughModel (44100.0);
    NamModelRunner runner;
    runner.prepare (44100.0, 64); // FIFOs sized for blocks of up to 64
    std::vector<float> tooLong (5000, 0.5f);
    runner.process (*model, tooLong.data(), (int)tooLong.size());
    // The call is silenced as a whole. None of the 5000 samples may keep its input value of 0.5,
    // not even the part that would have fitted.
    EXPECT_EQ (tooLong, std::vector<float> (5000, 0.0f));
}

//==============================================================================
TEST (SampleFifo, StoresTwiceSoThatEveryStoredRunIsContiguous)
{
    NamModelRunner::SampleFifo fifo;
    fifo.setCapacity (8);
    const float first[] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE (fifo.write (first, 6));
    // Leaves only the 6, with the read position five places on, so the next write has to cross the
    // end of the ring.
    fifo.drop (5);

    // Wraps around the end of the ring: 6 then 7..12, read as one run.
    const float second[] = {7, 8, 9, 10, 11, 12, 13};
    // One stored value plus seven new ones is exactly the capacity of 8, so a full buffer must
    // still be accepted.
    ASSERT_TRUE (fifo.write (second, 7));
    ASSERT_EQ (fifo.size(), 8u);
    const std::vector<float> run (fifo.readPointer(), fifo.readPointer() + 8);
    EXPECT_EQ (run, (std::vector<float>{6, 7, 8, 9, 10, 11, 12, 13}));

    // No room: nothing is stored.
    EXPECT_FALSE (fifo.write (first, 1));
    EXPECT_EQ (fifo.size(), 8u);
    // Dropping more than is stored empties the buffer; the size must stop at 0 and not wrap below
    // it.
    fifo.drop (100);
    EXPECT_EQ (fifo.size(), 0u);
    EXPECT_TRUE (fifo.write (first, 8));
    EXPECT_FALSE (fifo.write (first, 1));
}
} // namespace
