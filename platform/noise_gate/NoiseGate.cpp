/*
 * Turns the input level into a gain reduction in decibels per sample, and applies it in a separate
 * stage. Trigger::process follows the level of each channel, moves the reduction towards a target
 * at a limited speed and pushes the finished block to its listeners; Gain copies that curve and
 * multiplies its own input by it. For each block the trigger therefore has to run before the gain.
 * Trigger::prepareBuffers sizes the listeners too, and both stages cut a larger block down to the
 * prepared size without reporting it.
 */
#include "platform/noise_gate/NoiseGate.h"

#include <algorithm>
#include <cmath>

namespace dsp::noise_gate
{
namespace
{
// The deepest reduction the expander applies; beyond it the signal is silent for every purpose.
constexpr double deepestReductionDb = -120.0;
// Floor of the level estimate, equal to -240 dB. It keeps the logarithm finite on digital silence.
constexpr double silentMeanSquare = 1e-24;

// The share of the old value kept per sample. 0.01 s at 48000 Hz is 480 samples and gives
// exp(-1/480), about 0.998; a time of 0 gives 0, so the estimate follows each sample at once.
double onePoleCoefficient (double timeSeconds, double sampleRate)
{
    return timeSeconds > 0.0 ? std::exp (-1.0 / (timeSeconds * sampleRate)) : 0.0;
}

// The open and close times are the times to sweep the whole reduction range.
double sweepStepDb (double timeSeconds, double sampleRate)
{
    // 0.005 s at 48000 Hz is 240 samples, so the step is 120 / 240 = 0.5 dB per sample. A time of
    // 0 gives a step of 120 dB, the whole range in one sample.
    return timeSeconds > 0.0 ? -deepestReductionDb / (timeSeconds * sampleRate) : -deepestReductionDb;
}
} // namespace

void Trigger::setParams (const TriggerParams& newParams)
{
    params = newParams;
    updateCoefficients();
}

void Trigger::setSampleRate (double newSampleRate)
{
    // Zero, negative, infinite and NaN rates fall back to 48000, since the coefficients divide by
    // the rate.
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : 48000.0;
    updateCoefficients();
}

// Every value here depends on both the parameters and the rate, so both setters call it. Until one
// of them has run, the steps are 0 and the reduction stays at 0 dB.
void Trigger::updateCoefficients()
{
    levelCoefficient = onePoleCoefficient (params.detectorTimeSeconds, sampleRate);
    openStepDb = sweepStepDb (params.openTimeSeconds, sampleRate);
    closeStepDb = sweepStepDb (params.closeTimeSeconds, sampleRate);
    holdSamples = (int) std::lround (std::max (0.0, params.holdTimeSeconds) * sampleRate);
}

// Allocates, and resets the level, reduction and hold of every channel, so it does not belong in
// the middle of a signal. A listener added afterwards is not sized until the next call.
void Trigger::prepareBuffers (int numChannels, int numFrames)
{
    const auto channels = (size_t) std::max (0, numChannels);
    const auto frames = (size_t) std::max (0, numFrames);
    channelStates.assign (channels, {});
    reduction.assign (channels, std::vector<float> (frames, 0.0f));
    reductionPointers.resize (channels);
    // The pointers refer to the vectors just assigned, so they must be renewed whenever reduction
    // is.
    for (size_t c = 0; c < channels; ++c)
        reductionPointers[c] = reduction[c].data();
    for (auto* listener : listeners)
        listener->prepareBuffers (numChannels, numFrames);
}

float* const* Trigger::process (float* const* inputs, int numChannels, int numFrames)
{
    const int channels = std::min (numChannels, (int) channelStates.size());
    const int frames = reduction.empty() ? 0 : std::min (numFrames, (int) reduction.front().size());
    // Below the threshold the output falls 1/ratio dB per dB of input.
    const double ratioSlope = params.ratio > 0.0 ? 1.0 / params.ratio - 1.0 : 0.0;

    for (int c = 0; c < channels; ++c)
    {
        auto& state = channelStates[(size_t) c];
        auto* out = reduction[(size_t) c].data();
        const float* in = inputs[c];
        for (int i = 0; i < frames; ++i)
        {
            const double x = in[i];
            state.meanSquare = levelCoefficient * state.meanSquare + (1.0 - levelCoefficient) * x * x;
            if (! (state.meanSquare >= silentMeanSquare)) // also catches a state that is not a number
                state.meanSquare = silentMeanSquare;
            const double levelDb = 10.0 * std::log10 (state.meanSquare);

            // The hold counter is refilled while the level is at or above the threshold and must
            // run out before a reduction is asked for. With a ratio of 0.1 the slope is 9: a level
            // 5 dB under the threshold asks for -45 dB, and from about 13.3 dB under, the -120 dB
            // limit applies.
            double targetDb = 0.0;
            if (levelDb >= params.thresholdDb)
                state.holdRemaining = holdSamples;
            else if (state.holdRemaining > 0)
                --state.holdRemaining;
            else
                targetDb = std::max (deepestReductionDb, (levelDb - params.thresholdDb) * ratioSlope);

            // A rising value means less reduction, so this branch opens the gate and the other
            // closes it. min and max stop the sweep exactly on the target instead of overshooting
            // it.
            if (targetDb > state.reductionDb)
                state.reductionDb = std::min (targetDb, state.reductionDb + openStepDb);
            else
                state.reductionDb = std::max (targetDb, state.reductionDb - closeStepDb);
            out[i] = (float) state.reductionDb;
        }
    }

    // Listeners are called once all channels are done, with the clamped counts. The pointers lead
    // into this trigger's own buffers, which the next block overwrites, so a listener must copy
    // what it wants to keep.
    for (auto* listener : listeners)
        listener->setGainReduction (reductionPointers.data(), channels, frames);
    return inputs;
}

float Trigger::getCurrentReductionDb (int channel) const
{
    return channel >= 0 && channel < (int) channelStates.size()
               ? (float) channelStates[(size_t) channel].reductionDb
               : 0.0f;
}

void Gain::prepareBuffers (int numChannels, int numFrames)
{
    const auto channels = (size_t) std::max (0, numChannels);
    const auto frames = (size_t) std::max (0, numFrames);
    gainReduction.assign (channels, std::vector<float> (frames, 0.0f));
    outputs.assign (channels, std::vector<float> (frames, 0.0f));
    outputPointers.resize (channels);
    for (size_t c = 0; c < channels; ++c)
        outputPointers[c] = outputs[c].data();
    // Forgets the old curve, so process passes the signal at unity until a new one arrives.
    reductionChannels = reductionFrames = 0;
}

void Gain::setGainReduction (const float* const* reductionDb, int numChannels, int numFrames)
{
    reductionChannels = std::min (numChannels, (int) gainReduction.size());
    reductionFrames = gainReduction.empty() ? 0 : std::min (numFrames, (int) gainReduction.front().size());
    for (int c = 0; c < reductionChannels; ++c)
        std::copy (reductionDb[c], reductionDb[c] + reductionFrames, gainReduction[(size_t) c].begin());
}

float* const* Gain::process (float* const* inputs, int numChannels, int numFrames)
{
    const int channels = std::min (numChannels, (int) outputs.size());
    const int frames = outputs.empty() ? 0 : std::min (numFrames, (int) outputs.front().size());
    for (int c = 0; c < channels; ++c)
    {
        auto* out = outputs[(size_t) c].data();
        const float* in = inputs[c];
        const float* db = gainReduction[(size_t) c].data();
        // If the curve covers 64 of 100 frames, the first 64 are scaled and the other 36 copied.
        // The curve stays in force until it is replaced, so a second call without a new one
        // applies it again.
        const int reduced = c < reductionChannels ? std::min (frames, reductionFrames) : 0;
        // Decibels to amplitude: the factor 0.05 is 1/20, so -6 dB gives about 0.501 and -120 dB
        // gives 0.000001.
        for (int i = 0; i < reduced; ++i)
            out[i] = in[i] * std::pow (10.0f, db[i] * 0.05f);
        std::copy (in + reduced, in + frames, out + reduced);
    }
    return outputPointers.data();
}
} // namespace dsp::noise_gate
