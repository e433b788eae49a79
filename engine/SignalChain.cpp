#include "engine/PluginProcessor.h"

#include "engine/LevelCompensation.h"
#include "engine/ParameterReading.h"

// The whole sound path on one chunk, in place: input gain, transpose, input meters, noise gate,
// pedal board in its gate, pre gain and amplifier captures, tone stack, level compensation,
// cabinet, echo, chamber, contour, output gain and output meters.

namespace
{
using parameter_reading::isOn;
using parameter_reading::valueOf;

// Multiplies the channels by a linear ramp from gain towards target over the chunk, then keeps target.
void rampGain (juce::AudioBuffer<float>& chunk, int firstChannel, int endChannel, float& gain, float target)
{
    const int n = chunk.getNumSamples();
    endChannel = std::min (endChannel, chunk.getNumChannels());
    if (n > 0)
        for (int channel = firstChannel; channel < endChannel; ++channel)
        {
            auto* samples = chunk.getWritePointer (channel);
            const float step = (target - gain) / (float) n;
            for (int i = 0; i < n; ++i)
                samples[i] *= gain + (float) i * step;
        }
    gain = target;
}
} // namespace

float VORTELUXAudioProcessor::currentAmpProfile() const
{
    return limitGainPosition (valueOf (ampProfileParam, 1.0f));
}

bool VORTELUXAudioProcessor::isStereoLayout() const
{
    const auto* input = getBus (true, 0);
    const auto* output = getBus (false, 0);
    return input != nullptr && output != nullptr && input->getNumberOfChannels() >= 2
           && output->getNumberOfChannels() >= 2;
}

void VORTELUXAudioProcessor::updateNoiseGate (float gateDb)
{
    if (currentSampleRate == gateSampleRateApplied && std::abs (gateThresholdApplied - gateDb) < 0.0001f)
        return;
    dsp::noise_gate::TriggerParams params;
    params.detectorTimeSeconds = 0.01;
    params.thresholdDb = gateDb;
    params.ratio = 0.1;
    params.openTimeSeconds = 0.005;
    params.holdTimeSeconds = 0.01;
    params.closeTimeSeconds = 0.05;
    noiseGateTrigger.setParams (params);
    noiseGateTrigger.setSampleRate (currentSampleRate);
    gateSampleRateApplied = currentSampleRate;
    gateThresholdApplied = gateDb;
}

