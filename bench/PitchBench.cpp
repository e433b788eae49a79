#include "dsp/pitch/PitchShifter.h"
#include "dsp/pitch/ShimmerPitchShifter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int seconds = 1;

// One second of a plucked-string-like tone (decaying partials, a new note every 250 ms), so that
// the period tracker and the onset detectors do their usual work.
std::vector<float> makeGuitarLikeSignal (double rate)
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double noteHz[]{110.0, 146.83, 196.0, 246.94};
    const int length = (int)(seconds * rate);
    const int noteLength = length / 4;
    std::vector<float> signal ((size_t)length);
    for (int n = 0; n < length; ++n)
    {
        const double f = noteHz[n / noteLength];
        const double t = (n % noteLength) / rate;
        double value = 0.0;
        for (int k = 1; k <= 6; ++k)
            value += std::sin (2.0 * pi * k * f * t) / k * std::exp (-t * 3.0 * k);
        signal[(size_t)n] = (float)(0.4 * value);
    }
    return signal;
}

// Real-time factor: seconds of audio processed per second of processing time.
void setRealTimeFactor (benchmark::State& state, int samplesPerIteration, double rate)
{
    state.counters["realTimeFactor"] = benchmark::Counter (
        (double)state.iterations() * samplesPerIteration / rate, benchmark::Counter::kIsRate);
}

// The transpose, stereo at 48 kHz in blocks of 128, shifting throughout.
void transposeStereo (benchmark::State& state)
{
    const int semitones = (int)state.range (0);
    constexpr int blockSize = 128;
    const auto source = makeGuitarLikeSignal (sampleRate);
    std::vector<float> left (blockSize), right (blockSize);

    brekka::dsp::PitchShifter shifter;
    shifter.setSemitones (semitones);
    shifter.setEnabled (true);
    shifter.prepare (sampleRate, blockSize, 2);

    size_t position = 0;
    for (auto _ : state)
    {
        for (int n = 0; n < blockSize; ++n)
        {
            left[(size_t)n] = source[position];
            right[(size_t)n] = -0.8f * source[position];
            position = (position + 1) % source.size();
        }
        float* channels[]{left.data(), right.data()};
        shifter.process (channels, 2, blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    setRealTimeFactor (state, blockSize, sampleRate);
}
BENCHMARK (transposeStereo)->Arg (-12)->Arg (-5)->Arg (7)->Arg (12);

// The chamber's shimmer voice: mono, one octave up, in blocks of 512.
void shimmerMono (benchmark::State& state)
{
    constexpr int blockSize = 512;
    const auto source = makeGuitarLikeSignal (sampleRate);
    std::vector<float> block (blockSize);

    brekka::dsp::ShimmerPitchShifter shimmer;
    shimmer.setSemitones (12);
    shimmer.prepare (sampleRate, blockSize, 1);

    size_t position = 0;
    for (auto _ : state)
    {
        for (auto& sample : block)
        {
            sample = source[position];
            position = (position + 1) % source.size();
        }
        shimmer.process (block.data(), blockSize);
        benchmark::DoNotOptimize (block.data());
    }
    setRealTimeFactor (state, blockSize, sampleRate);
}
BENCHMARK (shimmerMono);
} // namespace
