#pragma once

#include "dsp/primitives/Biquad.h"
#include "dsp/primitives/DcBlocker.h"
#include "dsp/primitives/TanhAdaa.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace brekka::dsp
{
// Two-line digital delay of up to six seconds: tone filters, soft saturation and a DC blocker in the
// feedback path, and a ping-pong pattern in stereo. The echoes are added to the dry signal, which
// always passes at unity.
//
// The engine writes the public targets (bpm ... on) and calls setTone once per chunk; process smooths
// them per sample. While fully off nothing advances, so the lines keep their contents.
class FxEcho
{
public:
    // Allocates the lines; the block size is not needed.
    void prepare (double newSampleRate, int maxBlockSize);
    // Clears the lines and filters; the read position jumps to the target delay.
    void reset() noexcept;
    // Tone 0..1: feedback high-pass 100..250 Hz, low-pass 1450..17400 Hz.
    void setTone (float tone) noexcept;
    // In place on the first two channels.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    double sampleRate = 48000.0;
    double bpm = 120.0;
    int lineLength = 288000;
    std::array<std::vector<float>, 2> lines;
    std::array<int, 2> writeIndex{};
    std::array<Biquad, 2> feedbackHighPass;
    std::array<Biquad, 2> feedbackLowPass;
    std::array<TanhAdaa, 2> saturator;
    std::array<DcBlocker, 2> dcBlocker;
    // The delay is smoothed in double: the read position keeps its fraction over the whole line.
    double delayCoefficient = 0.0;
    double smoothedDelay = 0.0;
    float mixCoefficient = 0.0f;
    float smoothedMix = 0.0f;
    float feedbackCoefficient = 0.0f;
    float smoothedFeedback = 0.0f;
    float fadeCoefficient = 0.0f;
    float fade = 0.0f;
    float pingPongCoefficient = 0.0f;
    float smoothedPingPong = 0.0f;
    float lastTone = -1.0f;
    float pingPongTarget = 0.0f;
    bool pingPongInitialised = false;
    bool stereo = false;
    bool pingPong = true;
    bool sync = false;
    // Target delay in samples; one that is not a number counts as the shortest delay.
    double delaySamples = 12000.0;
    float feedback = 0.0f;
    float mix = 0.0f;
    bool on = false;

private:
    double limitedDelay (double samples) const noexcept;
};
} // namespace brekka::dsp
