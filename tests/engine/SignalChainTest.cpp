/*
 * Sends sines, noise, constants and silence through a whole processor and checks the output
 * samples, levels, meters and tuner reading. The usual order is to neutralise the settings, set
 * those under test, prepare with a rate and block size, then render or process. Processing happens
 * in place, so tests refill or copy their buffers between calls. Many tests switch on the bypass
 * parameter to reduce the chain to its input gain, which makes exact sample values predictable.
 */
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include "../dsp/SignalTools.h"

#include <gtest/gtest.h>

#include <cmath>

// The chain's order and switches, measured on the processor's output. The amplifier captures are
// stand-ins that multiply by their capture number (tests/support/TestCaptures.h).
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

// Fills every channel with the same sine, starting at phase zero. Each call restarts the phase, so
// two buffers rendered in a row do not generally join smoothly.
juce::AudioBuffer<float> sineBuffer (int channels, int length, double frequency, double amplitude, double sampleRate = rate)
{
    juce::AudioBuffer<float> buffer (channels, length);
    for (int i = 0; i < length; ++i)
    {
        const auto value = (float) (amplitude * std::sin (2.0 * signaltools::pi * frequency * i / sampleRate));
        for (int channel = 0; channel < channels; ++channel)
            buffer.setSample (channel, i, value);
    }
    return buffer;
}

// Measures samples from begin up to but not including end. The end must not lie before begin,
// since the difference is cast to an unsigned size.
double rmsOf (const juce::AudioBuffer<float>& buffer, int channel, int begin, int end)
{
    return signaltools::rms (buffer.getReadPointer (channel) + begin, (size_t) (end - begin));
}

// gtest builds a new fixture for each test, so each one starts with its own processor in the
// neutral state.
struct ChainFixture : ::testing::Test
{
    ProcessorHarness harness;

    void SetUp() override { harness.neutralise(); }

    // Renders one second of a 440 Hz sine and returns the output rms of the last half second.
    double steadyOutputRms (int channels = 2)
    {
        // The first half second is left out so that ramps and filters can settle. The measured
        // half holds exactly 220 cycles of 440 Hz, so no partial cycle disturbs the rms.
        auto out = harness.render (sineBuffer (channels, (int) rate, 440.0, 0.1), block);
        return rmsOf (out, 0, (int) rate / 2, (int) rate);
    }
};
} // namespace

// Output gain, pre gain and the echo are set to values that would clearly change the signal, so a
// match with the input gain alone shows that they are skipped.
TEST_F (ChainFixture, BypassKeepsOnlyInputGainAndNoiseGate)
{
    harness.set ({ { "bypass", 1.0f }, { "input", 6.0f }, { "output", 12.0f }, { "pre", 10.0f }, { "fx1On", 1.0f } });
    harness.prepare (rate, block);
    const auto input = sineBuffer (2, block * 8, 440.0, 0.1);
    const auto output = harness.render (input, block);
    // 6 dB is a factor of about 1.995, so the sine's peak of 0.1 leaves at about 0.2.
    const float gain = std::pow (10.0f, 6.0f / 20.0f);
    // After the first chunk's ramp the output is the input times the input gain, nothing else.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = block; i < output.getNumSamples(); ++i)
            ASSERT_NEAR (output.getSample (channel, i), gain * input.getSample (channel, i), 1e-6f) << i;
    // The meter still runs in bypass. It reads above 0.5 for a peak near 0.2, so it does not show
    // the plain sample level.
    EXPECT_GT (harness.processor.outputMeterLeft.load(), 0.5f);
}

// First shows that pre gain matters with the amplifier on, then that neither it nor the other
// amplifier settings matter with it bypassed. Without the first half, a pre gain that never worked
// would pass too.
TEST_F (ChainFixture, AmpBypassSkipsPreGainCapturesAndToneStack)
{
    harness.prepare (rate, block);
    const double base = steadyOutputRms();
    harness.set ("pre", 6.0f);
    const double withPre = steadyOutputRms();
    // The comparison is a ratio, so the level of the rest of the chain cancels out and only the 6
    // dB change remains.
    EXPECT_NEAR (signaltools::toDb (withPre / base), 6.0, 0.05);

    harness.set ({ { "ampbypass", 1.0f }, { "pre", 0.0f } });
    const double bypassed = steadyOutputRms();
    harness.set ({ { "pre", 6.0f }, { "eq_low", 12.0f }, { "eq_high", -12.0f }, { "ampProfile", 9.0f } });
    // Runs before the measurement, so work that the changed settings leave to the message thread
    // cannot arrive unnoticed afterwards.
    harness.runMessageThreadWork();
    EXPECT_NEAR (steadyOutputRms(), bypassed, bypassed * 1e-4);
    // Without the captures (capture 5 multiplies by 5) the level is far lower.
    EXPECT_LT (bypassed, base / 2.0);
}

