#include "dsp/fx/FxContour.h"

#include "dsp/primitives/DspMath.h"

#include <algorithm>
#include <cmath>

namespace brekka::dsp
{
namespace
{
// Spectral weights at 30·(16000/30)^(i/95) Hz, 30 Hz to 16 kHz: row 0 for a signal without a
// cabinet impulse response, row 1 for one through it.
constexpr double loudnessWeights[2][FxContour::weightCount] = {
    {0.012,  0.0134, 0.0148, 0.019,  0.0252, 0.0335, 0.0445, 0.0699, 0.103,  0.1304, 0.1926, 0.2846,
     0.3922, 0.5653, 0.8374, 1.1039, 1.4439, 1.7524, 2.0337, 2.2262, 2.2902, 2.2871, 2.1597, 2.0401,
     1.8695, 1.6996, 1.5803, 1.4909, 1.3758, 1.3497, 1.32,   1.2794, 1.2147, 1.1098, 0.9612, 0.8583,
     0.7626, 0.6738, 0.628,  0.5906, 0.546,  0.5303, 0.5225, 0.5186, 0.5252, 0.5378, 0.5379, 0.5484,
     0.5652, 0.6083, 0.6513, 0.6974, 0.7717, 0.8567, 0.9374, 1.0758, 1.2118, 1.3434, 1.4721, 1.6135,
     1.7026, 1.8372, 1.9339, 2.0193, 2.0725, 2.1114, 2.0946, 2.1077, 2.0923, 2.0786, 2.0662, 2.0652,
     2.0312, 1.989,  1.92,   1.8072, 1.6657, 1.4827, 1.2762, 1.0621, 0.8598, 0.6732, 0.5162, 0.3913,
     0.2942, 0.2215, 0.1687, 0.1302, 0.1011, 0.0791, 0.0614, 0.047,  0.035,  0.0296, 0.0317, 0.0338},
    {0.0001, 0.0002, 0.0002, 0.0003, 0.0005, 0.0009, 0.0016, 0.0039, 0.009,  0.0135, 0.028,  0.0579,
     0.1042, 0.1983, 0.4061, 0.6384, 1.0314, 1.4572, 1.9472, 2.4303, 2.8314, 3.1783, 3.2667, 3.3574,
     3.272,  3.1555, 3.0206, 2.8809, 2.6704, 2.5549, 2.404,  2.2152, 1.9937, 1.724,  1.4346, 1.2604,
     1.127,  1.0184, 0.9721, 0.9158, 0.8057, 0.7079, 0.5949, 0.5101, 0.4561, 0.4291, 0.4169, 0.423,
     0.4235, 0.4389, 0.4564, 0.4559, 0.4853, 0.5274, 0.5714, 0.6557, 0.7616, 0.8882, 1.0258, 1.1727,
     1.2622, 1.3884, 1.4783, 1.5588, 1.645,  1.702,  1.6832, 1.7181, 1.7436, 1.7782, 1.8478, 1.92,
     1.9012, 1.8548, 1.7303, 1.5047, 1.2365, 0.8902, 0.5461, 0.2688, 0.1027, 0.0349, 0.0187, 0.0199,
     0.0213, 0.0227, 0.0243, 0.026,  0.0277, 0.0296, 0.0316, 0.0338, 0.0361, 0.0386, 0.0412, 0.044},
};

constexpr double twoPiTimesLowestWeightHz = 188.49555921538757; // 2π·30 Hz
constexpr double weightFrequencySpan = 533.3333333333334;       // 16000 / 30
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
        const double w = twoPiTimesLowestWeightHz * std::pow (weightFrequencySpan, i / 95.0) / rate;
        weightAngles[(size_t)i] = {std::cos (w), std::sin (w), std::cos (2.0 * w), std::sin (2.0 * w)};
    }
}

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
    bandActive[(size_t)band] = std::abs (gain) > activeThresholdDb;
    for (auto& channel : bands)
        channel[(size_t)band].setPeaking ((float)sampleRate, bandFrequencyHz[band], bandQ, gain);
    updateLevelCompensation();
}

void FxContour::updateLevelCompensation() noexcept
{
    const auto& weights = loudnessWeights[irEnabled ? 1 : 0];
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
            channels[c][i] = (1.0f - fade) * input + fade * y;
        }
    }
}
} // namespace brekka::dsp
