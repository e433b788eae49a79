#include "engine/PluginProcessor.h"

#include "engine/LevelCompensation.h"
#include "engine/models/NamModelLoading.h"

#include <cmath>

// The amplifier-capture window on the message thread: building windows from the embedded
// captures (sharing the models the last window already had), publishing them to the audio thread
// and freeing the replaced ones once the audio thread has moved past them.

namespace
{
int limitCentre (int centre) { return juce::jlimit (1, 9, centre); }

// The capture nearest the "Gain" position.
int getAmpWindowCentre (float ampProfile) { return limitCentre ((int) std::floor (limitGainPosition (ampProfile) + 0.5f)); }

// The three neighbouring captures around a centre, kept inside 1..9.
std::array<int, 3> getAmpWindowCaptures (int centre)
{
    const int first = juce::jlimit (1, 7, limitCentre (centre) - 1);
    return { first, first + 1, first + 2 };
}

juce::String getCaptureFileName (bool bank, int index)
{
    return juce::String::formatted (bank ? "bamp%02d.nam" : "amp%02d.nam", index);
}
} // namespace

std::shared_ptr<VORTELUXAudioProcessor::AmpModelWindow>
    VORTELUXAudioProcessor::loadAmpModelWindow (int centre, bool bank, bool stereo,
                                                const std::shared_ptr<AmpModelWindow>& current)
{
    auto window = std::make_shared<AmpModelWindow>();
    window->centre = limitCentre (centre);
    window->bank = bank;
    const auto indices = getAmpWindowCaptures (window->centre);

    for (size_t position = 0; position < 3; ++position)
    {
        auto& capture = window->captures[position];
        capture.index = indices[position];

        if (current != nullptr && current->bank == bank)
            for (const auto& previous : current->captures)
                if (previous.index == capture.index)
                {
                    capture.left = previous.left;
                    capture.right = previous.right;
                }

        const auto fileName = getCaptureFileName (bank, capture.index);
        if (capture.left == nullptr)
        {
            captureLoader.load (fileName, currentSampleRate, maxBlockSize, capture.left, capture.right, stereo);
            if (capture.left != nullptr)
                capture.left->prewarm();
            if (capture.right != nullptr)
                capture.right->prewarm();
        }
        else if (stereo && capture.right == nullptr)
        {
            capture.right = captureLoader.loadInstance (fileName, currentSampleRate, maxBlockSize);
            if (capture.right != nullptr)
                capture.right->prewarm();
        }

        if (capture.left == nullptr || (stereo && capture.right == nullptr))
        {
            juce::Logger::writeToLog ("VORTELUX amp window load failed for " + fileName);
            return {};
        }
    }
    return window;
}

void VORTELUXAudioProcessor::publishAmpModelWindow (std::shared_ptr<AmpModelWindow> window)
{
    if (window == nullptr)
        return;

    window->generation = windowGenerationCounter.fetch_add (1) + 1;
    const auto generation = window->generation;
    auto old = std::exchange (publishedAmpWindow, std::move (window));
    pendingAmpWindow.store (publishedAmpWindow.get(), std::memory_order_release);
    if (old == nullptr)
        return;

    // The replaced window may still be in use on the audio thread: it is freed once the audio
    // thread has adopted the window that replaced it (or a later one).
    {
        const juce::ScopedLock lock (retireLock);
        retiredAmpWindows.push_back ({ generation, std::move (old) });
    }
    startRetireTimer();
}

void VORTELUXAudioProcessor::startRetireTimer()
{
    // The timers belong to the message thread; another thread leaves the start to the request poll.
    if (! isMessageThread())
    {
        retireTimerWanted = true;
        return;
    }
    // Restarting a running timer would push its next tick back, so that publications coming
    // faster than the interval would keep every retired window alive.
    if (! isTimerRunning())
        startTimer (retireIntervalMs);
}

void VORTELUXAudioProcessor::releaseRetiredModelWindows()
{
    const auto adopted = adoptedWindowGeneration.load (std::memory_order_acquire);
    {
        const juce::ScopedLock lock (retireLock);
        retiredAmpWindows.erase (std::remove_if (retiredAmpWindows.begin(), retiredAmpWindows.end(),
                                                 [adopted] (const RetiredAmpWindow& entry)
                                                 { return entry.stamp != 0 && entry.stamp <= adopted; }),
                                 retiredAmpWindows.end());
    }
}

void VORTELUXAudioProcessor::timerCallback()
{
    messageThreadId = juce::Thread::getCurrentThreadId();
    releaseRetiredModelWindows();
    releaseRetiredCabinets();
    const juce::ScopedLock lock (retireLock);
    if (retiredAmpWindows.empty() && retiredCabinets.empty())
        stopTimer();
}

void VORTELUXAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Reached on any thread, the audio thread included (automation, a MIDI binding): only atomics.
    if (parameterID == "ampProfile")
    {
        const int centre = getAmpWindowCentre (newValue);
        if (lastAmpWindowCentre.exchange (centre) == centre)
            return;
        ampReloadRequested = true;
    }
    else if (parameterID == "ampBank")
        ampReloadRequested = true;
    else if (parameterID == "irChoice")
        irReloadRequested = true;
    else if (parameterID == "stereo")
        stereoReloadRequested = true;
    else
        return;

    requestMessageThreadWork();
}

bool VORTELUXAudioProcessor::isMessageThread() const noexcept
{
    return juce::Thread::getCurrentThreadId() == messageThreadId.load (std::memory_order_relaxed);
}

void VORTELUXAudioProcessor::requestMessageThreadWork()
{
    // Posting a message takes a lock and may allocate, so only the message thread posts; a request
    // raised on any other thread waits for the poll, at most one interval.
    if (isMessageThread())
        triggerAsyncUpdate();
}

bool VORTELUXAudioProcessor::hasPendingRequests() const noexcept
{
    return ampReloadRequested.load() || irReloadRequested.load() || stereoReloadRequested.load()
           || stereoModelsRequested.load();
}

void VORTELUXAudioProcessor::pollRequests()
{
    messageThreadId = juce::Thread::getCurrentThreadId();
    if (hasPendingRequests())
        handleAsyncUpdate();
    if (retireTimerWanted.exchange (false))
        startRetireTimer();
}

namespace
{
bool lacksRightModels (const VORTELUXAudioProcessor::AmpModelWindow& window)
{
    return std::any_of (window.captures.begin(), window.captures.end(),
                        [] (const auto& capture) { return capture.right == nullptr; });
}
} // namespace

void VORTELUXAudioProcessor::handleAsyncUpdate()
{
    messageThreadId = juce::Thread::getCurrentThreadId();
    // While a host prepares or restores on its own thread the requests stay raised, and the poll
    // takes them up once it has finished: the message thread does not wait for it.
    const juce::ScopedTryLock lock (messageWorkLock);
    if (! lock.isLocked())
        return;

    if (ampReloadRequested.exchange (false))
    {
        const bool bank = ampBankParam != nullptr && ampBankParam->load() > 0.5f;
        const int centre = getAmpWindowCentre (ampProfileParam != nullptr ? ampProfileParam->load() : 1.0f);
        requestedAmpBank = bank;

        const auto pending = publishedAmpWindow;
        const bool stereo = isStereoLayout();
        if (pending == nullptr || pending->bank != bank || pending->centre != centre
            || (stereo && lacksRightModels (*pending)))
            publishAmpModelWindow (loadAmpModelWindow (centre, bank, stereo, pending));
    }

    if (irReloadRequested.exchange (false))
        selectCabinet (irChoiceParam != nullptr ? irChoiceParam->load() : 1.0f);

    if (stereoReloadRequested.exchange (false) && stereoParam != nullptr && stereoParam->load() > 0.5f)
        ensureStereoModels();

    if (stereoModelsRequested.exchange (false))
        ensureStereoModels();
}

void VORTELUXAudioProcessor::setAmpBank (bool bank)
{
    requestedAmpBank = bank;
    ampReloadRequested = true;
    requestMessageThreadWork();
}

void VORTELUXAudioProcessor::ensureStereoModels()
{
    const juce::ScopedLock lock (messageWorkLock);
    if (! isStereoLayout())
        return;
    const auto pending = publishedAmpWindow;
    if (pending != nullptr && lacksRightModels (*pending))
        publishAmpModelWindow (loadAmpModelWindow (pending->centre, pending->bank, true, pending));
}

void VORTELUXAudioProcessor::resetAmpModelWindows()
{
    // The timer stops itself once the list is empty when this runs on another thread.
    if (isMessageThread())
        stopTimer();
    pendingAmpWindow.store (nullptr, std::memory_order_release);
    publishedAmpWindow.reset();
    activeAmpWindow = nullptr;
    stagedAmpWindow = nullptr;
    const juce::ScopedLock lock (retireLock);
    retiredAmpWindows.clear();
}

void VORTELUXAudioProcessor::loadInitialAmpModelWindow (float ampProfile)
{
    const int centre = getAmpWindowCentre (ampProfile);
    lastAmpWindowCentre = centre;
    resetAmpModelWindows();
    windowGenerationCounter = 0;
    adoptedWindowGeneration.store (0, std::memory_order_release);

    auto window = loadAmpModelWindow (centre, requestedAmpBank, isStereoLayout(), {});
    if (window == nullptr)
        return;
    window->generation = windowGenerationCounter.fetch_add (1) + 1;
    publishedAmpWindow = std::move (window);
    pendingAmpWindow.store (publishedAmpWindow.get(), std::memory_order_release);
    activeAmpWindow = publishedAmpWindow.get();
    assignModelRunners (*activeAmpWindow);
    const auto weights = computeBlendWeights (*activeAmpWindow, ampProfile);
    std::copy (weights.begin(), weights.end(), blendWeights);
}
