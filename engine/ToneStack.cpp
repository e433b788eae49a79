/*
 * Turns the knob values into six second-order filters and runs audio through them one channel at a
 * time. prepareToneStack comes first: it installs the coefficient objects and forgets the
 * remembered inputs. updateToneStack then recalculates just the filters whose inputs moved, and
 * refreshes the two level factors when a filter that counts towards them changed. runToneStack
 * uses whatever coefficients are current, with separate filter state per channel.
 */
#include "engine/PluginProcessor.h"

#include "dsp/primitives/LoudnessWeighting.h"

#include <cmath>

// The amplifier's tone stack: low shelf, mid peak, high shelf, tight high-pass, tame low-pass and
// presence peak, with a level compensation derived from the weighted power of its response.
namespace
{
// These values index toneStackFilters and the compute flags. They are not the processing order,
// which runToneStack lists itself.
enum ToneStackFilter
{
    lowShelf = 0,
    midPeak = 1,
    highShelf = 2,
    tightHighPass = 3,
    tameLowPass = 4,
    presencePeak = 5,
};

namespace weighting = brekka::dsp::loudnessweighting;
constexpr int analysisPoints = weighting::pointCount;

using RawCoefficients = std::array<float, 6>; // b0, b1, b2, a0, a1, a2

// The last argument is 1 / (2Q), so a larger value gives a wider peak.
RawCoefficients peaking (double fs, double frequencyHz, double gainDb, double alphaPerSinOmega)
{
    const double omega = 2.0 * juce::MathConstants<double>::pi * frequencyHz / fs;
    const double alpha = std::sin (omega) * alphaPerSinOmega;
    // The gain at the centre is a * a, hence the square root: +6 dB is a factor of 1.995 and a is
    // 1.413. At 0 dB a is 1, numerator and denominator match and the filter passes the signal
    // unchanged. The floor keeps the divisions by a finite.
    const double a = std::sqrt (std::max (std::pow (10.0, gainDb / 20.0), 1e-15));
    const double c = -2.0 * std::cos (omega);
    return { (float) (1.0 + alpha * a), (float) c, (float) (1.0 - alpha * a),
             (float) (1.0 + alpha / a), (float) c, (float) (1.0 - alpha / a) };
}

// Second-order high- and low-pass sections with 1/Q = 1.4285715 (Q 0.7).
constexpr double inverseQ = 1.4285715;

// Bilinear transform with the corner prewarped by the tangent. The corner must stay below half the
// sample rate, where the tangent has its pole; callers limit it to 0.49 of the rate. Gain is 0 at
// DC and 1 at half the rate.
RawCoefficients highPass (double fs, double frequencyHz)
{
    const double k = std::tan (juce::MathConstants<double>::pi * frequencyHz / fs);
    const double n = 1.0 / (1.0 + inverseQ * k + k * k);
    return { (float) n, (float) (-2.0 * n), (float) n, 1.0f, (float) (2.0 * n * (k * k - 1.0)),
             (float) (n * (1.0 - inverseQ * k + k * k)) };
}

// The counterpart of highPass, built on the reciprocal tangent: gain 1 at DC and 0 at half the
// rate. The corner must be above zero.
RawCoefficients lowPass (double fs, double frequencyHz)
{
    const double w = 1.0 / std::tan (juce::MathConstants<double>::pi * frequencyHz / fs);
    const double n = 1.0 / (1.0 + inverseQ * w + w * w);
    return { (float) n, (float) (2.0 * n), (float) n, 1.0f, (float) (2.0 * n * (1.0 - w * w)),
             (float) (n * (1.0 - inverseQ * w + w * w)) };
}

// Turns a power response into a gain factor that counters its loudness. A flat response has mean 1
// and gives 1.0; a mean power of 4 gives about 0.69.
double weightedLevel (const double (&power)[analysisPoints], const double (&weights)[analysisPoints])
{
    // The level falls with the weighted power by the power -0.265 (0.53 in amplitude).
    constexpr double levelExponent = -0.26499998569488525;
    double weightedSum = 0.0, weightSum = 0.0;
    for (int i = 0; i < analysisPoints; ++i)
    {
        weightedSum += power[i] * weights[i];
        weightSum += weights[i];
    }
    const double mean = weightedSum / weightSum;
    // A vanishing mean, or one that is not a number, gives the neutral factor instead of an
    // infinite or invalid one.
    return mean > 1e-20 ? std::pow (10.0, levelExponent * std::log10 (mean)) : 1.0;
}
} // namespace

