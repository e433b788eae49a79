/*
 * Creates a new editor bound to this processor; the caller owns it.
 */
#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"

juce::AudioProcessorEditor* VORTELUXAudioProcessor::createEditor()
{
    return new VORTELUXAudioProcessorEditor (*this);
}
