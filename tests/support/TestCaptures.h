#pragma once

#include "engine/PluginProcessor.h"
#include "platform/nam/Dsp.h"

#include <atomic>
#include <memory>

// Stand-in amplifier captures for engine tests: capture k of bank 0 ("ampNN.nam") multiplies its
// input by k, capture k of bank 1 ("bampNN.nam") by 10 + k, so the output tells which captures
// played and with what weights. Live instances are counted, and a capture destroyed while a test
// marks its thread as the audio thread is counted too.
namespace test_captures
{
class ScalingCapture : public nam::DSP
{
public:
    explicit ScalingCapture (float factor);
    ~ScalingCapture() override;

    float factor;

protected:
    void processFrames (const float* input, float* output, int numFrames) override;
    void resizeBuffers (int) override {}
    void clearState() override {}
};

// The scaling factor a capture file name stands for (0 for a name that is no capture).
float factorFor (const juce::String& fileName);

int liveCaptures();
int capturesDestroyedOnAudioThread();
int capturesCreated();

// Marks the calling thread as the audio thread while it lives.
struct AudioThreadScope
{
    AudioThreadScope();
    ~AudioThreadScope();
};

// The processor's capture loader backed by scaling captures.
VORTELUXAudioProcessor::CaptureLoader scalingCaptureLoader();

// A loader for which every capture fails to load.
VORTELUXAudioProcessor::CaptureLoader failingCaptureLoader();

// Scaling captures whose factor is the capture index in both banks, so that a bank change leaves
// the level the captures give unchanged.
VORTELUXAudioProcessor::CaptureLoader sameFactorCaptureLoader();

// The file names the scaling loaders were asked for since the last call, oldest first (one entry
// per load, also when it builds a left and a right model).
juce::StringArray takeLoadedFileNames();
} // namespace test_captures
