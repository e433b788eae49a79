/*
 * Measures chunk peaks and turns them into 0..1 meter positions held in atomics. The input path
 * keeps a level in dB between calls, lets it fall with elapsed time and then maps it to the scale;
 * the output path maps the peak first and smooths the position itself. Updates read the previous
 * value and write the next in separate steps, so they need one writer at a time.
 */
#include "engine/Meters.h"
#include "engine/PluginProcessor.h"

#include <cmath>

float peakLevel (const float* samples, int n)
{
    if (samples == nullptr || n < 1)
        return 0.0f;
    float peak = 0.0f;
    // The argument order matters: std::max keeps its first argument when the second is not a
    // number, so such a sample is skipped instead of spoiling the peak.
    for (int i = 0; i < n; ++i)
        peak = std::max (peak, std::abs (samples[i]));
    return peak < 1.0f ? peak : 1.0f;
}

// A rise is taken at once, a fall is limited by the block's duration. With 480 samples at 48 kHz,
// 0.01 s, the level drops at most 0.4 dB, whatever the host's block size adds up to. Levels up to
// 1e-6 count as -120 dB, which keeps the logarithm finite.
float meterBallistics (float previousDb, float level, float blockSeconds)
{
    constexpr float fallDbPerSecond = 40.0f;
    const float target = level > 1e-6f ? 20.0f * std::log10 (std::min (level, 1.0f)) : -120.0f;
    if (target >= previousDb)
        return target;
    return std::max (previousDb - fallDbPerSecond * blockSeconds, target);
}

float inputMeterPosition (float db)
{
    // Two segments: -32..-12 dB over the lower half of the scale, -12..0 dB over the upper.
    const float m = db > -12.0f ? 6.0f + (db + 12.0f) * 5.0f * 0.0840336159f : 1.0f + (db + 32.0f) * 5.0f * 0.05f;
    // m runs over 11 units: -12 dB gives 6.001 / 11, about 0.546, while 0 dB gives about 11.04 and
    // is limited to full scale.
    return juce::jlimit (0.0f, 1.0f, (m + 0.001f) / 11.0f);
}

// A level of 0.1 is -20 dB and lands at 16 / 36, about 0.44. The negated test also sends a value
// that is not a number to 0.
float outputMeterPosition (float level)
{
    if (! (level > 1e-12f))
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, (20.0f * std::log10 (std::min (level, 1.0f)) + 36.0f) * 0.027777778f);
}

float smoothMeter (float current, float target)
{
    // The step is per call, not per second: towards 1 from 0 it gives 0.45, then 0.6975; towards 0
    // from 1 it gives 0.9, then 0.81.
    return current + (target - current) * (target > current ? 0.45f : 0.1f);
}

namespace
{
float channelPeak (const juce::AudioBuffer<float>& chunk, int channel)
{
    // A missing channel reads as silence, so the right meter of a mono chunk falls to zero.
    return channel < chunk.getNumChannels() ? peakLevel (chunk.getReadPointer (channel), chunk.getNumSamples()) : 0.0f;
}
} // namespace

void VORTELUXAudioProcessor::updateInputMeters (float peakLeft, float peakRight, int numSamples)
{
    // The lower bound of 1 avoids a division by zero while no sample rate is set.
    const auto blockSeconds = (float) (numSamples / std::max (currentSampleRate, 1.0));
    inputLevelDbLeft = meterBallistics (inputLevelDbLeft, peakLeft, blockSeconds);
    inputLevelDbRight = meterBallistics (inputLevelDbRight, peakRight, blockSeconds);
    inputMeterLeft.store (inputMeterPosition (inputLevelDbLeft), std::memory_order_relaxed);
    inputMeterRight.store (inputMeterPosition (inputLevelDbRight), std::memory_order_relaxed);
}

void VORTELUXAudioProcessor::updateInputMeters (const juce::AudioBuffer<float>& chunk)
{
    updateInputMeters (channelPeak (chunk, 0), channelPeak (chunk, 1), chunk.getNumSamples());
}

void VORTELUXAudioProcessor::updateOutputMeters (const juce::AudioBuffer<float>& chunk)
{
    const auto smooth = [] (std::atomic<float>& meter, float peak)
    {
        meter.store (smoothMeter (meter.load (std::memory_order_relaxed), outputMeterPosition (peak)),
                     std::memory_order_relaxed);
    };
    smooth (outputMeterLeft, channelPeak (chunk, 0));
    smooth (outputMeterRight, channelPeak (chunk, 1));
}

void VORTELUXAudioProcessor::decayOutputMeters()
{
    // The factor 0.9 equals one smoothMeter step towards 0, so the meters sink at the same rate
    // per call as under silence.
    for (auto* meter : { &outputMeterLeft, &outputMeterRight })
        meter->store (meter->load (std::memory_order_relaxed) * 0.9f, std::memory_order_relaxed);
}

void VORTELUXAudioProcessor::clearMeters()
{
    for (auto* meter : { &inputMeterLeft, &inputMeterRight, &outputMeterLeft, &outputMeterRight })
        meter->store (0.0f, std::memory_order_relaxed);
}
