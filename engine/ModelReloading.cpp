#include "engine/PluginProcessor.h"

// Placeholders until the amplifier-capture window lands: no reloads are requested or made.
void VORTELUXAudioProcessor::parameterChanged (const juce::String&, float) {}
void VORTELUXAudioProcessor::handleAsyncUpdate() {}
void VORTELUXAudioProcessor::timerCallback() { stopTimer(); }
