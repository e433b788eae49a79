/*
 * Runs the signal through the active peaking bands in series, multiplies by one compensation gain
 * and crossfades with the input. setBand stores a gain, computes the same coefficients for both
 * channels and then has updateLevelCompensation measure the whole curve from those of channel 0.
 * That measurement uses weightAngles, which depend on the sample rate alone and are therefore
 * computed only at construction and in prepare. process just applies the results, so irEnabled
 * takes effect at the next compensation update.
 */
#include "dsp/fx/FxContour.h"

#include "dsp/primitives/DspMath.h"
#include "dsp/primitives/LoudnessWeighting.h"

#include <algorithm>
#include <cmath>

namespace brekka::dsp
{
namespace
{
constexpr double twoPiTimesLowestWeightHz = 188.49555921538757; // 2π·30 Hz
// Undo a little over half of the weighted level change: gain = mean^-0.265 (-0.53 times its dB).
constexpr double compensationExponent = -0.265;
constexpr float activeThresholdDb = 0.05f;
} // namespace

FxContour::FxContour() noexcept
{
    computeWeightAngles();
}

void FxContour::computeWeightAngles() noexcept
{
    const double rate = std::max (sampleRate, 1.0);
    for (int i = 0; i < weightCount; ++i)
    {
        // The points are spaced evenly in pitch: index 0 is 30 Hz and an index of 95 would be 30
        // Hz times frequencySpan. The rate is held to at least 1 to keep the division finite.
        const double w =
            twoPiTimesLowestWeightHz * std::pow (loudnessweighting::frequencySpan, i / 95.0) / rate;
        weightAngles[(size_t)i] = {std::cos (w), std::sin (w), std::cos (2.0 * w), std::sin (2.0 * w)};
    }
}

// Returns every band to flat, so the gains must be set again through setBand afterwards.
void FxContour::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    computeWeightAngles();
    for (auto& channel : bands)
        for (int b = 0; b < bandCount; ++b)
            channel[(size_t)b].setPeaking ((float)sampleRate, bandFrequencyHz[b], bandQ, 0.0f);
    fadeCoefficient = onOffFade8Ms.coefficientAt ((float)sampleRate);
    bandGainDb = {};
    bandActive = {};
    compensationGain = 1.0f;
    reset();
}

void FxContour::reset() noexcept
{
    for (auto& channel : bands)
        for (auto& band : channel)
            band.reset();
    fade = 0.0f;
}

void FxContour::setBand (int band, float gainDb) noexcept
{
    if (band < 0 || band >= bandCount)
        return;
    // A gain that is not a number counts as flat.
    const float gain = std::isnan (gainDb) ? 0.0f : std::clamp (gainDb, -maxGainDb, maxGainDb);
    bandGainDb[(size_t)band] = gain;
    // Bands within ±0.05 dB are skipped both in process and in the level estimate, so the two
    // describe the same curve.
    bandActive[(size_t)band] = std::abs (gain) > activeThresholdDb;
    for (auto& channel : bands)
        channel[(size_t)band].setPeaking ((float)sampleRate, bandFrequencyHz[band], bandQ, gain);
    updateLevelCompensation();
}

void FxContour::updateLevelCompensation() noexcept
{
    const auto& weights = irEnabled ? loudnessweighting::withCabinet : loudnessweighting::withoutCabinet;
    double weightedPower = 0.0, weightSum = 0.0;
    for (int i = 0; i < weightCount; ++i)
    {
        const auto& angle = weightAngles[(size_t)i];
        double power = 1.0;
        for (int b = 0; b < bandCount; ++b)
        {
            if (!bandActive[(size_t)b])
                continue;
            const auto& c = bands[0][(size_t)b];
            const double b0 = c.b0, b1 = c.b1, b2 = c.b2, a1 = c.a1, a2 = c.a2;
            // Numerator and denominator of the biquad's response on the unit circle. Their squared
            // magnitudes give the band's power gain, and since the bands run in series the gains
            // multiply. The imaginary parts have their signs flipped, which squaring removes.
            const double numeratorRe = b0 + b1 * angle.cos1 + b2 * angle.cos2;
            const double numeratorIm = b1 * angle.sin1 + b2 * angle.sin2;
            const double denominatorRe = 1.0 + a1 * angle.cos1 + a2 * angle.cos2;
            const double denominatorIm = a1 * angle.sin1 + a2 * angle.sin2;
            const double denominator = denominatorRe * denominatorRe + denominatorIm * denominatorIm;
            if (denominator > 1e-20)
                power *= (numeratorRe * numeratorRe + numeratorIm * numeratorIm) / denominator;
        }
        weightedPower += weights[i] * power;
        weightSum += weights[i];
    }
    const double mean = weightedPower / weightSum;
    // A curve that raises the weighted power by 6 dB has a mean of 3.98 and gets a gain of about
    // 0.693, or -3.2 dB. Without a usable mean the gain stays 1.
    compensationGain = mean > 1e-20 ? (float)std::pow (mean, compensationExponent) : 1.0f;
}

bool FxContour::anyBandActive() const noexcept
{
    return std::any_of (bandActive.begin(), bandActive.end(), [] (bool active) { return active; });
}

void FxContour::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (isFadedOut (on, fade))
        return;
    const int ch = std::min (buffer.getNumChannels(), 2);
    const int n = buffer.getNumSamples();
    if (n < 1 || ch < 1)
        return;
    const float target = on ? 1.0f : 0.0f;

    // A flat curve leaves the signal untouched (bit-exact); only the fade moves.
    if (!anyBandActive())
    {
        // The fade still has to advance here, or switching off with a flat curve would never reach
        // the faded-out state.
        for (int i = 0; i < n; ++i)
            smoothTowards (fade, target, fadeCoefficient);
        return;
    }

    float* channels[2]{buffer.getWritePointer (0), ch == 2 ? buffer.getWritePointer (1) : nullptr};
    for (int i = 0; i < n; ++i)
    {
        smoothTowards (fade, target, fadeCoefficient);
        for (int c = 0; c < ch; ++c)
        {
            const float input = channels[c][i];
            float y = input;
            auto& channelBands = bands[(size_t)c];
            for (int b = 0; b < bandCount; ++b)
                if (bandActive[(size_t)b])
                    y = channelBands[(size_t)b].process (y);
            y *= compensationGain;
            // The compensation is part of y, so it fades in and out together with the bands.
            channels[c][i] = (1.0f - fade) * input + fade * y;
        }
    }
}
} // namespace brekka::dsp
