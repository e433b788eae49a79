/*
 * Computes second-order filter coefficients in float from a frequency, a Q or shelf slope, and a
 * gain in dB. Each setter limits the frequency, turns it into the sine and cosine of its angle per
 * sample, and derives a bandwidth term from the sine. All five results are divided by a0, because
 * the filter step has no coefficient for the current output.
 */
#include "dsp/primitives/BiquadCoefficients.h"

#include <algorithm>
#include <cmath>

namespace brekka::dsp
{
namespace
{
constexpr float twoPi = 6.2831855f;
constexpr float smallestQ = 0.05f;
// Keeps the angle below pi, half the sample rate: at 48000 Hz the highest frequency is 23520 Hz.
constexpr float highestFrequencyShare = 0.49f;

// A frequency below the lower limit, or one that is not a number, takes the lower limit.
float limitFrequency (float frequency, float lowestHz, float sampleRate) noexcept
{
    return frequency >= lowestHz ? std::min (frequency, highestFrequencyShare * sampleRate) : lowestHz;
}

// For the band-pass and the shelves, which set no lower limit.
float limitFrequencyFromAbove (float frequency, float sampleRate) noexcept
{
    return std::min (frequency, highestFrequencyShare * sampleRate);
}

struct Angle
{
    float sine, cosine;
};

Angle angleOf (float frequency, float sampleRate) noexcept
{
    const float w = twoPi * frequency / sampleRate;
    return {std::sin (w), std::cos (w)};
}

float alphaOf (float sine, float q) noexcept
{
    // A Q of 0 counts as 0.05, so the result is at most 10 times the sine.
    return sine * (0.5f / std::max (q, smallestQ));
}

float shelfAmplitude (float gainDb) noexcept
{
    // Dividing by 40 instead of 20 gives the square root of the linear gain: 12 dB gives about 2,
    // and the shelf reaches its square, about 4.
    return std::pow (10.0f, gainDb / 40.0f);
}

// 2·sqrt(A)·alpha of a shelf with slope S.
float shelfK (float amplitude, float slope, float sine) noexcept
{
    // Slope 1 makes this term 0 and leaves sqrt(2·A)·sine; slopes between 0 and 1 keep the root's
    // argument positive.
    const float slopeTerm = 1.0f / slope - 1.0f;
    return std::sqrt ((slopeTerm / amplitude + slopeTerm * amplitude + 2.0f) * amplitude) * sine;
}
} // namespace

void BiquadCoefficients::setPeaking (float sampleRate, float frequency, float q, float gainDb) noexcept
{
    const auto [sine, c] = angleOf (limitFrequency (frequency, 10.0f, sampleRate), sampleRate);
    const float alpha = alphaOf (sine, q);
    // At 0 dB this is 1, numerator and denominator become equal and the section passes its input
    // unchanged.
    const float amplitude = std::pow (10.0f, gainDb * 0.025f);
    const float a0 = 1.0f + alpha / amplitude;
    b0 = (1.0f + alpha * amplitude) / a0;
    b1 = -2.0f * c / a0;
    b2 = (1.0f - alpha * amplitude) / a0;
    a1 = b1;
    a2 = (1.0f - alpha / amplitude) / a0;
}

void BiquadCoefficients::setHighPass (float sampleRate, float frequency, float q) noexcept
{
    const auto [sine, c] = angleOf (limitFrequency (frequency, 5.0f, sampleRate), sampleRate);
    const float alpha = alphaOf (sine, q);
    const float a0 = 1.0f + alpha;
    // b0 + b1 + b2 is 0, so a constant input settles to 0.
    b0 = 0.5f * (1.0f + c) / a0;
    b1 = -(1.0f + c) / a0;
    b2 = b0;
    a1 = -2.0f * c / a0;
    a2 = (1.0f - alpha) / a0;
}

void BiquadCoefficients::setLowPass (float sampleRate, float frequency, float q) noexcept
{
    const auto [sine, c] = angleOf (limitFrequency (frequency, 10.0f, sampleRate), sampleRate);
    const float alpha = alphaOf (sine, q);
    const float a0 = 1.0f + alpha;
    // The b sum equals 1 + a1 + a2, which gives a gain of 1 at 0 Hz.
    b0 = 0.5f * (1.0f - c) / a0;
    b1 = (1.0f - c) / a0;
    b2 = b0;
    a1 = -2.0f * c / a0;
    a2 = (1.0f - alpha) / a0;
}

void BiquadCoefficients::setBandPass (float sampleRate, float frequency, float q) noexcept
{
    const auto [sine, c] = angleOf (limitFrequencyFromAbove (frequency, sampleRate), sampleRate);
    const float alpha = alphaOf (sine, q);
    const float a0 = 1.0f + alpha;
    // With alpha in the numerator the gain at the centre is 1 for every Q.
    b0 = alpha / a0;
    b1 = 0.0f;
    b2 = -alpha / a0;
    a1 = -2.0f * c / a0;
    a2 = (1.0f - alpha) / a0;
}

void BiquadCoefficients::setLowShelf (float sampleRate, float frequency, float slope, float gainDb) noexcept
{
    const auto [sine, c] = angleOf (limitFrequencyFromAbove (frequency, sampleRate), sampleRate);
    const float A = shelfAmplitude (gainDb);
    const float k = shelfK (A, slope, sine);
    // The gain is A² at 0 Hz and 1 at half the sample rate.
    const float a0 = (A + 1.0f) + (A - 1.0f) * c + k;
    b0 = A * ((A + 1.0f) - (A - 1.0f) * c + k) / a0;
    b1 = 2.0f * A * ((A - 1.0f) - (A + 1.0f) * c) / a0;
    b2 = A * ((A + 1.0f) - (A - 1.0f) * c - k) / a0;
    a1 = -2.0f * ((A - 1.0f) + (A + 1.0f) * c) / a0;
    a2 = ((A + 1.0f) + (A - 1.0f) * c - k) / a0;
}

void BiquadCoefficients::setHighShelf (float sampleRate, float frequency, float slope, float gainDb) noexcept
{
    const auto [sine, c] = angleOf (limitFrequencyFromAbove (frequency, sampleRate), sampleRate);
    const float A = shelfAmplitude (gainDb);
    const float k = shelfK (A, slope, sine);
    // Mirrors the low shelf by flipping the sign of the cosine terms: gain 1 at 0 Hz, A² at half
    // the sample rate.
    const float a0 = (A + 1.0f) - (A - 1.0f) * c + k;
    b0 = A * ((A + 1.0f) + (A - 1.0f) * c + k) / a0;
    b1 = -2.0f * A * ((A - 1.0f) + (A + 1.0f) * c) / a0;
    b2 = A * ((A + 1.0f) + (A - 1.0f) * c - k) / a0;
    a1 = 2.0f * ((A - 1.0f) - (A + 1.0f) * c) / a0;
    a2 = ((A + 1.0f) - (A - 1.0f) * c - k) / a0;
}
} // namespace brekka::dsp
