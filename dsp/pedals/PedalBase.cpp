#include "dsp/pedals/PedalBase.h"

#include "dsp/primitives/DspMath.h"

#include <algorithm>
#include <cmath>

namespace brekka::dsp
{
namespace
{
constexpr float inputHighPassHz = 15.0f;
// The soft limiter's output for larger inputs rounds to ±1 anyway; the limit keeps z⁴ finite.
constexpr float limiterInputLimit = 1e4f;

// z / (1 + z⁴)^(1/4): unity for small signals, always below 1 in magnitude.
inline float softLimit (float z) noexcept
{
    const float zc = std::clamp (z, -limiterInputLimit, limiterInputLimit);
    const float z2 = zc * zc;
    return zc / std::sqrt (std::sqrt (1.0f + z2 * z2));
}
} // namespace

PedalBase::~PedalBase() = default;

void PedalBase::prepareBase (double newSampleRate, int newMaxBlockSize, int order)
{
    sampleRate = newSampleRate;
    maxBlockSize = std::max (1, newMaxBlockSize);
    oversamplingFactor = 1 << order;

    const float hostRate = (float)sampleRate;
    for (auto& section : inputHighPass)
    {
        section.setHighPass (hostRate, std::min (inputHighPassHz, 0.49f * hostRate), butterworthQ);
        section.reset();
    }
    for (auto& blocker : dcBlocker)
        blocker.prepare (oversampledRate());

    oversampler = std::make_unique<juce::dsp::Oversampling<float>> (
        (size_t)maxChannels, (size_t)order, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true,
        false);
    oversampler->initProcessing ((size_t)maxBlockSize);
    oversampler->reset();

    // 15 ms at the oversampled rate for mix and gain, 8 ms at the host rate for the bypass fade.
    mixCoefficient = gainCoefficient = smoothing15Ms.coefficientAt (oversampledRate());
    fadeCoefficient = onOffFade8Ms.coefficientAt (hostRate);

    if (dryBuffer.getNumChannels() != maxChannels || dryBuffer.getNumSamples() != maxBlockSize)
        dryBuffer.setSize (maxChannels, maxBlockSize);
    const int preLength = maxBlockSize * oversamplingFactor + 8;
    if (preBuffer.getNumChannels() != maxChannels || preBuffer.getNumSamples() != preLength)
        preBuffer.setSize (maxChannels, preLength);
}

void PedalBase::reset()
{
    ++resetCount;
    for (auto& section : inputHighPass)
        section.reset();
    for (auto& blocker : dcBlocker)
        blocker.reset();
    if (oversampler != nullptr)
        oversampler->reset();
    smoothedMix = 1.0f;
    smoothedGain = 1.0f;
    fade = 0.0f;
    preBuffer.clear();
    smoothersStartAtTargets = true;
}

void PedalBase::setMixAndGain (float newMix, float newOutputGain) noexcept
{
    mix = newMix;
    outputGain = newOutputGain;
    if (smoothersStartAtTargets)
    {
        smoothedMix = mix;
        smoothedGain = outputGain;
        smoothersStartAtTargets = false;
    }
}

void PedalBase::process (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    const int ch = std::min (buffer.getNumChannels(), maxChannels);
    if (n < 1 || ch < 1)
        return;
    // The work buffers hold maxBlockSize samples; anything longer, or unprepared, passes untouched.
    if (oversampler == nullptr || n > maxBlockSize)
        return;

    const float target = on ? 1.0f : 0.0f;
    if (isFadedOut (on, fade))
        return;
    const bool fading = !(on && fade == 1.0f);

    float* const* channels = buffer.getArrayOfWritePointers();
    if (fading)
        for (int c = 0; c < ch; ++c)
            juce::FloatVectorOperations::copy (dryBuffer.getWritePointer (c), channels[c], n);

    for (int c = 0; c < ch; ++c)
    {
        // A local copy keeps the state in registers: the sample stores cannot alias it.
        Biquad highPass = inputHighPass[c];
        float* samples = channels[c];
        for (int i = 0; i < n; ++i)
            samples[i] = highPass.process (samples[i]);
        inputHighPass[c] = highPass;
    }

    juce::dsp::AudioBlock<float> hostBlock (channels, (size_t)ch, (size_t)n);
    auto oversampled = oversampler->processSamplesUp (hostBlock);
    const int m = (int)oversampled.getNumSamples();

    const bool mixInUse = mix != 1.0f || smoothedMix != 1.0f;
    if (mixInUse)
        for (int c = 0; c < ch; ++c)
            juce::FloatVectorOperations::copy (preBuffer.getWritePointer (c),
                                               oversampled.getChannelPointer ((size_t)c), m);

    processOversampled (oversampled, m, ch);
    finishWet (oversampled, m, ch, mixInUse);
    oversampler->processSamplesDown (hostBlock);

    if (fading)
        applyFade (channels, ch, n, target);
}

void PedalBase::finishWet (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels,
                           bool mixInUse) noexcept
{
    float* wet[maxChannels]{};
    const float* pre[maxChannels]{};
    DcBlocker blocker[maxChannels];
    for (int c = 0; c < numChannels; ++c)
    {
        wet[c] = block.getChannelPointer ((size_t)c);
        pre[c] = preBuffer.getReadPointer (c);
        blocker[c] = dcBlocker[c];
    }
    float gainNow = smoothedGain, mixNow = smoothedMix;

    if (gainNow == outputGain && mixNow == mix)
    {
        // Settled: constant gain and mix.
        for (int i = 0; i < numSamples; ++i)
            for (int c = 0; c < numChannels; ++c)
            {
                const float w = softLimit (blocker[c].process (wet[c][i]) * gainNow);
                wet[c][i] = mixInUse ? mixNow * w + (1.0f - mixNow) * pre[c][i] : w;
            }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            smoothTowards (gainNow, outputGain, gainCoefficient);
            smoothTowards (mixNow, mix, mixCoefficient);
            for (int c = 0; c < numChannels; ++c)
            {
                const float w = softLimit (blocker[c].process (wet[c][i]) * gainNow);
                wet[c][i] = mixInUse ? mixNow * w + (1.0f - mixNow) * pre[c][i] : w;
            }
        }
    }

    smoothedGain = gainNow;
    smoothedMix = mixNow;
    for (int c = 0; c < numChannels; ++c)
        dcBlocker[c] = blocker[c];
}

void PedalBase::applyFade (float* const* channels, int numChannels, int numSamples, float target) noexcept
{
    const float* dry[maxChannels]{};
    for (int c = 0; c < numChannels; ++c)
        dry[c] = dryBuffer.getReadPointer (c);
    float fadeNow = fade;
    for (int i = 0; i < numSamples; ++i)
    {
        smoothTowards (fadeNow, target, fadeCoefficient);
        for (int c = 0; c < numChannels; ++c)
            channels[c][i] = (1.0f - fadeNow) * dry[c][i] + fadeNow * channels[c][i];
    }
    fade = fadeNow;
}
} // namespace brekka::dsp
