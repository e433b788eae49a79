#pragma once

namespace brekka::dsp
{
// The q of a maximally flat (Butterworth) second-order low- or high-pass, as the pedals design them.
inline constexpr float butterworthQ = 0.707f;

// The five coefficients of a second-order section, normalised by a0, with the usual cookbook designs.
// Designs are computed in float. Every setter limits its frequency to at most 0.49 of the rate.
struct BiquadCoefficients
{
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;

    // Frequencies below 10 Hz (or not a number) design at 10 Hz.
    void setPeaking (float sampleRate, float frequency, float q, float gainDb) noexcept;
    // Frequencies below 5 Hz (or not a number) design at 5 Hz.
    void setHighPass (float sampleRate, float frequency, float q) noexcept;
    // Frequencies below 10 Hz (or not a number) design at 10 Hz.
    void setLowPass (float sampleRate, float frequency, float q) noexcept;
    // Constant 0 dB peak gain.
    void setBandPass (float sampleRate, float frequency, float q) noexcept;
    // Shelves with slope S (1 is the steepest without overshoot).
    void setLowShelf (float sampleRate, float frequency, float slope, float gainDb) noexcept;
    void setHighShelf (float sampleRate, float frequency, float slope, float gainDb) noexcept;
};
} // namespace brekka::dsp
