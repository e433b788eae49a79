#include "engine/PluginProcessor.h"

// Placeholder until the cabinet impulse responses land: no user file is loaded, so the editor
// keeps the current cabinet.
bool VORTELUXAudioProcessor::loadCustomImpulseResponse (const juce::File&)
{
    return false;
}