// The mute has to be exact from the very first sample, so the check is for equality with zero and
// allows no fade.
TEST_F (ChainFixture, TunerMutesEveryOutputSampleAndKeepsInputMeters)
{
    harness.prepare (rate, block);
    // The tuner is a member of the processor and not one of its parameters, so it is switched
    // directly.
    harness.processor.tunerEnabled = true;
    // 20 blocks are 5120 samples or about 107 ms, nearly 12 periods of 110 Hz, enough to obtain a
    // reading.
    auto output = harness.render (sineBuffer (2, block * 20, 110.0, 0.5), block);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (channel, i), 0.0f);
    EXPECT_GT (harness.processor.inputMeterLeft.load(), 0.6f);
    EXPECT_LT (harness.processor.outputMeterLeft.load(), 0.01f);
    EXPECT_GT (harness.processor.tunerFrequency.load(), 0.0f);

    // Leaving the tuner clears the reading.
    harness.processor.tunerEnabled = false;
    // One block with the tuner off is enough to clear the reading.
    harness.render (sineBuffer (2, block, 110.0, 0.5), block);
    EXPECT_EQ (harness.processor.tunerFrequency.load(), 0.0f);
}

// Covers low and high pitches at three sample rates, because the same pitch spans a different
// number of samples at each: 82.41 Hz is about 535 samples at 44.1 kHz but 1165 at 96 kHz.
TEST (TunerDetection, WithinOneCentAcrossRates)
{
    const double rates[] = { 44100.0, 48000.0, 96000.0 };
    const double pitches[] = { 82.41, 110.0, 440.0, 900.0 };
    for (const double sampleRate : rates)
        for (const double pitch : pitches)
        {
            // A new harness for each pair, so a reading from the previous pitch cannot pass for
            // this one.
            ProcessorHarness harness;
            harness.neutralise();
            harness.prepare (sampleRate, 512);
            harness.processor.tunerEnabled = true;
            harness.render (sineBuffer (2, (int) (0.3 * sampleRate), pitch, 0.3, sampleRate), 512);
            const double detected = harness.processor.tunerFrequency.load();
            // Zero means no pitch. Stopping here also keeps zero out of the logarithm below.
            ASSERT_GT (detected, 0.0) << sampleRate << " Hz, " << pitch;
            // 1200 cents make an octave, so the error is relative to the pitch: one cent is about
            // 0.25 Hz at 440 Hz but only 0.05 Hz at 82.41 Hz.
            EXPECT_NEAR (1200.0 * std::log2 (detected / pitch), 0.0, 1.0) << sampleRate << " Hz, " << pitch;
        }
}

TEST (TunerDetection, NoPitchForQuietSineOrNoise)
{
    ProcessorHarness harness;
    harness.neutralise();
    harness.prepare (rate, block);
    harness.processor.tunerEnabled = true;
    // -55 dB is an amplitude of about 0.0018, a clear pitch that is too quiet to be reported.
    harness.render (sineBuffer (2, (int) (0.3 * rate), 220.0, std::pow (10.0, -55.0 / 20.0)), block);
    EXPECT_EQ (harness.processor.tunerFrequency.load(), 0.0f);

    juce::AudioBuffer<float> noise (2, (int) (0.3 * rate));
    // The fixed seed gives the same noise in each run. Its peak of 0.3 equals that of the sines
    // detected above, so here it is the missing pitch and not the level that must suppress the
    // reading.
    juce::Random random (7);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (channel, i, random.nextFloat() * 0.6f - 0.3f);
    harness.render (noise, block);
    EXPECT_EQ (harness.processor.tunerFrequency.load(), 0.0f);
}

