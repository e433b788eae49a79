#include "engine/PluginProcessor.h"

// Placeholder preparation until the signal chain lands: records the rate and block size only.
void VORTELUXAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    currentSampleRate = sampleRate;
    maxBlockSize = std::max (1, maximumExpectedSamplesPerBlock);
    convolutionBlockSize = maxBlockSize;
}

void VORTELUXAudioProcessor::releaseResources() {}
