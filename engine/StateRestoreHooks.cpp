#include "engine/PluginProcessor.h"

// Placeholders for what a state restore asks of model reloading and the user's cabinet, until
// those land: the bank request is recorded and the async update triggered, no stereo models are
// loaded, and a custom impulse response only records its path.

void VORTELUXAudioProcessor::setAmpBank (bool bank)
{
    requestedAmpBank = bank;
    ampReloadRequested.store (true);
    triggerAsyncUpdate();
}

void VORTELUXAudioProcessor::ensureStereoModels() {}

bool VORTELUXAudioProcessor::loadCustomImpulseResponse (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;
    setCustomIrPath (file.getFullPathName());
    return true;
}
