/*
 * Builds the captures and loaders that stand in for real models in a processor under test. A
 * loader turns the file name into a factor and hands out ScalingCapture objects that multiply by
 * it. Their constructor and destructor keep process-wide counts, and the scaling loaders log each
 * requested name under a mutex. Nothing here resets the counts, so a test should compare values
 * taken before and after.
 */
#include "support/TestCaptures.h"

#include <mutex>

namespace test_captures
{
namespace
{
std::atomic<int> live { 0 }, destroyedOnAudioThread { 0 }, created { 0 };
// One flag per thread: marking one thread leaves captures destroyed on the others out of the
// audio-thread count.
thread_local bool onAudioThread = false;

std::mutex loadedNamesLock;
juce::StringArray loadedNames;

void noteLoaded (const juce::String& fileName)
{
    const std::lock_guard<std::mutex> lock (loadedNamesLock);
    loadedNames.add (fileName);
}

// Clears both outputs first, so a failed load leaves no earlier model behind. The name is logged
// before the factor is checked, so failed loads are listed too; in mono, right stays null.
bool loadWithFactor (const juce::String& fileName, float factor, std::shared_ptr<nam::DSP>& left,
                     std::shared_ptr<nam::DSP>& right, bool stereo)
{
    left.reset();
    right.reset();
    noteLoaded (fileName);
    if (factor <= 0.0f)
        return false;
    left = std::make_shared<ScalingCapture> (factor);
    if (stereo)
        right = std::make_shared<ScalingCapture> (factor);
    return true;
}

bool loadScaling (const juce::String& fileName, double, int, std::shared_ptr<nam::DSP>& left,
                  std::shared_ptr<nam::DSP>& right, bool stereo)
{
    return loadWithFactor (fileName, factorFor (fileName), left, right, stereo);
}

std::shared_ptr<nam::DSP> loadScalingInstance (const juce::String& fileName, double, int)
{
    noteLoaded (fileName);
    const float factor = factorFor (fileName);
    return factor > 0.0f ? std::make_shared<ScalingCapture> (factor) : nullptr;
}

// "bamp05.nam" scales like "amp05.nam".
float sameFactorFor (const juce::String& fileName)
{
    return factorFor (fileName.startsWith ("bamp") ? fileName.substring (1) : fileName);
}

bool loadSameFactor (const juce::String& fileName, double, int, std::shared_ptr<nam::DSP>& left,
                     std::shared_ptr<nam::DSP>& right, bool stereo)
{
    return loadWithFactor (fileName, sameFactorFor (fileName), left, right, stereo);
}

std::shared_ptr<nam::DSP> loadSameFactorInstance (const juce::String& fileName, double, int)
{
    noteLoaded (fileName);
    const float factor = sameFactorFor (fileName);
    return factor > 0.0f ? std::make_shared<ScalingCapture> (factor) : nullptr;
}

bool loadNothing (const juce::String&, double, int, std::shared_ptr<nam::DSP>& left, std::shared_ptr<nam::DSP>& right,
                  bool)
{
    left.reset();
    right.reset();
    return false;
}

std::shared_ptr<nam::DSP> loadNoInstance (const juce::String&, double, int) { return nullptr; }
} // namespace

ScalingCapture::ScalingCapture (float newFactor) : nam::DSP (48000.0), factor (newFactor)
{
    ++live;
    ++created;
    initialiseBuffers();
}

// A shared capture dies on the thread that drops its last reference, and that is the thread
// counted here.
ScalingCapture::~ScalingCapture()
{
    --live;
    if (onAudioThread)
        ++destroyedOnAudioThread;
}

void ScalingCapture::processFrames (const float* input, float* output, int numFrames)
{
    for (int i = 0; i < numFrames; ++i)
        output[i] = factor * input[i];
}

// "amp07.nam" gives 7 and "bamp07.nam" gives 17, so the banks never share a factor. "amp10.nam"
// and "amp7.nam" give 0, which the loaders treat as a failed load.
float factorFor (const juce::String& fileName)
{
    const bool bank = fileName.startsWith ("bamp");
    const auto digits = fileName.fromFirstOccurrenceOf ("amp", false, false).upToFirstOccurrenceOf (".nam", false, false);
    const int index = digits.getIntValue();
    if (digits.length() != 2 || index < 1 || index > 9 || ! fileName.endsWith (".nam"))
        return 0.0f;
    return (float) (bank ? 10 + index : index);
}

int liveCaptures() { return live.load(); }
int capturesDestroyedOnAudioThread() { return destroyedOnAudioThread.load(); }
int capturesCreated() { return created.load(); }

// A plain flag, not a counter: the end of an inner scope would also unmark the outer one, so
// scopes on a thread must not nest.
AudioThreadScope::AudioThreadScope() { onAudioThread = true; }
AudioThreadScope::~AudioThreadScope() { onAudioThread = false; }

VORTELUXAudioProcessor::CaptureLoader scalingCaptureLoader() { return { &loadScaling, &loadScalingInstance }; }
VORTELUXAudioProcessor::CaptureLoader failingCaptureLoader() { return { &loadNothing, &loadNoInstance }; }
VORTELUXAudioProcessor::CaptureLoader sameFactorCaptureLoader() { return { &loadSameFactor, &loadSameFactorInstance }; }

juce::StringArray takeLoadedFileNames()
{
    // One lock covers copy and clear, so a name logged meanwhile is kept for the next call.
    const std::lock_guard<std::mutex> lock (loadedNamesLock);
    auto names = loadedNames;
    loadedNames.clear();
    return names;
}
} // namespace test_captures
