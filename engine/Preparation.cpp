#include "engine/PluginProcessor.h"

#include "engine/LevelCompensation.h"
#include "engine/ParameterReading.h"
#include "platform/nam/FastTanh.h"

// Preparation sizes every unit, runner and work buffer for the rate and the largest block, resets
// their state, loads the first amplifier window and the cabinets and sets every gain to its start.

namespace
{
using parameter_reading::isOn;
using parameter_reading::valueOf;
constexpr double fallbackSampleRate = 48000.0;
} // namespace

void VORTELUXAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // A rate that is not above 0 (or not a number) prepares as 48 kHz.
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        sampleRate = fallbackSampleRate;
    const int preparedBlockSize = std::max (1, maximumExpectedSamplesPerBlock);

    // A host may prepare on a thread of its own while the message thread reloads.
    const juce::ScopedLock lock (messageWorkLock);
    currentSampleRate = sampleRate;
    maxBlockSize = preparedBlockSize;
    convolutionBlockSize = preparedBlockSize;

    for (auto* runners : { &leftAmpRunners, &rightAmpRunners })
        for (auto& runner : *runners)
            runner.prepare (sampleRate, preparedBlockSize);
    runnerLeftModel.fill (nullptr);
    runnerRightModel.fill (nullptr);
    captureRunnerIndex = { 0, 1, 2 };

    pedalBoard.prepare (sampleRate, preparedBlockSize);
    fxSection.echo.prepare (sampleRate, preparedBlockSize);
    fxSection.chamber.prepare (sampleRate, preparedBlockSize);
    fxSection.contour.prepare (sampleRate);
    pedalBoardGate.prepare (sampleRate, preparedBlockSize);

    if (pitchShifter != nullptr)
    {
        pitchShifter->setSemitones ((int) std::lround (transposeParam != nullptr ? transposeParam->load() : 0.0f));
        pitchShifter->setEnabled (isOn (transposeOnParam));
        pitchShifter->prepare (sampleRate, preparedBlockSize, 2);
    }

    pedalBoard.reset();
    fxSection.echo.reset();
    fxSection.chamber.reset();
    fxSection.contour.reset();
    pedalBoardGate.reset();

    setLatencySamples (leftAmpRunners[0].latencySamples);

    noiseGateTrigger.addListener (&noiseGateGain);
    gateThresholdApplied = 1000.0f;
    gateSampleRateApplied = 0.0;
    updateNoiseGate (gateParam != nullptr ? gateParam->load() : -66.6f);

    const float ampProfile = currentAmpProfile();
    if (ampBankParam != nullptr)
        requestedAmpBank = ampBankParam->load() > 0.5f;

    loadInitialAmpModelWindow (ampProfile);
    prepareCabinets (sampleRate, convolutionBlockSize, valueOf (irChoiceParam, 1.0f));

    // Models built above were created before the switch; the engine's tanh is process-wide.
    nam::setFastTanh (true);
    juce::FloatVectorOperations::disableDenormalisedNumberSupport();

    prepareToneStack();

    monoMixBuffer.setSize (1, preparedBlockSize);
    clearAlignmentDelays();
    for (auto& scratch : captureScratch)
        scratch.setSize (1, preparedBlockSize);
    noiseGateChannels.reserve (2);

    noiseGateTrigger.prepareBuffers (2, preparedBlockSize);
    noiseGateGain.prepareBuffers (2, preparedBlockSize);

    windowFadeLength = std::max (64, (int) (sampleRate * 0.012));
    prepareTuner (sampleRate);

    pendingCabinet.store (nullptr, std::memory_order_release);

    windowFadeGain = 1.0f;
    windowFadeRemaining = 0;
    windowFadeState = 0;
    stagedAmpWindow = nullptr;

    currentInputGain = 1.0f;
    currentPreGain = 1.0f;
    currentOutputGain = outputGainCache.toGain (valueOf (outputParam) + outputHeadroomDb);

    for (int bank = 0; bank < 2; ++bank)
        for (int k = 0; k < 4; ++k)
            cabinetLevelTrims[bank][k] =
                cabinetLevelTrimDb[bank][k] > -100.0f ? std::pow (10.0f, cabinetLevelTrimDb[bank][k] / 20.0f) : 0.0f;

    const bool bank = requestedAmpBank;
    ampLevelCompensationGain = ampLevelCompensationCache.toGain (getAmpCompensationDb (bank, ampProfile));

    const bool ampBypassOn = isOn (ampBypassParam);
    const bool convolved = isOn (irEnableParam) && activeCabinet != nullptr && activeCabinet->convolution != nullptr;
    const int k = convolved ? activeCabinet->index : 0;
    float cabinetLevel = cabinetLevelCache.toGain (getCabinetLevelCompensation (k, bank, ampProfile, ampBypassOn));
    if (! ampBypassOn && k <= 3)
        cabinetLevel *= cabinetLevelTrims[bank ? 1 : 0][k];
    currentCabinetLevel = cabinetLevel;
}

void VORTELUXAudioProcessor::releaseResources()
{
    const juce::ScopedLock lock (messageWorkLock);
    resetAmpModelWindows();

    pedalBoard.reset();
    fxSection.echo.reset();
    fxSection.chamber.reset();
    fxSection.contour.reset();
    pedalBoardGate.reset();

    clearCabinetSelections();
    for (auto& cabinet : builtInCabinets)
        cabinet.reset();

    monoMixBuffer.setSize (0, 0);
    for (auto& scratch : captureScratch)
        scratch.setSize (0, 0);
    clearAlignmentDelays();
    noiseGateChannels.clear();
    noiseGateChannels.shrink_to_fit();
}
