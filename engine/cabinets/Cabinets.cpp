#include "engine/PluginProcessor.h"

#include "engine/cabinets/ImpulseResponseLevel.h"
#include "engine/models/EmbeddedResources.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

// Cabinet impulse responses: the three built-in cabinets and the user's file, each in its own
// convolution that the processor's message queue prepares in the background.

namespace
{
// The user's file is levelled so that its mean power response from 100 Hz to 5 kHz is 3.9 dB.
constexpr double userLevelTargetDb = 3.9;
constexpr double userGainMinimumDb = -24.0, userGainMaximumDb = 40.0;
constexpr double longestUserResponseSeconds = 4.0;

int cabinetChoiceFor (float value)
{
    const int choice = (int) (value + 0.5f);
    return juce::jlimit (1, 4, choice);
}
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
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples < 1)
        return false;

    const double rate = reader->sampleRate > 1.0 ? reader->sampleRate : 48000.0;
    const auto length = (int) std::min<juce::int64> (std::llround (rate * longestUserResponseSeconds), reader->lengthInSamples);

    juce::AudioBuffer<float> response (2, length);
    response.clear();
    reader->read (&response, 0, length, 0, true, reader->numChannels > 1);
    if (reader->numChannels == 1)
        response.copyFrom (1, 0, response, 0, 0, length);

    const double level = measureImpulseResponseLevel (response, rate, std::min ((int) std::lround (rate), length));
    const double gainDb = std::isnan (level) ? userGainMinimumDb
                                             : juce::jlimit (userGainMinimumDb, userGainMaximumDb, userLevelTargetDb - level);
    response.applyGain ((float) std::pow (10.0, gainDb / 20.0));

    auto convolution = std::make_shared<juce::dsp::Convolution> (*convolutionQueue);
    convolution->loadImpulseResponse (std::move (response), rate, juce::dsp::Convolution::Stereo::yes,
                                      juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
    if (currentSampleRate > 0.0 && convolutionBlockSize > 0)
        convolution->prepare ({ currentSampleRate, (juce::uint32) convolutionBlockSize, 2 });

    setCustomIrPath (file.getFullPathName());
    // The previous user cabinet may still be playing: it is freed on the message thread once the
    // audio thread has let go of it.
    retireCabinet (customCabinet.exchange (convolution));

    if (currentIrChoice == 4)
    {
        pendingCabinet.store (convolution);
        pendingCabinetReady.store (true);
    }
    return true;
}

void VORTELUXAudioProcessor::retireCabinet (std::shared_ptr<juce::dsp::Convolution> cabinet)
{
    if (cabinet == nullptr)
        return;
    {
        const juce::ScopedLock lock (retireLock);
        retiredCabinets.push_back (std::move (cabinet));
    }
    startRetireTimer();
}

void VORTELUXAudioProcessor::selectCabinet (float value)
{
    const int choice = cabinetChoiceFor (value);
    if (choice == currentIrChoice)
        return;

    auto cabinet = choice == 4 ? customCabinet.load() : builtInCabinets[(size_t) choice - 1];
    if (cabinet != nullptr)
    {
        pendingCabinet.store (cabinet);
        pendingCabinetReady.exchange (true);
    }
    else
    {
        pendingCabinet.store (nullptr);
        pendingCabinetReady.store (false);
    }
    currentIrChoice = choice;
}

void VORTELUXAudioProcessor::prepareCabinets (double sampleRate, int pieceSize, float value)
{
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

    const int choice = cabinetChoiceFor (value);
    activeCabinet.store (choice == 4 ? customCabinet.load() : builtInCabinets[(size_t) choice - 1]);
    currentIrChoice = choice;
}


void VORTELUXAudioProcessor::clearRetiredCabinets()
{
    // Only while no block is processed (preparation and release).
    const juce::ScopedLock lock (retireLock);
    retiredCabinets.clear();
}
