#pragma once

#include "dsp/primitives/EnvelopeCoefficients.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace brekka::dsp
{
// Noise gate around the pedal board: its detector listens to the board's input, its gain silences the
// board's output while that input stays quiet. Open and lower close thresholds (hysteresis), a 50 ms
// hold, a fast peak detector, 1.5 ms opening and 110 ms closing.
//
// Per block the engine writes openThreshold, closeThreshold and active, then calls computeGain on the
// board's input, runs the board, and calls applyGain on its output with the same length.
class PedalBoardGate
{
public:
    void prepare (double newSampleRate, int maxBlockSize);
    void reset();
    // Fills the gains of the block from the board's input (its first two channels). A block longer
    // than prepared, or one before preparation, computes nothing.
    void computeGain (const juce::AudioBuffer<float>& buffer, int numSamples);
    // Multiplies every channel by the gains; a block longer than the gains leaves the audio untouched.
    void applyGain (juce::AudioBuffer<float>& buffer, int numSamples);

private:
    float sampleRate = 48000.0f;
    EnvelopeCoefficients envelope;
    float envelopeLevel = 0.0f;
    std::vector<float> gainBuffer;
    float gain = 1.0f;
    float targetState = 1.0f;

public:
    // Linear thresholds and the active flag, written by the engine every block.
    float openThreshold = 0.0f;
    float closeThreshold = 0.0f;

private:
    float openCoefficient = 0.0f;
    float closeCoefficient = 0.0f;
    int holdCounter = 0;
    int holdSamples = 0;

public:
    bool active = false;
};
} // namespace brekka::dsp
