/*
 * Times the stereo transpose at four intervals and the mono shimmer shifter one octave up, both on
 * the shared guitar-like signal at 48 kHz. Each benchmark configures and prepares its shifter,
 * then repeatedly refills a block and processes it in place. The read position runs on from block
 * to block, so the shifter receives a continuous signal that repeats after one second.
 */
#include "dsp/pitch/PitchShifter.h"
#include "dsp/pitch/ShimmerPitchShifter.h"

#include "BenchSignals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

// The transpose, stereo at 48 kHz in blocks of 128, shifting throughout.
void transposeStereo (benchmark::State& state)
{
    const int semitones = (int)state.range (0);
    constexpr int blockSize = 128;
    const auto source = bench::makeGuitarLikeSignal (sampleRate);
    std::vector<float> left (blockSize), right (blockSize);

    brekka::dsp::PitchShifter shifter;
    // Interval and enabled flag are written before prepare, so no change of setting falls inside
    // the timed loop.
    shifter.setSemitones (semitones);
    shifter.setEnabled (true);
    shifter.prepare (sampleRate, blockSize, 2);

    size_t position = 0;
    for (auto _ : state)
    {
        for (int n = 0; n < blockSize; ++n)
        {
            left[(size_t)n] = source[position];
            // Same sample, inverted and at 0.8 of the level: the sides differ in level and sign
            // but not in timing.
            right[(size_t)n] = -0.8f * source[position];
            position = (position + 1) % source.size();
        }
        float* channels[]{left.data(), right.data()};
        shifter.process (channels, 2, blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    bench::setRealTimeFactor (state, blockSize, sampleRate);
}
BENCHMARK (transposeStereo)->Arg (-12)->Arg (-5)->Arg (7)->Arg (12);

// The chamber's shimmer voice: mono, one octave up, in blocks of 512.
void shimmerMono (benchmark::State& state)
{
    constexpr int blockSize = 512;
    const auto source = bench::makeGuitarLikeSignal (sampleRate);
    std::vector<float> block (blockSize);

    brekka::dsp::ShimmerPitchShifter shimmer;
    shimmer.setSemitones (12);
    shimmer.prepare (sampleRate, blockSize, 1);

    size_t position = 0;
    for (auto _ : state)
    {
        // The wrap is checked per sample because 48000 samples are 93.75 blocks of 512, so the
        // signal ends inside a block.
        for (auto& sample : block)
        {
            sample = source[position];
            position = (position + 1) % source.size();
        }
        shimmer.process (block.data(), blockSize);
        benchmark::DoNotOptimize (block.data());
    }
    bench::setRealTimeFactor (state, blockSize, sampleRate);
}
BENCHMARK (shimmerMono);
} // namespace