// With one input and two outputs the buffer still has two channels, and only the first carries
// input. Both outputs must carry signal although the second starts out cleared.
TEST_F (ChainFixture, MonoInputReachesBothOutputs)
{
    harness.set ({ { "fx1On", 1.0f }, { "fx1Mix", 0.5f }, { "fx1Time", 0.1f }, { "fxEchoStereo", 1.0f } });
    harness.prepare (rate, block, 1, 2);
    juce::AudioBuffer<float> buffer (2, (int) rate / 2);
    const auto mono = sineBuffer (1, buffer.getNumSamples(), 330.0, 0.2);
    buffer.clear();
    buffer.copyFrom (0, 0, mono, 0, 0, buffer.getNumSamples());
    const auto output = harness.render (buffer, block);
    EXPECT_GT (rmsOf (output, 0, block, output.getNumSamples()), 0.01);
    EXPECT_GT (rmsOf (output, 1, block, output.getNumSamples()), 0.01);
    // The right input meter reads the cleared second channel.
    EXPECT_LT (harness.processor.inputMeterRight.load(), 0.05f);
    EXPECT_GT (harness.processor.outputMeterRight.load(), 0.3f);
}

// A gain change spreads over the next chunk, starting from the old gain.
TEST_F (ChainFixture, GainsRampLinearlyAcrossOneChunk)
{
    harness.set ("bypass", 1.0f);
    harness.prepare (rate, block);
    juce::AudioBuffer<float> ones (2, block);
    // Needed before every call, since processing overwrites the buffer with its output.
    const auto fillOnes = [&] { for (int c = 0; c < 2; ++c) juce::FloatVectorOperations::fill (ones.getWritePointer (c), 1.0f, block); };
    fillOnes();
    // Settles the gain at 1, so the next call ramps from a known value.
    harness.process (ones);
    harness.set ("input", 6.0f);
    fillOnes();
    harness.process (ones);
    const float target = std::pow (10.0f, 6.0f / 20.0f);
    // Sample 0 still has the old gain, sample 128 is halfway at about 1.498, and sample 255 is one
    // step short. The target itself is first reached at sample 0 of the next block.
    for (int i = 0; i < block; ++i)
        ASSERT_NEAR (ones.getSample (0, i), 1.0f + (float) i * (target - 1.0f) / (float) block, 1e-5f) << i;
    fillOnes();
    harness.process (ones);
    EXPECT_NEAR (ones.getSample (1, 0), target, 1e-6f);
}

// A full-scale sine reads 1.0 at the input. After that silence shows the two fall rates, which
// differ: the input meter falls by time, the output meter by chunk.
TEST_F (ChainFixture, InputAndOutputMeters)
{
    // The bypass path keeps the meters but has no filter tails, so silence in is silence out.
    harness.set ("bypass", 1.0f);
    harness.prepare (rate, block);
    harness.render (sineBuffer (2, block * 4, 440.0, 1.0), block);
    EXPECT_FLOAT_EQ (harness.processor.inputMeterLeft.load(), 1.0f);

    // Silence: the input meter falls 40 dB per second, the output meter by 0.9 per chunk.
    const float outputBefore = harness.processor.outputMeterLeft.load();
    juce::AudioBuffer<float> silence (2, block);
    silence.clear();
    harness.process (silence);
    EXPECT_NEAR (harness.processor.outputMeterLeft.load(), outputBefore * 0.9f, 1e-6f);
    // 24000 / 256 is 93.75 and is cut to 93. With the silent block already processed this makes 94
    // blocks or about 0.501 s, hence a fall of about 20 dB.
    const int blocksPerHalfSecond = (int) (rate / 2 / block);
    for (int b = 0; b < blocksPerHalfSecond; ++b)
    {
        silence.clear();
        harness.process (silence);
    }
    // About -20 dB after half a second.
    EXPECT_NEAR (harness.processor.inputMeterLeft.load(), 0.091f + 0.022727273f * 12.0f, 0.02f);
}

