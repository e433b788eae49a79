#include "engine/PluginProcessor.h"

#include "engine/models/NamModelLoading.h"

#include <cmath>

// The amplifier-capture window on the message thread: building windows from the embedded
// captures (sharing the models the last window already had), publishing them to the audio thread
// and freeing the replaced ones once the audio thread has moved past them.

int getAmpWindowCentre (float ampProfile)
{
    const float v = ampProfile >= 1.0f ? (ampProfile < 9.0f ? ampProfile : 9.0f) : 1.0f;
    return juce::jlimit (1, 9, (int) std::floor (v + 0.5f));
}

std::array<int, 3> getAmpWindowCaptures (int centre)
{
    const int first = juce::jlimit (1, 7, juce::jlimit (1, 9, centre) - 1);
    return { first, first + 1, first + 2 };
}

juce::String getCaptureFileName (bool bank, int index)
{
    return juce::String::formatted (bank ? "bamp%02d.nam" : "amp%02d.nam", index);
}

std::shared_ptr<VORTELUXAudioProcessor::AmpModelWindow>
    VORTELUXAudioProcessor::loadAmpModelWindow (int centre, bool bank, bool stereo,
                                                const std::shared_ptr<AmpModelWindow>& current)
{
    auto window = std::make_shared<AmpModelWindow>();
    window->centre = juce::jlimit (1, 9, centre);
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
    auto old = pendingAmpWindow.exchange (std::move (window));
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
    // Restarting a running timer would push its next tick back, so that publications coming
    // faster than the interval would keep every retired window alive.
    if (! isTimerRunning())
        startTimer (retireIntervalMs);
}

void VORTELUXAudioProcessor::releaseRetiredModelWindows()
{
    const auto adopted = adoptedWindowGeneration.load (std::memory_order_acquire);
    const juce::ScopedLock lock (retireLock);
    retiredAmpWindows.erase (std::remove_if (retiredAmpWindows.begin(), retiredAmpWindows.end(),
                                             [adopted] (const RetiredAmpWindow& entry)
                                             { return entry.stamp != 0 && entry.stamp <= adopted; }),
                             retiredAmpWindows.end());

    // A cabinet the message thread let go is freed once nothing else holds it.
    const auto active = activeCabinet.load();
    const auto pending = pendingCabinet.load();
    retiredCabinets.erase (std::remove_if (retiredCabinets.begin(), retiredCabinets.end(),
                                           [&] (const std::shared_ptr<juce::dsp::Convolution>& cabinet)
                                           {
                                               return cabinet != active && cabinet != pending
                                                      && cabinet.use_count() == 1;
                                           }),
                           retiredCabinets.end());
}

void VORTELUXAudioProcessor::timerCallback()
{
    releaseRetiredModelWindows();
    const juce::ScopedLock lock (retireLock);
    if (retiredAmpWindows.empty() && retiredCabinets.empty())
        stopTimer();
}

void VORTELUXAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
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

    triggerAsyncUpdate();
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
    if (ampReloadRequested.exchange (false))
    {
        const bool bank = ampBankParam != nullptr && ampBankParam->load() > 0.5f;
        const int centre = getAmpWindowCentre (ampProfileParam != nullptr ? ampProfileParam->load() : 1.0f);
        requestedAmpBank = bank;

        auto pending = pendingAmpWindow.load();
        const bool stereo = isStereoLayout();
        if (pending == nullptr || pending->bank != bank || pending->centre != centre
            || (stereo && lacksRightModels (*pending)))
            publishAmpModelWindow (loadAmpModelWindow (centre, bank, stereo, pending));
    }

    if (irReloadRequested.exchange (false))
        selectCabinet (irChoiceParam != nullptr ? irChoiceParam->load() : 1.0f);

    if (stereoReloadRequested.exchange (false) && stereoParam != nullptr && stereoParam->load() > 0.5f)
        ensureStereoModels();
}

void VORTELUXAudioProcessor::setAmpBank (bool bank)
{
    requestedAmpBank = bank;
    ampReloadRequested = true;
    triggerAsyncUpdate();
}

void VORTELUXAudioProcessor::ensureStereoModels()
{
    if (! isStereoLayout())
        return;
    auto pending = pendingAmpWindow.load();
    if (pending != nullptr && lacksRightModels (*pending))
        publishAmpModelWindow (loadAmpModelWindow (pending->centre, pending->bank, true, pending));
}

void VORTELUXAudioProcessor::resetAmpModelWindows()
{
    stopTimer();
    pendingAmpWindow.store (nullptr);
    activeAmpWindow.reset();
    stagedAmpWindow.reset();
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
    pendingAmpWindow.store (window);
    activeAmpWindow = window;
    assignModelRunners (*window);
    const auto weights = computeBlendWeights (*window, ampProfile);
    std::copy (weights.begin(), weights.end(), blendWeights);
}
