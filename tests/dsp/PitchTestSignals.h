/*
 * Supplies tones whose fundamental amplitude is known, runs them through a PitchShiftEngine and
 * measures what comes out. makeTone returns the samples with that amplitude, shiftMono carries
 * them through an engine the caller has prepared, and findPeak estimates the frequency and
 * amplitude of the strongest component in a band, which semitoneRatio and centsBetween help
 * compare with the intended shift.
 */
#pragma once

#include "dsp/pitch/PitchShiftEngine.h"
#include "tests/dsp/SignalTools.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

// Signals and measurements shared by the pitch-shifter tests.
namespace pitch_test
{
using signaltools::largestStep;
using signaltools::pi;

inline double semitoneRatio (int semitones) { return std::pow (2.0, semitones / 12.0); }
// Positive when the measured pitch is too high; 100 cents are one semitone, so 466.16 Hz against
// 440 Hz gives about 100.
inline double centsBetween (double measuredHz, double targetHz)
{
    return 1200.0 * std::log2 (measuredHz / targetHz);
}

struct Tone
{
    std::vector<float> samples;
    double fundamentalAmplitude = 0.0;
};

// A sine, or a harmonic tone with partials falling as 1/k (only partials below 5 kHz), peak below 0.6.
inline Tone makeTone (double frequencyHz, double sampleRate, int length, bool harmonic)
{
    constexpr double level = 0.5;
    constexpr double highestPartialHz = 5000.0;
    constexpr int maxPartials = 5;
    // At 150 Hz the cap of 5 applies, at 2000 Hz two partials fit, and at 6000 Hz the outer max
    // still keeps the fundamental.
    const int partialsBelowLimit =
        std::max (1, std::min (maxPartials, (int) (highestPartialHz / frequencyHz)));
    const int partials = harmonic ? partialsBelowLimit : 1;

    double amplitudeSum = 0.0;
    for (int k = 1; k <= partials; ++k)
        amplitudeSum += 1.0 / k;
    // Dividing by the sum bounds the peak whatever the phases: five partials sum to 2.283, so the
    // fundamental gets 0.5 x 1.2 / 2.283 = 0.263.
    const double scale = level / amplitudeSum * (harmonic ? 1.2 : 1.0);

    Tone tone;
    tone.samples.resize ((size_t) length);
    tone.fundamentalAmplitude = scale;
    for (int n = 0; n < length; ++n)
    {
        double value = 0.0;
        for (int k = 1; k <= partials; ++k)
            value += scale / k * std::sin (2.0 * pi * k * frequencyHz * n / sampleRate + 0.7 * (k - 1));
        tone.samples[(size_t) n] = (float) value;
    }
    return tone;
}

// Runs a mono engine over the whole input at a fixed shift.
inline std::vector<float> shiftMono (brekka::dsp::PitchShiftEngine& engine, const std::vector<float>& input,
                                     int semitones)
{
    std::vector<float> output (input.size());
    for (size_t n = 0; n < input.size(); ++n)
    {
        const float in[2] { input[n], 0.0f };
        float out[2] {};
        engine.processFrame (semitones, in, out);
        output[n] = out[0];
    }
    return output;
}

struct SpectralPeak
{
    double frequencyHz = 0.0;
    double amplitude = 0.0; // of a sine at that frequency
};

// The strongest spectral peak between lowHz and highHz of a Blackman-Harris windowed section: found
// on a zero-padded FFT, then located by a golden-section search on the windowed transform itself.
inline SpectralPeak findPeak (const float* samples, int length, double sampleRate, double lowHz,
                              double highHz)
{
    std::vector<double> window ((size_t) length);
    double windowSum = 0.0;
    for (int n = 0; n < length; ++n)
    {
        window[(size_t) n] = signaltools::blackmanHarris ((size_t) n, (size_t) length);
        windowSum += window[(size_t) n];
    }

    int order = 1;
    // At least twice the section's length, for a finer bin grid: 1000 samples give a size of 2048.
    while ((1 << order) < 2 * length)
        ++order;
    const int size = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<float> data ((size_t) (2 * size), 0.0f);
    for (int n = 0; n < length; ++n)
        data[(size_t) n] = (float) (samples[n] * window[(size_t) n]);
    fft.performFrequencyOnlyForwardTransform (data.data());

    const double binHz = sampleRate / size;
    // Leaving out bin 0 and the Nyquist bin keeps both neighbours of the best bin inside the
    // spectrum for the search below.
    const int firstBin = std::max (1, (int) std::ceil (lowHz / binHz));
    const int lastBin = std::min (size / 2 - 1, (int) std::floor (highHz / binHz));
    int bestBin = firstBin;
    for (int bin = firstBin; bin <= lastBin; ++bin)
        if (data[(size_t) bin] > data[(size_t) bestBin])
            bestBin = bin;

    const auto magnitudeAt = [&] (double frequencyHz)
    {
        const std::complex<double> step = std::polar (1.0, -2.0 * pi * frequencyHz / sampleRate);
        std::complex<double> phasor = 1.0, sum = 0.0;
        for (int n = 0; n < length; ++n)
        {
            sum += phasor * (samples[n] * window[(size_t) n]);
            phasor *= step;
        }
        return std::abs (sum);
    };

    const double golden = (std::sqrt (5.0) - 1.0) / 2.0;
    double a = (bestBin - 1) * binHz, b = (bestBin + 1) * binHz;
    double c = b - golden * (b - a), d = a + golden * (b - a);
    double fc = magnitudeAt (c), fd = magnitudeAt (d);
    // Each pass reuses one inner value and evaluates the transform once more. From [0, 1] the
    // points are 0.382 and 0.618; if the first is higher, the bracket becomes [0, 0.618] and 0.382
    // is its upper point.
    while (b - a > 1e-5)
    {
        if (fc > fd)
        {
            b = d;
            d = c;
            fd = fc;
            c = b - golden * (b - a);
            fc = magnitudeAt (c);
        }
        else
        {
            a = c;
            c = d;
            fc = fd;
            d = a + golden * (b - a);
            fd = magnitudeAt (d);
        }
    }
    const double frequencyHz = 0.5 * (a + b);
    // A sine of amplitude A gives about A x windowSum / 2 at its own frequency, the other half
    // lying at the negative frequency, hence the factor 2.
    return { frequencyHz, 2.0 * magnitudeAt (frequencyHz) / windowSum };
}
} // namespace pitch_test
