/*
 * Turns raw control values into DSP settings. updateDspParameters runs the four updates in turn;
 * each reads cached parameter pointers and writes into pedalBoard or fxSection. Plain values are
 * stored each time, while updateDecay, setType, setBand and updateLevelCompensation run only when
 * their input has changed. The tempo found here is kept in hostTempo, which getTailLengthSeconds
 * also reads.
 */
#include "engine/PluginProcessor.h"

#include "dsp/fx/NoteDivisions.h"
#include "dsp/primitives/DspMath.h"
#include "engine/ParameterReading.h"

#include <cmath>

// Once per chunk: the parameter values go into the pedal board, the pedals and the effects, and
// the host tempo is taken from the play head.

namespace
{
using brekka::dsp::clamp01;

using parameter_reading::isOn;
using parameter_reading::valueOf;
} // namespace

void VORTELUXAudioProcessor::updatePedalParameters()
{
    if (pedalChainParam != nullptr)
        pedalBoard.chainValue = juce::jlimit (0, 65535, (int) std::lround (pedalChainParam->load()));

    // Columns follow pedalRowIds: 0 is the On switch, 1 to 5 the knobs, 6 and 7 the further
    // switches. An empty cell is null and reads as 0 or off.
    const auto& rows = pedalParams;
    const auto knob = [&rows] (int pedal, int position) { return valueOf (rows[(size_t) pedal][(size_t) position]); };
    const auto flag = [&rows] (int pedal, int position) { return isOn (rows[(size_t) pedal][(size_t) position]); };

    for (int pedal = 0; pedal < numPedals; ++pedal)
        pedalBoard.pedal (pedal).on = flag (pedal, 0) && pedalBoard.isOnBoard (pedal);

    pedalBoard.scream.setParameters (knob (0, 1), knob (0, 2), knob (0, 3), knob (0, 5), flag (0, 6));
    pedalBoard.snarl.setParameters (knob (1, 1), knob (1, 2), knob (1, 3), knob (1, 5), flag (1, 6));
    pedalBoard.hyper.setParameters (knob (2, 1), knob (2, 2), knob (2, 3), knob (2, 5), flag (2, 6));
    pedalBoard.chaos.setParameters (knob (3, 1), knob (3, 2), knob (3, 3), knob (3, 4), knob (3, 5), flag (3, 6));
    pedalBoard.merciless.setParameters (knob (4, 1), knob (4, 2), knob (4, 3));
    pedalBoard.odx.setParameters (knob (5, 1), knob (5, 2), knob (5, 3), knob (5, 4), flag (5, 6));
    // Columns 3, 2 and 1 are Loudness, Filter and Sustain, so these knobs are passed in reverse of
    // their column order.
    pedalBoard.swole.setParameters (knob (6, 3), knob (6, 2), knob (6, 1), knob (6, 5), flag (6, 6), flag (6, 7));
}

void VORTELUXAudioProcessor::updateEchoParameters()
{
    auto& echo = fxSection.echo;
    echo.on = isOn (fx1OnParam);

    // A host may offer no play head, position or tempo. The last tempo then stays, 120 at first.
    if (auto* hostPlayHead = getPlayHead())
        if (const auto position = hostPlayHead->getPosition())
            if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 1.0)
                hostTempo.store (*bpm, std::memory_order_relaxed);

    echo.sync = isOn (fx1SyncParam);
    const double tempo = hostTempo.load (std::memory_order_relaxed);
    if (tempo > 1.0 && std::isfinite (tempo))
        echo.bpm = (float) juce::jlimit (20.0, 400.0, tempo);

    echo.pingPong = isOn (fx1PingPongParam);
    echo.pingPongTarget = echo.stereo && echo.pingPong ? 1.0f : 0.0f;
    if (! echo.pingPongInitialised)
    {
        echo.smoothedPingPong = echo.pingPongTarget;
        echo.pingPongInitialised = true;
    }

    const float time = clamp01 (valueOf (fx1TimeParam));
    // Free time runs from 0.04 s to 1.2 s: a knob at 0.35 gives 0.446 s, or 21408 samples at 48
    // kHz. With sync, one beat at 120 bpm lasts 0.5 s.
    const float seconds = echo.sync ? (float) (brekka::dsp::noteDivisionBeats (brekka::dsp::syncDivisionIndex (time))
                                               * 60.0 / echo.bpm)
                                    : 0.04f + 1.16f * time;
    const double s = (double) seconds * echo.sampleRate;
    echo.delaySamples = s < 2.0 ? 2.0 : std::min (s, (double) echo.lineLength - 4.0);

    // Kept below 1 so that the repeats die away even with the knob at full.
    echo.feedback = clamp01 (valueOf (fx1FeedbackParam)) * 0.99f;
    echo.mix = std::min (1.0f, 1.25f * clamp01 (valueOf (fx1MixParam)));
    echo.setTone (clamp01 (valueOf (fx1ToneParam)));
}

void VORTELUXAudioProcessor::updateChamberParameters()
{
    auto& chamber = fxSection.chamber;
    chamber.on = isOn (fx2OnParam);

    const float shimmer = isOn (fx2ShimmerParam) ? 1.0f : 0.0f;
    if (shimmer != chamber.shimmerTarget)
    {
        chamber.shimmerTarget = shimmer;
        chamber.updateDecay();
    }

    const int type = juce::jlimit (0, 3, (int) std::round (valueOf (fx2TypeParam)));
    if (type != chamber.type)
        chamber.setType (type);

    const float e = std::pow (40.0f, clamp01 (valueOf (fx2DecayParam)));
    // With a decayScale of 1, the knob gives about 0.25 s at 0, 1.6 s at 0.5 (e = 6.32) and 11 s
    // at 1 (e = 40), so low settings get finer control.
    const float decay = (e * 0.000625f * chamber.decayScale + 0.25f) * e * chamber.decayScale;
    if (std::abs (decay - chamber.decaySeconds) > 0.0001f)
    {
        chamber.decaySeconds = decay;
        chamber.updateDecay();
    }

    chamber.blendTarget = std::min (1.0f, clamp01 (valueOf (fx2BlendParam)) * 1.3333334f);
    chamber.setTone (clamp01 (valueOf (fx2ToneParam)));
}

void VORTELUXAudioProcessor::updateContourParameters()
{
    auto& contour = fxSection.contour;
    contour.on = isOn (fx3OnParam);

    // Not isOn here: a missing parameter must count as cabinet on.
    const bool withCabinet = irEnableParam == nullptr || irEnableParam->load() > 0.5f;
    if (withCabinet != contour.irEnabled)
    {
        contour.irEnabled = withCabinet;
        contour.updateLevelCompensation();
    }

    for (int band = 0; band < contourBandCount; ++band)
    {
        const float gainDb = juce::jlimit (-12.0f, 12.0f, valueOf (contourBandParams[(size_t) band]));
        // The threshold lies below the 0.1 dB parameter step, so a single knob step gets through
        // while rounding noise does not.
        if (std::abs (gainDb - contour.bandGainDb[(size_t) band]) >= 0.01f)
            contour.setBand (band, gainDb);
    }
}

void VORTELUXAudioProcessor::updateDspParameters()
{
    updatePedalParameters();
    updateEchoParameters();
    updateChamberParameters();
    updateContourParameters();
}
