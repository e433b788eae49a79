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

// Amplitude and phase (radians, of a sine: x ≈ amplitude·sin(ωn + phase)) of the component at
// `frequency` in x[begin, end), by a least-squares fit of a sine and a cosine.
struct SineFit
{
    double amplitude = 0.0;
    double phase = 0.0;
};

inline SineFit fitSine (const float* x, size_t begin, size_t end, double frequency, double sampleRate)
{
    double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
    const double w = 2.0 * pi * frequency / sampleRate;
    for (size_t i = begin; i < end; ++i)
    {
        const double s = std::sin (w * (double)i), c = std::cos (w * (double)i);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        xs += x[i] * s;
        xc += x[i] * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / det; // sine part
    const double b = (xc * ss - xs * sc) / det; // cosine part
    return { std::sqrt (a * a + b * b), std::atan2 (b, a) };
}

// The rms of what the fitted sine leaves of x[begin, end).
inline double sineResidualRms (const float* x, size_t begin, size_t end, double frequency, double sampleRate,
                               const SineFit& fit)
{
    const double w = 2.0 * pi * frequency / sampleRate;
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
    {
        const double e = x[i] - fit.amplitude * std::sin (w * (double)i + fit.phase);
        sum += e * e;
    }
    return std::sqrt (sum / (double)(end - begin));
}

// Amplitude of the component at `frequency` in x from `begin` on.
inline double sineAmplitude (const std::vector<float>& x, double frequency, double sampleRate,
                             size_t begin = 0)
{
    return fitSine (x.data(), begin, x.size(), frequency, sampleRate).amplitude;
}

// The difference of two phases, wrapped to -π..π.
inline double phaseDifference (double a, double b)
{
    return std::remainder (a - b, 2.0 * pi);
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

// Sample i of a four-term Blackman-Harris window n samples long, whose side lobes (-92 dB) keep a
// strong component from leaking into distant bins.
inline double blackmanHarris (size_t i, size_t n)
{
    const double phase = 2.0 * pi * (double)i / (double)(n - 1);
    return 0.35875 - 0.48829 * std::cos (phase) + 0.14128 * std::cos (2.0 * phase)
           - 0.01168 * std::cos (3.0 * phase);
}

// Power spectrum of n samples (a power of two) under the Blackman-Harris window.
inline std::vector<double> windowedPowerSpectrum (const float* x, size_t n)
{
    std::vector<float> windowed (n);
    for (size_t i = 0; i < n; ++i)
        windowed[i] = (float)(x[i] * blackmanHarris (i, n));
    return powerSpectrum (windowed);
}

// Sum and power-weighted mean frequency of the bins between lowHz and highHz of a power spectrum
// taken over `length` samples.
struct BandPower
{
    double power = 0.0;
    double centreHz = 0.0;
};

inline BandPower bandPower (const std::vector<double>& spectrum, size_t length, double sampleRate, double lowHz,
                            double highHz)
{
    BandPower band;
    double weighted = 0.0;
    const double binHz = sampleRate / (double)length;
    for (size_t k = 0; k < spectrum.size(); ++k)
    {
        const double f = (double)k * binHz;
        if (f < lowHz || f > highHz)
            continue;
        band.power += spectrum[k];
        weighted += spectrum[k] * f;
    }
    band.centreHz = band.power > 0.0 ? weighted / band.power : 0.0;
    return band;
}

// Schroeder energy decay curve of an impulse response, in dB relative to its total energy:
// edc[n] = 10·log10(Σ_{m>=n} x[m]² / Σ x[m]²).
inline std::vector<double> energyDecayCurveDb (const std::vector<float>& x)
{
    std::vector<double> edc (x.size());
    double remaining = 0.0;
    for (size_t n = x.size(); n-- > 0;)
    {
        remaining += (double)x[n] * x[n];
        edc[n] = remaining;
    }
    const double total = edc.empty() ? 0.0 : edc.front();
    for (auto& e : edc)
        e = total > 0.0 ? 10.0 * std::log10 (std::max (e / total, 1e-300)) : -300.0;
    return edc;
}

// Reverberation time (seconds for a 60 dB fall) from a least-squares line through the energy decay
// curve between its first crossings of upperDb and lowerDb (T20 with -5 and -25 dB, T30 with -35).
// Returns 0 when the curve does not reach lowerDb.
inline double reverberationTime (const std::vector<double>& edcDb, double sampleRate, double upperDb = -5.0,
                                 double lowerDb = -25.0)
{
    const auto first = std::find_if (edcDb.begin(), edcDb.end(), [=] (double e) { return e <= upperDb; });
    const auto last = std::find_if (first, edcDb.end(), [=] (double e) { return e <= lowerDb; });
    if (last == edcDb.end() || last - first < 2)
        return 0.0;
    double st = 0, se = 0, stt = 0, ste = 0;
    const auto count = (double)(last - first);
    for (auto it = first; it != last; ++it)
    {
        const double t = (double)(it - edcDb.begin()) / sampleRate;
        st += t;
        se += *it;
        stt += t * t;
        ste += t * *it;
    }
    const double slopeDbPerSecond = (count * ste - st * se) / (count * stt - st * st);
    return slopeDbPerSecond < 0.0 ? -60.0 / slopeDbPerSecond : 0.0;
}

// Calls process (block, startSample) for consecutive blocks of at most blockSize samples that refer
// to the buffer's memory (no allocation), as a host hands a unit its chunks.
template <typename Process>
void forEachBlock (juce::AudioBuffer<float>& buffer, int blockSize, Process&& process)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const int length = std::min (blockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        process (block, start);
    }
}

// Largest absolute difference between neighbouring samples within [from, to).
inline float largestStep (const std::vector<float>& y, size_t from, size_t to)
{
    float step = 0.0f;
    for (size_t i = from + 1; i < to; ++i)
        step = std::max (step, std::abs (y[i] - y[i - 1]));
    return step;
}

// Uniform noise from -scale/2 to scale/2, each channel in turn from one generator with the seed.
inline juce::AudioBuffer<float> noiseBuffer (int channels, int length, int seed, float scale = 1.0f)
{
    juce::AudioBuffer<float> buffer (channels, length);
    juce::Random noise (seed);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            buffer.setSample (c, i, scale * (noise.nextFloat() - 0.5f));
    return buffer;
}

// Copies one channel of a buffer into a vector.
inline std::vector<float> channelOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    const float* p = buffer.getReadPointer (channel);
    return std::vector<float> (p, p + buffer.getNumSamples());
}
} // namespace signaltools
