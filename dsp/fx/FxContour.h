#pragma once

#include "dsp/primitives/Biquad.h"
#include "dsp/primitives/LoudnessWeighting.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace brekka::dsp
{
// Ten-band graphic equaliser of octave-spaced peaking filters (31.25 Hz to 16 kHz, ±12 dB) with an
// automatic level compensation: whenever a band changes, the loudness change of the whole curve is
// estimated under a fixed spectral weighting (one for a signal through a cabinet impulse response,
// one without) and about half of it, in decibels, is undone.
//
// The engine writes on and irEnabled and calls setBand and updateLevelCompensation once per chunk.
class FxContour
{
public:
    static constexpr int bandCount = 10;
    static constexpr int weightCount = loudnessweighting::pointCount;
    static constexpr float bandFrequencyHz[bandCount] = {31.25f,  62.5f,   125.0f,  250.0f,  500.0f,
                                                         1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f};
    static constexpr float bandQ = 1.4f;
    static constexpr float maxGainDb = 12.0f;

    FxContour() noexcept;

    // Flat bands at the new rate, no compensation.
    void prepare (double newSampleRate);
    // Clears the band states and the fade.
    void reset() noexcept;
    // Sets one band (gain limited to ±12 dB, 0 when not a number) and updates the compensation.
    void setBand (int band, float gainDb) noexcept;
    // Recomputes compensationGain from the active bands and the weighting chosen by irEnabled.
    void updateLevelCompensation() noexcept;
    // In place on the first two channels.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    double sampleRate = 48000.0;
    std::array<std::array<Biquad, bandCount>, 2> bands;
    std::array<float, bandCount> bandGainDb{};
    std::array<bool, bandCount> bandActive{};
    float compensationGain = 1.0f;
    float fadeCoefficient = 0.0f;
    float fade = 0.0f;
    bool irEnabled = true;
    bool on = false;

private:
    // cos ω, sin ω, cos 2ω, sin 2ω at the weighting frequencies, for the current rate.
    struct WeightAngle
    {
        double cos1, sin1, cos2, sin2;
    };
    std::array<WeightAngle, weightCount> weightAngles{};

    void computeWeightAngles() noexcept;
    bool anyBandActive() const noexcept;
};
} // namespace brekka::dsp
