#include "dsp/pedals/PedalBase.h"

#include "dsp/primitives/ChannelPair.h"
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

// The wet samples after their DC blocker: times the gain, through the limiter, and mixed with the
// pre samples when the mix is in use, with a gain and a mix per sample. The samples do not depend on
// one another, so four go through at a time, with the scalar code's operations in its order: the
// limiter's two square roots and division then share the divider four ways.
// With steadyLevels, gains[0] and mixes[0] hold for every sample.
template <bool steadyLevels>
void limitAndMix (float* wet, const float* pre, const float* gains, const float* mixes, int count,
                  bool mixInUse) noexcept
{
    int i = 0;
#if VORTELUX_TARGETS_SSE2
    const __m128 low = _mm_set1_ps (-limiterInputLimit), high = _mm_set1_ps (limiterInputLimit);
    const __m128 one = _mm_set1_ps (1.0f);
    for (; i + 4 <= count; i += 4)
    {
        // max and min return their second operand for a NaN, which std::clamp passes on too.
        const __m128 gain = steadyLevels ? _mm_set1_ps (gains[0]) : _mm_loadu_ps (gains + i);
        const __m128 z = _mm_mul_ps (_mm_loadu_ps (wet + i), gain);
        const __m128 zc = _mm_min_ps (high, _mm_max_ps (low, z));
        const __m128 z2 = _mm_mul_ps (zc, zc);
        __m128 w = _mm_div_ps (zc, _mm_sqrt_ps (_mm_sqrt_ps (_mm_add_ps (one, _mm_mul_ps (z2, z2)))));
        if (mixInUse)
        {
            const __m128 m = steadyLevels ? _mm_set1_ps (mixes[0]) : _mm_loadu_ps (mixes + i);
            w = _mm_add_ps (_mm_mul_ps (m, w), _mm_mul_ps (_mm_sub_ps (one, m), _mm_loadu_ps (pre + i)));
        }
        _mm_storeu_ps (wet + i, w);
    }
#endif
    for (; i < count; ++i)
    {
        const int level = steadyLevels ? 0 : i;
        const float w = softLimit (wet[i] * gains[level]);
        wet[i] = mixInUse ? mixes[level] * w + (1.0f - mixes[level]) * pre[i] : w;
    }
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
    dcBlocker.prepare (oversampledRate());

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
    const auto pairLength = (size_t) (2 * maxBlockSize * oversamplingFactor);
    pairBuffer.assign (pairLength, 0.0f);
    prePairs.assign (pairLength, 0.0f);
}

void PedalBase::interleave (const float* left, const float* right, float* pairs, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        pairs[2 * i] = left[i];
        pairs[2 * i + 1] = right[i];
    }
}

void PedalBase::deinterleave (const float* pairs, float* left, float* right, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        left[i] = pairs[2 * i];
    if (right != nullptr)
        for (int i = 0; i < numSamples; ++i)
            right[i] = pairs[2 * i + 1];
}

void PedalBase::reset()
{
    ++resetCount;
    for (auto& section : inputHighPass)
        section.reset();
    dcBlocker.reset();
    if (oversampler != nullptr)
        oversampler->reset();
    smoothedMix = 1.0f;
    smoothedGain = 1.0f;
    fade = 0.0f;
    std::fill (prePairs.begin(), prePairs.end(), 0.0f);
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
    float* const left = oversampled.getChannelPointer (0);
    float* const right = ch == 2 ? oversampled.getChannelPointer (1) : nullptr;

    float* pairs = pairBuffer.data();
    interleave (left, right != nullptr ? right : left, pairs, m);
    const bool mixInUse = mix != 1.0f || smoothedMix != 1.0f;
    if (mixInUse)
        std::copy (pairs, pairs + 2 * m, prePairs.begin());

    processOversampled (pairs, m);
    finishWet (pairs, m, mixInUse);
    deinterleave (pairs, left, right, m);
    oversampler->processSamplesDown (hostBlock);

    if (fading)
        applyFade (channels, ch, n, target);
}

void PedalBase::finishWet (float* pairs, int numSamples, bool mixInUse) noexcept
{
    const float* pre = prePairs.data();
    DcBlockerPair blocker = dcBlocker;
    float gainNow = smoothedGain, mixNow = smoothedMix;
    const bool settled = gainNow == outputGain && mixNow == mix;

    if (settled)
    {
        // The DC blockers pair by pair, then the rest at the steady gain and mix.
        for (int i = 0; i < numSamples; ++i)
            blocker.process (FloatPair::load (pairs + 2 * i)).store (pairs + 2 * i);
        limitAndMix<true> (pairs, pre, &gainNow, &mixNow, 2 * numSamples, mixInUse);
    }
    else
    {
        // The recursive parts pair by pair (the smoothing, the DC blockers), then the rest a chunk at
        // a time, with each gain and mix written for both samples of its pair.
        constexpr int chunkSize = 64;
        float gains[2 * chunkSize], mixes[2 * chunkSize];
        for (int start = 0; start < numSamples; start += chunkSize)
        {
            const int n = std::min (chunkSize, numSamples - start);
            float* chunk = pairs + 2 * start;
            for (int i = 0; i < n; ++i)
            {
                smoothTowards (gainNow, outputGain, gainCoefficient);
                smoothTowards (mixNow, mix, mixCoefficient);
                gains[2 * i] = gains[2 * i + 1] = gainNow;
                mixes[2 * i] = mixes[2 * i + 1] = mixNow;
                blocker.process (FloatPair::load (chunk + 2 * i)).store (chunk + 2 * i);
            }
            limitAndMix<false> (chunk, pre + 2 * start, gains, mixes, 2 * n, mixInUse);
        }
    }

    smoothedGain = gainNow;
    smoothedMix = mixNow;
    dcBlocker = blocker;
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
