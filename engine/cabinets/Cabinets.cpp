#include "engine/PluginProcessor.h"

#include "engine/cabinets/CabinetChoice.h"
#include "engine/cabinets/ImpulseResponseFile.h"
#include "engine/cabinets/ImpulseResponseLevel.h"
#include "engine/models/EmbeddedResources.h"

#include <cmath>

// Cabinet impulse responses: the three built-in cabinets and the user's file, each in its own
// convolution that the processor's message queue prepares in the background.

namespace
{
// The user's file is levelled so that its mean power response from 100 Hz to 5 kHz is 3.9 dB.
constexpr double userLevelTargetDb = 3.9;
constexpr double userGainMinimumDb = -24.0, userGainMaximumDb = 40.0;
} // namespace

std::shared_ptr<juce::dsp::Convolution> VORTELUXAudioProcessor::loadBuiltInImpulseResponse (const juce::String& fileName)
{
    auto stream = openEmbeddedResource (fileName);
    auto* memory = dynamic_cast<juce::MemoryInputStream*> (stream.get());
    if (memory == nullptr)
        return {};

    auto convolution = std::make_shared<juce::dsp::Convolution> (*convolutionQueue);
    convolution->loadImpulseResponse (memory->getData(), memory->getDataSize(), juce::dsp::Convolution::Stereo::yes,
                                      juce::dsp::Convolution::Trim::no, 0, juce::dsp::Convolution::Normalise::no);
    return convolution;
}

bool VORTELUXAudioProcessor::loadCustomImpulseResponse (const juce::File& file)
{
    // Read and levelled outside the lock: a file can be slow to read.
    auto contents = impulse_response_file::read (file);
    if (contents.failure.isNotEmpty())
    {
        juce::Logger::writeToLog ("VORTELUX impulse response refused for " + file.getFullPathName() + ": "
                                  + contents.failure);
        return false;
    }

    auto& response = contents.samples;
    const double rate = contents.sampleRate;
    const int length = response.getNumSamples();
    const double level = measureImpulseResponseLevel (response, rate, std::min ((int) std::lround (rate), length));
    const double gainDb = std::isnan (level) ? userGainMinimumDb
                                             : juce::jlimit (userGainMinimumDb, userGainMaximumDb, userLevelTargetDb - level);
    response.applyGain ((float) std::pow (10.0, gainDb / 20.0));

    const juce::ScopedLock lock (messageWorkLock);
    auto convolution = std::make_shared<juce::dsp::Convolution> (*convolutionQueue);
    convolution->loadImpulseResponse (std::move (response), rate, juce::dsp::Convolution::Stereo::yes,
                                      juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
    if (currentSampleRate > 0.0 && convolutionBlockSize > 0)
        convolution->prepare ({ currentSampleRate, (juce::uint32) convolutionBlockSize, 2 });

    setCustomIrPath (file.getFullPathName());
    // The previous user cabinet lives on in the selection that still plays it, if any.
    customCabinet.store (convolution);

    if (currentIrChoice == 4)
        handOverCabinet (makeCabinetSelection (4));
    return true;
}

std::shared_ptr<VORTELUXAudioProcessor::CabinetSelection> VORTELUXAudioProcessor::makeCabinetSelection (int choice)
{
    auto selection = std::make_shared<CabinetSelection>();
    selection->convolution = choice == 4 ? customCabinet.load() : builtInCabinets[(size_t) choice - 1];
    // A choice without a cabinet (the user's position before any file) plays none, and is levelled
    // as none, whether it is reached while playing or in preparation.
    selection->index = selection->convolution != nullptr ? choice : 0;
    selection->serial = ++cabinetSerialCounter;
    return selection;
}

void VORTELUXAudioProcessor::handOverCabinet (std::shared_ptr<CabinetSelection> selection)
{
    auto previous = std::exchange (latestCabinet, std::move (selection));
    // A selection the audio thread did not take is not in use there and goes at once; one it took
    // waits until it has taken a later one.
    const auto* untaken = pendingCabinet.exchange (latestCabinet.get(), std::memory_order_acq_rel);
    if (previous == nullptr || previous.get() == untaken)
        return;
    {
        const juce::ScopedLock lock (retireLock);
        retiredCabinets.push_back (std::move (previous));
    }
    startRetireTimer();
}

void VORTELUXAudioProcessor::releaseRetiredCabinets()
{
    const auto adopted = adoptedCabinetSerial.load (std::memory_order_acquire);
    const juce::ScopedLock lock (retireLock);
    retiredCabinets.erase (std::remove_if (retiredCabinets.begin(), retiredCabinets.end(),
                                           [adopted] (const std::shared_ptr<CabinetSelection>& selection)
                                           { return selection->serial < adopted; }),
                           retiredCabinets.end());
}

void VORTELUXAudioProcessor::selectCabinet (float value)
{
    const juce::ScopedLock lock (messageWorkLock);
    const int choice = cabinetChoiceFor (value);
    if (choice == currentIrChoice)
        return;

    handOverCabinet (makeCabinetSelection (choice));
    currentIrChoice = choice;
}

void VORTELUXAudioProcessor::prepareCabinets (double sampleRate, int pieceSize, float value)
{
    const juce::ScopedLock lock (messageWorkLock);
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) pieceSize, 2 };
    for (int n = 1; n <= 3; ++n)
    {
        auto cabinet = loadBuiltInImpulseResponse (juce::String::formatted ("CAB%d.wav", n));
        if (cabinet != nullptr)
            cabinet->prepare (spec);
        builtInCabinets[(size_t) n - 1] = std::move (cabinet);
    }

    if (auto custom = customCabinet.load())
        custom->prepare (spec);
    else if (const auto path = getCustomIrPath(); juce::File::isAbsolutePath (path))
        loadCustomImpulseResponse (juce::File (path));

    // The chain takes the cabinet of the choice at once; what was handed over before goes.
    const int choice = cabinetChoiceFor (value);
    clearCabinetSelections();
    latestCabinet = makeCabinetSelection (choice);
    activeCabinet = latestCabinet.get();
    adoptedCabinetSerial.store (latestCabinet->serial, std::memory_order_release);
    currentIrChoice = choice;
}

void VORTELUXAudioProcessor::clearCabinetSelections()
{
    // Only while no block is processed (preparation and release).
    pendingCabinet.store (nullptr, std::memory_order_release);
    activeCabinet = nullptr;
    latestCabinet.reset();
    const juce::ScopedLock lock (retireLock);
    retiredCabinets.clear();
}