void VORTELUXAudioProcessor::processChain (juce::AudioBuffer<float>& chunk)
{
    const juce::ScopedNoDenormals noDenormals;
    const int n = chunk.getNumSamples();
    const int chunkChannels = chunk.getNumChannels();

    int numIn = getTotalNumInputChannels();
    if (numIn < 1)
        numIn = chunkChannels;
    numIn = juce::jlimit (0, chunkChannels, numIn);
    for (int channel = numIn; channel < std::min (getTotalNumOutputChannels(), chunkChannels); ++channel)
        chunk.clear (channel, 0, n);

    const bool bypassOn = isOn (bypassParam);
    const float pre = valueOf (preParam), output = valueOf (outputParam), gate = valueOf (gateParam),
                input = valueOf (inputParam);
    const bool stereoLayout = isStereoLayout();
    const bool pedalBypassOn = isOn (pedalBypassParam);
    const bool ampBypassOn = isOn (ampBypassParam);
    const bool ampBankOn = isOn (ampBankParam);

    if (wrapperType == wrapperType_Standalone && stereoLayout && numIn == 1 && getTotalNumOutputChannels() >= 2
        && chunkChannels >= 2)
    {
        chunk.copyFrom (1, 0, chunk, 0, 0, n);
        numIn = 2;
    }

    const float x = currentAmpProfile();
    if (numIn <= 0)
    {
        chunk.clear();
        clearMeters();
        // Windows still change hands, so that the replaced ones can be freed.
        updateModelWindow (x, true);
        noteAdoptedWindowGeneration();
        return;
    }

    const bool tunerOn = tunerEnabled.load();
    updateModelWindow (x, ampBypassOn || bypassOn || tunerOn);
    const bool compBank = activeAmpWindow != nullptr ? activeAmpWindow->bank : ampBankOn;

    const float gainIn = inputGainCache.toGain (input);
    const float gainPre = preGainCache.toGain (pre);
    const float gainOut = outputGainCache.toGain (output + outputHeadroomDb);
    const bool gateOn = ! (valueOf (gateBypassParam) >= 0.5f);

    updateDspParameters();

    if (tunerOn)
    {
        processTuner (chunk, numIn);
        noteAdoptedWindowGeneration();
        return;
    }
    tunerActive = false;
    tunerFrequency.exchange (0.0f);

    rampGain (chunk, 0, numIn, currentInputGain, gainIn);

    if (pitchShifter != nullptr)
    {
        pitchShifter->setSemitones ((int) std::lround (valueOf (transposeParam)));
        pitchShifter->setEnabled (isOn (transposeOnParam));
        pitchShifter->process (chunk.getArrayOfWritePointers(), std::min (chunkChannels, numIn), n);
    }

    updateInputMeters (chunk);

    if (gateOn)
    {
        updateNoiseGate (gate);
        noiseGateChannels.clear();
        for (int channel = 0; channel < numIn; ++channel)
            noiseGateChannels.push_back (chunk.getWritePointer (channel));
        noiseGateTrigger.process (noiseGateChannels.data(), numIn, n);
        auto* const* gated = noiseGateGain.process (noiseGateChannels.data(), numIn, n);
        for (int channel = 0; channel < numIn; ++channel)
            std::copy (gated[channel], gated[channel] + n, chunk.getWritePointer (channel));
    }

    if (bypassOn)
    {
        if (numIn == 1 && chunkChannels > 1)
            chunk.copyFrom (1, 0, chunk, 0, 0, n);
        updateOutputMeters (chunk);
        noteAdoptedWindowGeneration();
        return;
    }

    // Pedal board inside its gate.
    bool anyPedalOn = false;
    for (int pedal = 0; pedal < numPedals; ++pedal)
    {
        if (pedalBypassOn)
            pedalBoard.pedal (pedal).on = false;
        anyPedalOn = anyPedalOn || pedalBoard.pedal (pedal).on;
    }
    pedalBoardGate.openThreshold = std::pow (10.0f, juce::jlimit (-100.0f, 0.0f, gate) / 20.0f);
    pedalBoardGate.closeThreshold = 0.4f * pedalBoardGate.openThreshold;
    pedalBoardGate.active = gateOn && ! pedalBypassOn && anyPedalOn;
    pedalBoardGate.computeGain (chunk, n);
    pedalBoard.process (chunk);
    pedalBoardGate.applyGain (chunk, n);

    bool mono = numIn == 1 && chunkChannels > 1;

    const bool ampStage = ! ampBypassOn && activeAmpWindow != nullptr;
    if (ampStage)
    {
        rampGain (chunk, 0, numIn, currentPreGain, gainPre);
        const auto weights = computeBlendWeights (*activeAmpWindow, x);
        const bool stereoCaptures = stereoLayout && numIn >= 2
                                    && std::all_of (activeAmpWindow->captures.begin(), activeAmpWindow->captures.end(),
                                                    [] (const auto& capture) { return capture.right != nullptr; });
        if (stereoCaptures)
        {
            processAmpModels (chunk.getReadPointer (0), chunk, 0, 0, blendWeights, weights.data(), n, compBank);
            processAmpModels (chunk.getReadPointer (1), chunk, 1, 1, blendWeights, weights.data(), n, compBank);
        }
        else
        {
            auto* mix = monoMixBuffer.getWritePointer (0);
            std::fill (mix, mix + n, 0.0f);
            const float scale = 1.0f / (float) std::max (1, numIn);
            for (int channel = 0; channel < numIn; ++channel)
                juce::FloatVectorOperations::addWithMultiply (mix, chunk.getReadPointer (channel), scale, n);
            processAmpModels (mix, chunk, 0, 0, blendWeights, weights.data(), n, compBank);
            for (int channel = 1; channel < chunkChannels; ++channel)
                chunk.copyFrom (channel, 0, chunk, 0, 0, n);
            mono = true;
        }
        std::copy (weights.begin(), weights.end(), blendWeights);

        updateToneStack (valueOf (eqLowParam), valueOf (eqMidParam), valueOf (eqHighParam), valueOf (tightParam),
                         valueOf (tameParam), valueOf (presenceParam), valueOf (depthParam));
        runToneStack (chunk.getWritePointer (0), n, 0);
        if (! mono && chunkChannels > 1)
            runToneStack (chunk.getWritePointer (1), n, 1);

        const int k = mono ? 1 : chunkChannels;
        const bool withCabinet = irEnableParam == nullptr || irEnableParam->load() > 0.5f;
        rampGain (chunk, 0, k, currentToneLevel, withCabinet ? toneLevelWithCabinet : toneLevelWithoutCabinet);
        const float ampTarget = ampLevelCompensationCache.toGain (getAmpCompensationDb (compBank, x));
        rampGain (chunk, 0, k, ampLevelCompensationGain, ampTarget);
    }

    const int k = mono ? 1 : chunkChannels;
    if (windowFadeState != 0 && ampStage)
        advanceWindowFade (chunk, k, n, x);

    processCabinetStage (chunk, k, ampBypassOn, compBank, x);

    // Effects.
    if (isOn (fxBypassParam))
    {
        fxSection.echo.on = false;
        fxSection.chamber.on = false;
        fxSection.contour.on = false;
    }
    if (mono && chunkChannels > 1)
        chunk.copyFrom (1, 0, chunk, 0, 0, n);
    const bool stereoChunk = chunkChannels > 1;
    auto& echo = fxSection.echo;
    echo.stereo = stereoChunk && isOn (fxEchoStereoParam);
    echo.pingPongTarget = echo.stereo && echo.pingPong ? 1.0f : 0.0f;
    if (! echo.pingPongInitialised)
    {
        echo.smoothedPingPong = echo.pingPongTarget;
        echo.pingPongInitialised = true;
    }
    auto& chamber = fxSection.chamber;
    chamber.widthTarget = stereoChunk && isOn (fxChamberStereoParam) ? 1.0f : 0.0f;
    if (! chamber.widthInitialised)
    {
        chamber.smoothedWidth = chamber.widthTarget;
        chamber.widthInitialised = true;
    }
    echo.process (chunk);
    chamber.process (chunk);
    fxSection.contour.process (chunk);

    rampGain (chunk, 0, chunkChannels, currentOutputGain, gainOut);
    updateOutputMeters (chunk);
    noteAdoptedWindowGeneration();
}