void VORTELUXAudioProcessor::prepareToneStack()
{
    // Second-order pass-through coefficients from the start, shared by both channels of a pair:
    // the first update then only rewrites numbers and never reallocates filter state.
    for (auto& pair : toneStackFilters)
    {
        pair[0].reset();
        pair[0].coefficients = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
        pair[1].coefficients = pair[0].coefficients;
        // Resetting after the coefficients are in place sizes the filter state for second order
        // here, not on the first processed block.
        pair[0].reset();
        pair[1].reset();
    }
    // No valid rate equals 0, so the next update recalculates the whole stack. The values far
    // outside the knob ranges mark the inputs as unknown.
    toneStackSampleRate = 0.0;
    for (auto& value : toneStackValues)
        value = 1e9f;
}

void VORTELUXAudioProcessor::updateToneStack (float eqLow, float eqMid, float eqHigh, float tight, float tame,
                                              float presence, float depth)
{
    const double fs = currentSampleRate;
    if (! (fs > 0.0))
        return;

    // The +-12 dB knobs act as +-6 dB; presence spans -6 to +10 dB.
    const float low = eqLow * 0.5f, mid = eqMid * 0.5f, high = eqHigh * 0.5f;
    const float presenceDb = presence >= 0.0f ? presence * 0.8333333f : presence * 0.5f;
    const float inputs[7] = { low, mid, high, tight, tame, presenceDb, depth };

    const bool newRate = fs != toneStackSampleRate;
    // Compares with the value last used, not the last one passed in, so slow drift adds up until
    // it counts. The negated test makes a NaN count as moved.
    const auto moved = [&] (int index) { return newRate || ! (std::abs (inputs[index] - toneStackValues[index]) < 0.0001f); };
    bool compute[6];
    compute[lowShelf] = moved (0);
    // Depth has no filter of its own: it shapes the mid peak, which therefore depends on two
    // inputs.
    compute[midPeak] = moved (1) || moved (6);
    compute[highShelf] = moved (2);
    compute[tightHighPass] = moved (3);
    compute[tameLowPass] = moved (4);
    compute[presencePeak] = moved (5);
    if (! (compute[0] || compute[1] || compute[2] || compute[3] || compute[4] || compute[5]))
        return;

    toneStackSampleRate = fs;
    // Ceiling for the filter frequencies, just below half the rate. At 8 kHz it is 3920 Hz, which
    // pulls the 5 kHz presence peak down.
    const double r = 0.49 * fs;
    // Writes into the existing coefficient object. The second channel points to the same object
    // and so follows without an assignment of its own.
    const auto assign = [this] (int filter, const RawCoefficients& raw) { *toneStackFilters[(size_t) filter][0].coefficients = raw; };

    if (compute[lowShelf])
    {
        // The shelf gain is a linear factor, so +6 dB is passed as about 1.995.
        assign (lowShelf, juce::dsp::IIR::ArrayCoefficients<float>::makeLowShelf (
                              fs, (float) std::min (r, 190.0), 0.65f, std::pow (10.0f, low / 20.0f)));
        toneStackValues[0] = low;
    }
    if (compute[midPeak])
    {
        const double u = (double) depth - 0.5;
        // Depth 0.5 gives Q 0.17 and depth 1 gives 1.02. Depth 0 would give 0.028 and is held at
        // 0.15.
        const double q = juce::jlimit (0.15, 2.0, 0.17 * std::pow (6.0, 2.0 * u));
        // Depth adds gain only while the mid knob rests at zero: -3 dB at depth 0, none at 0.5, +3
        // dB at 1. Otherwise the knob alone sets the gain.
        const double gainDb = std::abs (mid) >= 0.0001f ? (double) mid : (double) mid + 6.0 * u;
        const double frequency = std::max (std::min (r, 630.0), 2.0);
        assign (midPeak, peaking (fs, frequency, gainDb, 0.5 / std::max (q, 0.001)));
        toneStackValues[1] = mid;
        toneStackValues[6] = depth;
    }
    if (compute[highShelf])
    {
        assign (highShelf, juce::dsp::IIR::ArrayCoefficients<float>::makeHighShelf (
                               fs, (float) std::min (r, 850.0), 0.707f, std::pow (10.0f, high / 20.0f)));
        toneStackValues[2] = high;
    }
    if (compute[presencePeak])
    {
        // The last argument is 0.5 / Q, here for a fixed Q of 0.39.
        assign (presencePeak, peaking (fs, std::max (std::min (r, 5000.0), 2.0), presenceDb, 1.2820513));
        toneStackValues[5] = presenceDb;
    }
    if (compute[tightHighPass])
    {
        // A "tight" value that is not a number leaves the high-pass at its resting 30 Hz.
        const double t = std::isfinite (tight) ? (double) tight : 0.0;
        // The corner runs from 30 Hz at 0 to 300 Hz at 1.
        assign (tightHighPass, highPass (fs, juce::jlimit (20.0, r, t * 270.0 + 30.0)));
        toneStackValues[3] = tight;
    }
    if (compute[tameLowPass])
    {
        // Tame lowers the corner linearly from half the rate to 2500 Hz: at 48 kHz, 0.5 gives
        // 24000 - 21500 * 0.5 = 13250 Hz. At 0 the limit below holds it at 0.49 of the rate.
        double v = fs / 2.0 - (fs / 2.0 - 2500.0) * (double) tame;
        if (! std::isfinite (v))
            v = std::min (r, 2500.0);
        assign (tameLowPass, lowPass (fs, juce::jlimit (250.0, r, v)));
        toneStackValues[4] = tame;
    }

    // The tight and tame filters do not enter the level measurement, so moving only those leaves
    // both factors valid.
    if (! (compute[lowShelf] || compute[midPeak] || compute[highShelf] || compute[presencePeak]))
        return;

    double power[analysisPoints];
    for (int i = 0; i < analysisPoints; ++i)
    {
        const double f = weighting::frequencyHz (i);
        double magnitude = 1.0;
        // Filters in series multiply their magnitudes. The coefficients are read back from the
        // stack, so filters that did not move still contribute.
        for (const auto filter : { lowShelf, midPeak, presencePeak, highShelf })
            magnitude *= toneStackFilters[(size_t) filter][0].coefficients->getMagnitudeForFrequency (f, fs);
        power[i] = magnitude * magnitude;
    }
    // The same response is weighted twice, since the cabinet changes how much each frequency
    // counts.
    toneLevelWithCabinet = (float) weightedLevel (power, weighting::withCabinet);
    toneLevelWithoutCabinet = (float) weightedLevel (power, weighting::withoutCabinet);
}

// Filters in place. Each channel must keep to its own index, because the filter state carries over
// from block to block.
void VORTELUXAudioProcessor::runToneStack (float* samples, int numSamples, int channel)
{
    // Tight, low, mid, presence, high, tame.
    static constexpr int order[] = { tightHighPass, lowShelf, midPeak, presencePeak, highShelf, tameLowPass };
    float* channels[] = { samples };
    juce::dsp::AudioBlock<float> block (channels, 1, (size_t) numSamples);
    juce::dsp::ProcessContextReplacing<float> context (block);
    for (const auto filter : order)
        toneStackFilters[(size_t) filter][(size_t) channel].process (context);
}