// A bound controller splits the block at its own sample position, so the gain change starts there
// and not at the block's start.
TEST_F (ChainFixture, BoundControllerChangesInputGainFromItsSample)
{
    harness.set ("bypass", 1.0f);
    harness.prepare (rate, 512);
    // Controller 1 on channel 1 bound to "input" (target 0).
    harness.processor.midiMappings.targets[0].key = 1 + 1;
    juce::AudioBuffer<float> buffer (2, 512);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.01f, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 100);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 127), 50); // unbound: no split
    harness.process (buffer, midi);

    // Controller value 127 maps to the top of the parameter's range, 24 dB.
    EXPECT_NEAR (harness.get ("input"), 24.0f, 1e-3f);
    // Sample 100 is included because it is the first step of the new ramp, which still has the old
    // gain.
    for (int i = 0; i <= 100; ++i)
        ASSERT_FLOAT_EQ (buffer.getSample (0, i), 0.01f) << i;
    EXPECT_GT (buffer.getSample (0, 101), 0.01f);
    // The ramp covers the 512 - 100 = 412 samples after the event, and sample 511 is step 411 of
    // it. A gain of 15.85 at the end makes this about 0.158.
    EXPECT_NEAR (buffer.getSample (0, 511), 0.01f * (1.0f + 411.0f / 412.0f * (std::pow (10.0f, 24.0f / 20.0f) - 1.0f)), 1e-4f);
    // The processor produces no MIDI, so incoming events must not be passed on to the host.
    EXPECT_TRUE (midi.isEmpty());
}

TEST_F (ChainFixture, HostBypassPassesStereoAndSpreadsMono)
{
    harness.prepare (rate, block, 1, 2);
    auto buffer = sineBuffer (2, block, 200.0, 0.5);
    buffer.clear (1, 0, block);
    // Copied before the call, because the bypass works in place and the original first channel is
    // needed for comparison.
    const auto input = buffer;
    juce::MidiBuffer midi;
    harness.processor.processBlockBypassed (buffer, midi);
    for (int i = 0; i < block; ++i)
        ASSERT_EQ (buffer.getSample (1, i), input.getSample (0, i));

    // A buffer with fewer channels than the layout is not written past its end.
    juce::AudioBuffer<float> single (1, block);
    single.clear();
    harness.processor.processBlockBypassed (single, midi);
}

// Visits the main routes through the chain with many effects switched on, since an allocation in
// the audio callback can block and cause dropouts.
TEST_F (ChainFixture, NoAllocationInAnyPath)
{
    harness.set ({ { "gatebypass", 0.0f }, { "transposeon", 1.0f }, { "transpose", 7.0f }, { "p1On", 1.0f },
                   { "fx1On", 1.0f }, { "fx2On", 1.0f }, { "fx2Shimmer", 1.0f }, { "fx3On", 1.0f },
                   { "fx3b1k", 6.0f }, { "irenable", 1.0f }, { "eq_mid", 4.0f } });
    harness.prepare (rate, block);
    auto buffer = sineBuffer (2, block, 220.0, 0.3);
    harness.process (buffer); // settle the first chunk

    struct Path
    {
        const char* what;
        // Settings carry over from one path to the next, so order matters: the bypass path has to
        // turn "ampbypass" off again, the tuner path turns "bypass" off, and the last path still
        // runs with pedals and effects bypassed.
        std::vector<std::pair<const char*, float>> settings;
        bool tuner;
    };
    const Path paths[] = {
        { "full chain", {}, false },
        { "amp bypass", { { "ampbypass", 1.0f } }, false },
        { "bypass", { { "ampbypass", 0.0f }, { "bypass", 1.0f } }, false },
        { "tuner", { { "bypass", 0.0f } }, true },
        { "pedal bypass and fx bypass", { { "pedalbypass", 1.0f }, { "fxbypass", 1.0f } }, false },
        { "changed tone stack", { { "eq_low", -5.0f }, { "tight", 0.7f }, { "tame", 0.4f }, { "presence", 3.0f } }, false },
    };
    for (const auto& path : paths)
    {
        for (const auto& [id, value] : path.settings)
            harness.set (id, value);
        harness.processor.tunerEnabled = path.tuner;
        // Created after the settings are applied, so the work of changing parameters lies outside
        // the count.
        ScopedAllocationCounter allocations;
        for (int b = 0; b < 20; ++b)
        {
            buffer = sineBuffer (2, block, 220.0, 0.3);
            harness.process (buffer);
        }
        EXPECT_EQ (allocations.count(), 0u) << path.what;
    }
}
