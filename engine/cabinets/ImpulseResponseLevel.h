#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Mean power response, in dB, of the first count samples of an impulse response over 24
// frequencies from 100 Hz to 5 kHz (log spaced, those below half the rate), averaged over the
// channels; -120 dB for a silent response.
double measureImpulseResponseLevel (const juce::AudioBuffer<float>& impulseResponse, double sampleRate, int count);
