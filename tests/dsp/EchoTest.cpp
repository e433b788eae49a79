#include "dsp/fx/FxEcho.h"
#include "dsp/fx/NoteDivisions.h"
#include "support/AllocationCounter.h"
#include "tests/dsp/SignalTools.h"

#include <gtest/gtest.h>

#include <complex>
#include <limits>
#include <memory>

using brekka::dsp::FxEcho;
using namespace signaltools;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 128;

struct EchoSettings
{
    double delaySamples = 21408.0;
    float feedback = 0.3465f;
    float mix = 0.375f;
    float tone = 0.5f;
    bool stereo = false;
    bool pingPong = false;
};

void run (FxEcho& echo, juce::AudioBuffer<float>& buffer)
{
    forEachBlock (buffer, blockSize, [&] (juce::AudioBuffer<float>& block, int) { echo.process (block); });
}

// A prepared echo, switched on, whose smoothed values have settled on silence.
std::unique_ptr<FxEcho> makeEcho (const EchoSettings& settings, int channels)
{
    auto echo = std::make_unique<FxEcho>();
    echo->delaySamples = settings.delaySamples;
    echo->prepare (rate, blockSize);
    echo->feedback = settings.feedback;
    echo->mix = settings.mix;
    echo->stereo = settings.stereo;
    echo->pingPong = settings.pingPong;
    echo->pingPongTarget = settings.stereo && settings.pingPong ? 1.0f : 0.0f;
    echo->smoothedPingPong = echo->pingPongTarget;
    echo->pingPongInitialised = true;
    echo->setTone (settings.tone);
    echo->on = true;

    juce::AudioBuffer<float> silence (channels, (int)(0.4 * rate));
    silence.clear();
    run (*echo, silence);
    return echo;
}

// The delay the engine asks for from the time knob, the sync switch and the tempo.
double delayForKnob (const FxEcho& echo, float time, bool sync, double bpm)
{
    const double seconds =
        sync ? brekka::dsp::noteDivisionBeats (brekka::dsp::syncDivisionIndex (time)) * 60.0 / bpm
             : (double)(0.04f + 1.16f * time);
    const double samples = seconds * echo.sampleRate;
    return samples < 2.0 ? 2.0 : std::min ((double)(echo.lineLength - 4), samples);
}

int loudestIndex (const float* x, int from, int to)
{
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::abs (x[i]) > std::abs (x[best]))
            best = i;
    return best;
}

// A 10 ms Hann-windowed 1 kHz burst at the start of the buffer on the given channels.
constexpr int burstLength = 480;
constexpr double burstHz = 1000.0;
void writeBurst (juce::AudioBuffer<float>& buffer, std::initializer_list<int> channels, float amplitude)
{
    buffer.clear();
    for (int i = 0; i < burstLength; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * pi * i / burstLength);
        const auto value = (float)(amplitude * window * std::sin (2.0 * pi * burstHz * i / rate));
        for (const int channel : channels)
            buffer.setSample (channel, i, value);
    }
}

// RMS of the echo that starts near `at`.
double echoLevel (const juce::AudioBuffer<float>& buffer, int channel, int at)
{
    const int from = std::max (0, at - 100);
    return rms (buffer.getReadPointer (channel) + from, (size_t)(burstLength + 200));
}

struct EchoTimeCase
{
    const char* name;
    float time;
    bool sync;
    double bpm;
    double expectedSamples; // from the musical definition of the setting
};

class EchoTime : public ::testing::TestWithParam<EchoTimeCase>
{
};

