#pragma once

// Signal generators and measurements for the DSP tests.

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace signaltools
{
inline constexpr double pi = 3.14159265358979323846;

inline double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}

// Amplitude of the component at `frequency` in x, by a least-squares fit of a sine and a cosine.
inline double sineAmplitude (const std::vector<float>& x, double frequency, double sampleRate,
                             size_t begin = 0)
{
    double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
    const double w = 2.0 * pi * frequency / sampleRate;
    for (size_t i = begin; i < x.size(); ++i)
    {
        const double s = std::sin (w * (double)i), c = std::cos (w * (double)i);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        xs += x[i] * s;
        xc += x[i] * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / det;
    const double b = (xc * ss - xs * sc) / det;
    return std::sqrt (a * a + b * b);
}

inline std::vector<float> sine (double frequency, double sampleRate, size_t length, double amplitude = 1.0,
                                double phase = 0.0)
{
    std::vector<float> x (length);
    for (size_t i = 0; i < length; ++i)
        x[i] = (float)(amplitude * std::sin (2.0 * pi * frequency * (double)i / sampleRate + phase));
    return x;
}

// Gain in dB at `frequency` of a per-sample process (float -> float), measured after it settles.
template <typename Process>
double measureGainDb (Process&& process, double frequency, double sampleRate, double seconds = 0.5)
{
    const auto length = (size_t)(seconds * sampleRate);
    auto x = sine (frequency, sampleRate, length);
    for (auto& v : x)
        v = process (v);
    return toDb (sineAmplitude (x, frequency, sampleRate, length / 2));
}

inline double rms (const float* x, size_t length)
{
    double sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum += (double)x[i] * x[i];
    return length > 0 ? std::sqrt (sum / (double)length) : 0.0;
}

inline float peak (const float* x, size_t length)
{
    float p = 0.0f;
    for (size_t i = 0; i < length; ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}

// Power spectrum (|X[k]|², k = 0 .. N/2) of a block whose length N is a power of two, without window:
// meant for signals that are periodic in the block.
inline std::vector<double> powerSpectrum (const std::vector<float>& x)
{
    const size_t n = x.size();
    std::vector<std::complex<double>> a (x.begin(), x.end());
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const std::complex<double> wl = std::polar (1.0, -2.0 * pi / (double)len);
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> w (1.0);
            for (size_t k = 0; k < len / 2; ++k)
            {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
    std::vector<double> power (n / 2 + 1);
    for (size_t k = 0; k <= n / 2; ++k)
        power[k] = std::norm (a[k]);
    return power;
}

// Copies one channel of a buffer into a vector.
inline std::vector<float> channelOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    const float* p = buffer.getReadPointer (channel);
    return std::vector<float> (p, p + buffer.getNumSamples());
}
} // namespace signaltools
