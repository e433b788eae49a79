/*
 * Takes a direct Fourier sum of each channel at log-spaced frequencies, adds up the squared
 * magnitudes and turns their mean into decibels.
 */
#include "engine/cabinets/ImpulseResponseLevel.h"

#include <cmath>
#include <complex>

double measureImpulseResponseLevel (const juce::AudioBuffer<float>& impulseResponse, double sampleRate, int count)
{
    constexpr int frequencyCount = 24;
    const int n = std::min (impulseResponse.getNumSamples(), count);
    const int channels = std::max (1, impulseResponse.getNumChannels());
    double sum = 0.0;
    int terms = 0;

    for (int channel = 0; channel < channels && channel < impulseResponse.getNumChannels(); ++channel)
    {
        const float* x = impulseResponse.getReadPointer (channel);
        for (int j = 0; j < frequencyCount; ++j)
        {
            // With j from 0 to 23 this runs from 100 Hz to 100 * 50 = 5000 Hz. At a rate of 8000
            // Hz the last two steps pass 4000 Hz and are skipped.
            const double frequency = 100.0 * std::pow (50.0, j / 23.0);
            if (frequency >= sampleRate / 2.0)
                continue;
            // Rotate a phasor instead of calling sin and cos per sample.
            const double w = -2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;
            const std::complex<double> rotation (std::cos (w), std::sin (w));
            std::complex<double> phasor (1.0, 0.0), transform (0.0, 0.0);
            for (int k = 0; k < n; ++k)
            {
                transform += (double) x[k] * phasor;
                phasor *= rotation;
                if ((k & 1023) == 1023) // keep the phasor on the unit circle
                    phasor /= std::abs (phasor);
            }
            sum += std::norm (transform);
            ++terms;
        }
    }
    // The mean is taken over power, before the logarithm: a lone sample of 1.0 gives 1 at each
    // frequency, hence 0 dB. The guard keeps log10 from zero and the division from zero terms.
    return terms > 0 && sum > 1e-20 ? 10.0 * std::log10 (sum / terms) : -120.0;
}
