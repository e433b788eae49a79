#pragma once

#include "dsp/pitch/ShimmerPitchShifter.h"
#include "dsp/primitives/Biquad.h"
#include "dsp/primitives/DcBlocker.h"
#include "dsp/primitives/OnePoleLowPass.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace brekka::dsp
{
// Stereo chamber reverb fed by the mono sum of its input: a 100 Hz high-pass, a pre-delay, four
// series allpass diffusers and an eight-line feedback delay network (Householder mixing, per-line
// decay gains and high-frequency damping, two slowly modulated lines). Fixed output taps form left
// and right, which pass a tone low-pass, a fixed 3.2 kHz one-pole, DC blockers, the wet gain and a
// width control; the reverb is added to the dry signal. The shimmer option feeds the reverb,
// band-limited and shifted up an octave, back into its own input after about 0.2 s.
//
// The engine writes the public targets and calls setType, updateDecay and setTone once per chunk;
// process smooths per sample. While fully off nothing advances.
class FxChamber
{
public:
    static constexpr int lineCount = 8;
    static constexpr int diffuserCount = 4;
    static constexpr int typeCount = 4; // Room, Plate, Hall, Spring

    // Allocates every buffer and the shimmer voice; always starts as Plate.
    void prepare (double newSampleRate, int newMaxBlockSize);
    void reset() noexcept;
    // Installs a room type (0..3): line and diffuser delays, decay scale, damping and pre-delay.
    void setType (int newType) noexcept;
    // Recomputes the per-line decay gains and damping from decaySeconds, the type and the shimmer.
    void updateDecay() noexcept;
    // Tone 0..1: output low-pass 1..10 kHz.
    void setTone (float tone) noexcept;
    // Clears the shimmer return path; the shifted signal then returns about 0.2 s after it is made.
    void resetShimmer() noexcept;
    // In place on the first two channels.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    double sampleRate = 48000.0;
    int maxBlockSize = 512;
    std::array<std::vector<float>, lineCount> lines;
    std::array<int, lineCount> lineLength{};
    std::array<int, lineCount> lineWriteIndex{};
    std::array<int, lineCount> lineDelay{};
    std::array<float, lineCount> lineGain{};
    std::array<float, lineCount> lineDamping{};
    std::array<float, lineCount> lineDampingState{};
    std::array<std::vector<float>, diffuserCount> diffusers;
    std::array<int, diffuserCount> diffuserLength{};
    std::array<int, diffuserCount> diffuserWriteIndex{};
    std::array<int, diffuserCount> diffuserDelay{};
    std::vector<float> preDelayBuffer;
    int preDelayWriteIndex = 0;
    Biquad inputHighPass;
    std::array<Biquad, 2> toneLowPass;
    Biquad shimmerHighPass;
    Biquad shimmerLowPass;
    std::array<OnePoleLowPass, 2> outputLowPass;
    std::array<DcBlocker, 2> dcBlocker;
    ShimmerPitchShifter shimmerShifter;
    float shimmerLevel = 0.18f;
    float shimmerDelaySeconds = 0.2f;
    std::vector<float> shimmerScratch;
    std::vector<float> shimmerRing;
    int shimmerRingLength = 0;
    int shimmerReadIndex = 0;
    int shimmerWriteIndex = 0;
    int shimmerFill = 0;
    // Modulation phases in radians, 0..2π. Each modulated line has its own continuous phase, so
    // neither delay jumps when a phase wraps.
    double lfoPhase = 0.0;
    double line5LfoPhase = 1.0;
    bool shimmerActive = false;
    float blendCoefficient = 0.0f;
    float smoothedBlend = 0.0f;
    float widthCoefficient = 0.0f;
    float smoothedWidth = 0.0f;
    float shimmerCoefficient = 0.0f;
    float smoothedShimmer = 0.0f;
    float fadeCoefficient = 0.0f;
    float fade = 0.0f;
    float widthTarget = 0.0f;
    float shimmerTarget = 0.0f;
    float blendTarget = 0.0f;
    bool widthInitialised = false;
    float decaySeconds = 2.0f;
    float decayScale = 0.85f;
    float sizeScale = 0.75f;
    float preDelayMs = 0.5f;
    float hfDampingSeconds = 12.0f;
    float wetGain = 0.353f;
    float lastTone = -1.0f;
    int type = 1;
    bool on = false;

private:
    void processSubBlock (float* left, float* right, int length, int preDelay) noexcept;
    void sendShimmer (int length) noexcept;
};
} // namespace brekka::dsp
