/*
 * Derives one gain per sample from the level of the board's input and later multiplies the board's
 * output by it. computeGain follows the level, turns it into an open or closed target and glides
 * the gain towards that; gainBuffer carries the result to applyGain, so the two calls belong to
 * the same block, in that order. Level, gain, target and hold persist between blocks, and reset
 * returns them to an open gate.
 */
#include "dsp/board/PedalBoardGate.h"

#include "dsp/primitives/DspMath.h"

#include <algorithm>
#include <cmath>

namespace brekka::dsp
{
namespace
{
constexpr float detectorAttackMs = 0.8f, detectorReleaseMs = 40.0f;
constexpr float openSeconds = 0.0015f, closeSeconds = 0.11f, holdSeconds = 0.05f;
constexpr float open = 1.0f, closed = 0.0f;
} // namespace

void PedalBoardGate::prepare (double newSampleRate, int maxBlockSize)
{
    sampleRate = (float)newSampleRate;
    envelope.sampleRate = sampleRate;
    envelope.setTimes (detectorAttackMs, detectorReleaseMs);
    // One-pole coefficients, slower the closer they are to 1: at 48 kHz, 1.5 ms is 72 samples and
    // gives about 0.986, while 110 ms is 5280 samples and gives about 0.9998.
    openCoefficient = std::exp (-1.0f / (openSeconds * sampleRate));
    closeCoefficient = std::exp (-1.0f / (closeSeconds * sampleRate));
    holdSamples = (int)(holdSeconds * sampleRate);
    // The gains are allocated here only; the block methods check their length against this size
    // instead of growing it.
    gainBuffer.assign ((size_t)std::max (maxBlockSize, 1), 1.0f);
    reset();
}

void PedalBoardGate::reset()
{
    envelopeLevel = 0.0f;
    gain = 1.0f;
    targetState = open;
    holdCounter = 0;
}

void PedalBoardGate::computeGain (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    if (numSamples < 0 || numSamples > (int)gainBuffer.size() || numSamples > buffer.getNumSamples())
        return;

    if (!active)
    {
        // Inactive: the gain glides open and the hold is cleared; the detector keeps its level.
        for (int i = 0; i < numSamples; ++i)
        {
            smoothTowards (gain, open, openCoefficient);
            gainBuffer[(size_t)i] = gain;
        }
        targetState = open;
        holdCounter = 0;
        return;
    }

    const int channels = std::min (buffer.getNumChannels(), 2);
    const float* left = channels > 0 ? buffer.getReadPointer (0) : nullptr;
    const float* right = channels > 1 ? buffer.getReadPointer (1) : nullptr;
    for (int i = 0; i < numSamples; ++i)
    {
        float x = left != nullptr ? std::abs (left[i]) : 0.0f;
        // The louder side drives one gain shared by all channels, so the stereo balance holds
        // while the gate moves.
        if (right != nullptr)
            x = std::max (x, std::abs (right[i]));
        envelopeLevel = envelope.follow (envelopeLevel, x);

        // Between the two thresholds, with the hold used up, neither branch runs and the target
        // stays as it was.
        if (envelopeLevel > openThreshold)
        {
            targetState = open;
            holdCounter = holdSamples;
        }
        else if (envelopeLevel < closeThreshold || holdCounter > 0)
        {
            // The hold counts down once the level no longer exceeds openThreshold, even above
            // closeThreshold; closing needs the counter at 0 and a level below closeThreshold.
            if (holdCounter > 0)
                --holdCounter;
            else
                targetState = closed;
        }

        // The direction picks the speed: a target above the current gain uses the fast opening,
        // anything else the slow closing.
        smoothTowards (gain, targetState, targetState > gain ? openCoefficient : closeCoefficient);
        gainBuffer[(size_t)i] = gain;
    }
}

void PedalBoardGate::applyGain (juce::AudioBuffer<float>& buffer, int numSamples)
{
    if (numSamples < 0 || numSamples > (int)gainBuffer.size() || numSamples > buffer.getNumSamples())
        return;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (c), gainBuffer.data(), numSamples);
}
} // namespace brekka::dsp