void VORTELUXAudioProcessor::processCabinetStage (juce::AudioBuffer<float>& chunk, int k, bool ampBypassOn,
                                                  bool compBank, float x)
{
    const int n = chunk.getNumSamples();

    // Take a pending cabinet. The message thread keeps every selection it handed over alive until
    // this thread has taken a later one, so the one replaced here is never freed on this thread.
    if (const auto* next = pendingCabinet.exchange (nullptr, std::memory_order_acq_rel))
    {
        activeCabinet = next;
        adoptedCabinetSerial.store (next->serial, std::memory_order_release);
        // A switch during the silence or the fade-in restarts from the gain reached.
        cabinetSwitchState = 1;
        cabinetFadeRemaining = std::max (1, cabinetFadeChunks);
        cabinetSilenceRemaining = std::max (0, cabinetSilenceChunks);
    }

    auto* cabinet = activeCabinet != nullptr ? activeCabinet->convolution.get() : nullptr;
    const bool convolved = isOn (irEnableParam) && cabinet != nullptr;
    if (convolved)
    {
        const int piece = std::max (1, convolutionBlockSize);
        for (int start = 0; start < n; start += piece)
        {
            juce::dsp::AudioBlock<float> block (chunk.getArrayOfWritePointers(), (size_t) k, (size_t) start,
                                                (size_t) std::min (piece, n - start));
            cabinet->process (juce::dsp::ProcessContextReplacing<float> (block));
        }
    }

    if (ampBypassOn || activeAmpWindow == nullptr)
        clearAlignmentDelays();

    // Levelled as what plays, not as what the choice asks for.
    const int cabinetIndex = convolved ? activeCabinet->index : 0;
    float target = cabinetLevelCache.toGain (getCabinetLevelCompensation (cabinetIndex, compBank, x, ampBypassOn));
    if (! ampBypassOn && cabinetIndex <= 3)
        target *= cabinetLevelTrims[compBank ? 1 : 0][cabinetIndex];
    rampGain (chunk, 0, k, currentCabinetLevel, target);

    const float fadeStep = 1.0f / (float) std::max (1, cabinetFadeChunks);
    switch (cabinetSwitchState)
    {
        case 1:
            rampGain (chunk, 0, k, cabinetSwitchGain, juce::jlimit (0.0f, 1.0f, cabinetSwitchGain - fadeStep));
            if (--cabinetFadeRemaining <= 0)
                cabinetSwitchState = 2;
            break;
        case 2:
            for (int channel = 0; channel < k; ++channel)
                chunk.clear (channel, 0, n);
            if (cabinetSilenceRemaining > 0)
                --cabinetSilenceRemaining;
            if (cabinetSilenceRemaining <= 0)
            {
                cabinetSwitchState = 3;
                cabinetFadeRemaining = std::max (1, cabinetFadeChunks);
            }
            break;
        case 3:
            rampGain (chunk, 0, k, cabinetSwitchGain, juce::jlimit (0.0f, 1.0f, cabinetSwitchGain + fadeStep));
            if (--cabinetFadeRemaining <= 0)
            {
                cabinetSwitchState = 0;
                cabinetSwitchGain = 1.0f;
            }
            break;
        default:
            break;
    }
}
