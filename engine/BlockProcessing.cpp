#include "engine/PluginProcessor.h"

// Host blocks are cut into chunks at every MIDI event that a learn or a binding wants, so that its
// parameter change takes effect at that sample, and into pieces no longer than the prepared block.

bool VORTELUXAudioProcessor::isBindingCandidate (int key) const
{
    if (midiMappings.learnTarget.load() >= 0)
        return true;
    for (int target = 0; target < midiMappings.targetCount; ++target)
        if ((midiMappings.targets[(size_t) target].key.load() & ~MidiMappings::toggleFlag) == key)
            return true;
    return false;
}

void VORTELUXAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const int numSamples = buffer.getNumSamples();
    int position = 0;

    const auto renderUntil = [&] (int endSample)
    {
        while (position < endSample)
        {
            const int length = std::min (endSample - position, std::max (1, maxBlockSize));
            const int channels = std::min (2, buffer.getNumChannels());
            juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), channels, position, length);
            processChain (chunk);
            position += length;
        }
    };

    for (const auto event : midiMessages)
    {
        if (event.numBytes > 3)
            continue;
        const juce::MidiMessage message (event.data, event.numBytes, event.samplePosition);
        const int key = MidiMappings::getBindingKey (message);
        if (key == 0 || ! isBindingCandidate (key))
            continue;

        renderUntil (std::max (position, std::min (event.samplePosition, numSamples)));
        midiMappings.handleMidiMessage (message);
    }

    renderUntil (numSamples);
    midiMessages.clear();
}

void VORTELUXAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Only channels the buffer has are touched.
    const int firstOutputOnly = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    const int lastChannel = std::min (getTotalNumOutputChannels(), buffer.getNumChannels());
    for (int channel = firstOutputOnly; channel < lastChannel; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
    if (getTotalNumInputChannels() == 1 && buffer.getNumChannels() > 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());

    // A window published while the host bypasses is adopted at once, so that the windows it
    // replaced can be freed.
    updateModelWindow (currentAmpProfile(), true);
    noteAdoptedWindowGeneration();
}
