#include "engine/PluginProcessor.h"

// Placeholder until the built-in preset lands: the parameters keep the layout's defaults.
void VORTELUXAudioProcessor::loadDefaultPreset() {}