TEST_P (EchoTime, ImpulseRepeatsAtTheSetTime)
{
    const auto& c = GetParam();
    FxEcho probe;
    probe.prepare (rate, blockSize);

    EchoSettings settings;
    settings.delaySamples = delayForKnob (probe, c.time, c.sync, c.bpm);
    settings.feedback = 0.5f;
    settings.mix = 1.0f;
    settings.tone = 1.0f; // widest tone filters: the echo stays sharp
    auto echo = makeEcho (settings, 1);

    const auto expected = (int)std::lround (c.expectedSamples);
    juce::AudioBuffer<float> buffer (1, 2 * expected + 200);
    buffer.clear();
    buffer.setSample (0, 0, 0.1f);
    run (*echo, buffer);

    const float* y = buffer.getReadPointer (0);
    for (int repeat = 1; repeat <= 2; ++repeat)
    {
        const int centre = repeat * expected;
        // Each pass through the tone filters and the saturator delays the peak by about a sample.
        EXPECT_NEAR (loudestIndex (y, centre - 40, centre + 40), centre, 1 + repeat) << "repeat " << repeat;
    }
    // Nothing sounds between the dry impulse and the first echo.
    EXPECT_LT (peak (y + 100, (size_t)(expected - 200)), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P (
    FreeAndSynced, EchoTime,
    ::testing::Values (EchoTimeCase{"free40ms", 0.0f, false, 120.0, 0.04 * rate},
                       EchoTimeCase{"free446ms", 0.35f, false, 120.0, 0.446 * rate},
                       EchoTimeCase{"free1200ms", 1.0f, false, 120.0, 1.2 * rate},
                       EchoTimeCase{"sixtyFourthTriplet120bpm", 0.0f, true, 120.0, 0.0208333333 * rate},
                       EchoTimeCase{"sixteenth120bpm", 0.35f, true, 120.0, 0.125 * rate},
                       EchoTimeCase{"eighth120bpm", 0.5f, true, 120.0, 0.25 * rate},
                       EchoTimeCase{"dottedWhole120bpm", 1.0f, true, 120.0, 3.0 * rate},
                       // 18 s does not fit: the whole line, six seconds and four samples.
                       EchoTimeCase{"dottedWhole20bpmLimited", 1.0f, true, 20.0, 6.0 * rate + 4.0}),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (Echo, EachRepeatFallsByTheFeedbackGain)
{
    // Defaults: 0.446 s, feedback 0.3465, echo level 0.375, tone filters at 135 Hz and 4.6 kHz, which
    // leave a 1 kHz burst nearly untouched.
    const EchoSettings settings;
    auto echo = makeEcho (settings, 1);
    const int d = 21408;
    juce::AudioBuffer<float> buffer (1, 4 * d + 1000);
    writeBurst (buffer, {0}, 0.5f);
    const double dryLevel = echoLevel (buffer, 0, 0);
    run (*echo, buffer);

    EXPECT_NEAR (echoLevel (buffer, 0, d) / dryLevel, 0.375, 0.375 * 0.01);
    for (int repeat = 1; repeat < 4; ++repeat)
        EXPECT_NEAR (echoLevel (buffer, 0, (repeat + 1) * d) / echoLevel (buffer, 0, repeat * d), 0.3465,
                     0.3465 * 0.015)
            << "repeat " << repeat;
}

// At the default tone the echo's feedback path turns at 135.3 Hz (high-pass) and 4622 Hz (low-pass),
// both second order with q 0.7071: 3 dB down at each corner, 12.3 dB an octave below the high-pass
// corner, flat between. Without feedback the output less the dry sine is the first echo alone.
TEST (Echo, ToneFiltersTurnAtTheirDesignedCorners)
{
    EchoSettings settings;
    settings.delaySamples = 480.0;
    settings.feedback = 0.0f;
    settings.mix = 1.0f;
    struct Point
    {
        double frequency, expectedDb;
    };
    for (const auto& point :
         {Point{135.3, -3.01}, Point{4622.0, -3.01}, Point{67.65, -12.30}, Point{800.0, 0.0}})
    {
        auto echo = makeEcho (settings, 1);
        const auto dry = sine (point.frequency, rate, (size_t)rate, 0.25);
        juce::AudioBuffer<float> buffer (1, (int)dry.size());
        std::copy (dry.begin(), dry.end(), buffer.getWritePointer (0));
        run (*echo, buffer);
        auto wet = channelOf (buffer, 0);
        for (size_t i = 0; i < wet.size(); ++i)
            wet[i] -= dry[i];
        const double gain = sineAmplitude (wet, point.frequency, rate, wet.size() / 2) / 0.25;
        EXPECT_NEAR (toDb (gain), point.expectedDb, 0.03) << point.frequency << " Hz";
    }
}

TEST (Echo, PingPongAlternatesSides)
{
    for (const float feedback : {0.5f, 0.0f})
    {
        EchoSettings settings;
        settings.delaySamples = 4800;
        settings.feedback = feedback;
        settings.mix = 1.0f;
        settings.stereo = true;
        settings.pingPong = true;
        auto echo = makeEcho (settings, 2);

        const int d = 4800;
        juce::AudioBuffer<float> buffer (2, 5 * d + 1000);
        writeBurst (buffer, {0, 1}, 0.2f);
        run (*echo, buffer);

        // Left after d, right after 2d, then left and right again, each pair one feedback gain lower.
        const double first = echoLevel (buffer, 0, d);
        EXPECT_GT (first, 0.5 * echoLevel (buffer, 0, 0)) << "feedback " << feedback;
        EXPECT_NEAR (echoLevel (buffer, 1, 2 * d) / first, 1.0, 0.01) << "feedback " << feedback;
        EXPECT_NEAR (echoLevel (buffer, 0, 3 * d) / first, feedback, 0.01) << "feedback " << feedback;
        EXPECT_NEAR (echoLevel (buffer, 1, 4 * d) / first, feedback, 0.01) << "feedback " << feedback;
        for (const auto& [silentChannel, at] : {std::pair{1, d}, {0, 2 * d}, {1, 3 * d}, {0, 4 * d}})
            EXPECT_LT (echoLevel (buffer, silentChannel, at), 1e-6 * first)
                << "feedback " << feedback << " channel " << silentChannel << " at " << at;
    }
}

TEST (Echo, StereoOffEchoesTheMonoSumOnBothSides)
{
    EchoSettings settings;
    settings.delaySamples = 2400;
    settings.feedback = 0.6f;
    settings.mix = 1.0f;
    settings.stereo = false;
    auto echo = makeEcho (settings, 2);

    juce::AudioBuffer<float> buffer (2, 6 * 2400);
    writeBurst (buffer, {0}, 0.4f);
    run (*echo, buffer);

    const float* left = buffer.getReadPointer (0);
    const float* right = buffer.getReadPointer (1);
    // Each side echoes the mono sum, half the left input.
    EXPECT_NEAR (echoLevel (buffer, 1, 2400) / echoLevel (buffer, 0, 0), 0.5, 0.01);
    for (int i = burstLength; i < buffer.getNumSamples(); ++i)
        ASSERT_EQ (left[i], right[i]) << "sample " << i;
}

TEST (Echo, MonoBusRunsOneLine)
{
    EchoSettings settings;
    settings.delaySamples = 2400;
    settings.mix = 1.0f;
    auto echo = makeEcho (settings, 1);
    juce::AudioBuffer<float> buffer (1, 3 * 2400 + 1000);
    writeBurst (buffer, {0}, 0.4f);
    run (*echo, buffer);
    const double first = echoLevel (buffer, 0, 2400);
    EXPECT_NEAR (first / echoLevel (buffer, 0, 0), 1.0, 0.01);
    EXPECT_NEAR (echoLevel (buffer, 0, 4800) / first, 0.3465, 0.3465 * 0.015);
}

// A delay that is not a number must never reach the read position: it counts as the shortest delay,
// as does any delay below two samples; an infinite one is the whole line.
TEST (Echo, UnusableDelaysAreLimited)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    for (const double requested : {0.5, -3.0, nan, -infinity, infinity})
    {
        EchoSettings settings;
        settings.delaySamples = requested;
        settings.feedback = 0.0f;
        settings.mix = 1.0f;
        settings.tone = 1.0f;
        auto echo = makeEcho (settings, 1);
        const int expected = std::isinf (requested) && requested > 0 ? echo->lineLength - 4 : 2;

        juce::AudioBuffer<float> buffer (1, expected + 200);
        buffer.clear();
        buffer.setSample (0, 0, 0.1f);
        run (*echo, buffer);
        const float* y = buffer.getReadPointer (0);
        EXPECT_NEAR (loudestIndex (y, 1, buffer.getNumSamples()), expected, 1) << "delay " << requested;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (y[i])) << "delay " << requested;
    }

    // A running echo handed a delay that is not a number glides to the shortest delay and recovers.
    EchoSettings settings;
    settings.delaySamples = 1000;
    auto echo = makeEcho (settings, 1);
    auto buffer = noiseBuffer (1, 4800, 7);
    echo->delaySamples = nan;
    run (*echo, buffer);
    EXPECT_TRUE (std::isfinite (echo->smoothedDelay));
    EXPECT_TRUE (std::isfinite (buffer.getMagnitude (0, buffer.getNumSamples())));
    echo->delaySamples = 1000;
    run (*echo, buffer);
    EXPECT_TRUE (std::isfinite (buffer.getMagnitude (0, buffer.getNumSamples())));
}

// Near the end of the six-second line the read position still resolves small fractions of a sample:
// the echo of a sine is shifted by the fractional delay's phase.
TEST (Echo, LongDelaysKeepTheirFraction)
{
    constexpr double whole = 287000.0;
    constexpr double sineHz = 500.0;
    constexpr int measureFrom = (int)whole + 2400, measureLength = 9600;

    const auto echoPhase = [&] (double delay)
    {
        EchoSettings settings;
        settings.delaySamples = delay;
        settings.feedback = 0.0f;
        settings.mix = 1.0f;
        auto echo = makeEcho (settings, 1);
        const auto input = sine (sineHz, rate, (size_t)(measureFrom + measureLength), 0.5);
        juce::AudioBuffer<float> buffer (1, (int)input.size());
        std::copy (input.begin(), input.end(), buffer.getWritePointer (0));
        run (*echo, buffer);
        // The wet part is the output less the dry input.
        std::vector<float> wet (input.size());
        for (size_t i = 0; i < wet.size(); ++i)
            wet[i] = buffer.getSample (0, (int)i) - input[i];
        return fitSine (wet.data(), (size_t)measureFrom, wet.size(), sineHz, rate).phase;
    };

    const double reference = echoPhase (whole);
    const double w = 2.0 * pi * sineHz / rate;
    for (const double fraction : {0.01, 0.3, 0.77})
    {
        // Linear interpolation between the two neighbouring samples.
        const double expected = std::arg ((1.0 - fraction) + fraction * std::polar (1.0, -w));
        const double measured = phaseDifference (echoPhase (whole + fraction), reference);
        // 0.001 samples of delay at 500 Hz.
        EXPECT_NEAR (measured, expected, 0.001 * w) << "fraction " << fraction;
    }
}

TEST (Echo, ProcessingAllocatesNothing)
{
    EchoSettings settings;
    settings.delaySamples = 3000;
    settings.stereo = true;
    settings.pingPong = true;
    auto echo = makeEcho (settings, 2);
    auto buffer = noiseBuffer (2, 48000, 3);

    ScopedAllocationCounter allocations;
    forEachBlock (buffer, blockSize,
                  [&] (juce::AudioBuffer<float>& block, int start)
                  {
                      echo->delaySamples = 3000 + start / 10;
                      echo->setTone ((float)start / (float)buffer.getNumSamples());
                      echo->on = start < 40000;
                      echo->process (block);
                  });
    EXPECT_EQ (allocations.count(), 0u);
}
} // namespace
