/*
 * Times the effects section as a whole and its echo, chamber and contour alone, on stereo blocks
 * at 48 kHz. Each benchmark allocates its unit, prepares it, writes its settings through the setUp
 * functions and hands runStereo a lambda that processes one block in place. runStereo holds the
 * input signal, the timing loop and the real-time factor, so the figures can be compared with each
 * other. Refilling the block is timed together with the processing.
 */
#include "dsp/fx/FxSection.h"

#include "BenchSignals.h"

#include <benchmark/benchmark.h>

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
using brekka::dsp::FxChamber;
using brekka::dsp::FxContour;
using brekka::dsp::FxEcho;
using brekka::dsp::FxSection;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;

// The knob defaults: 0.446 s, feedback 0.3465, echo level 0.375, stereo ping-pong.
void setUpEcho (FxEcho& echo)
{
    // The delay is given in samples, 0.446 s * 48000 = 21408, so it has to change along with
    // sampleRate.
    echo.delaySamples = 21408.0;
    echo.feedback = 0.3465f;
    echo.mix = 0.375f;
    echo.stereo = true;
    echo.pingPong = true;
    // Target and smoothed value start equal, which leaves no distance to glide while the timing
    // runs.
    echo.pingPongTarget = 1.0f;
    echo.smoothedPingPong = 1.0f;
    echo.pingPongInitialised = true;
    echo.setTone (0.5f);
    echo.on = true;
}

// Plate at the middle decay, full width, shimmer as asked.
void setUpChamber (FxChamber& chamber, bool shimmer)
{
    chamber.shimmerTarget = shimmer ? 1.0f : 0.0f;
    chamber.setType (1);
    // The decay time is a plain field, so updateDecay is called after the write and sees the new
    // value.
    chamber.decaySeconds = 1.362f;
    chamber.updateDecay();
    chamber.blendTarget = 0.6666667f;
    chamber.setTone (0.5f);
    chamber.widthTarget = 1.0f;
    chamber.smoothedWidth = 1.0f;
    chamber.widthInitialised = true;
    chamber.on = true;
}

// Every band active: the most work per sample.
void setUpContour (FxContour& contour)
{
    // Even bands get 4 and odd bands -3, so no band is left at zero.
    for (int band = 0; band < FxContour::bandCount; ++band)
        contour.setBand (band, band % 2 == 0 ? 4.0f : -3.0f);
    contour.on = true;
}

// Runs a unit on stereo blocks of 128 of a guitar-like signal at 48 kHz.
template <typename Process> void runStereo (benchmark::State& state, Process&& process)
{
    const auto source = bench::makeGuitarLikeSignal (sampleRate);
    juce::AudioBuffer<float> block (2, blockSize);
    size_t position = 0;
    for (auto _ : state)
    {
        // Processing happens in place, so the block is refilled before each call; otherwise the
        // unit would be fed its own output.
        for (int n = 0; n < blockSize; ++n)
        {
            block.setSample (0, n, source[position]);
            // The right side is inverted, scaled to 0.8 and read 240 samples (5 ms) ahead, so the
            // two channels differ in level, sign and timing. The modulo wraps the read at the end
            // of the signal.
            block.setSample (1, n, -0.8f * source[(position + 240) % source.size()]);
            // The position carries over between blocks, so the signal runs on without a jump at
            // block edges; its 48000 samples last exactly 375 blocks.
            position = (position + 1) % source.size();
        }
        process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::DoNotOptimize (block.getReadPointer (1));
    }
    // Called after the loop, when the iteration count is complete. Each iteration stands for 128 /
    // 48000 s, about 2.67 ms of audio.
    bench::setRealTimeFactor (state, blockSize, sampleRate);
}

// The whole effects section with echo, chamber (with shimmer) and contour on.
void fxSectionAllOnWithShimmer (benchmark::State& state)
{
    auto section = std::make_unique<FxSection>();
    section->prepare (sampleRate, blockSize);
    // The units are public members of the section, so the same setup functions serve here and in
    // the single-unit benchmarks.
    setUpEcho (section->echo);
    setUpChamber (section->chamber, true);
    setUpContour (section->contour);
    runStereo (state, [&] (juce::AudioBuffer<float>& block) { section->process (block); });
}
BENCHMARK (fxSectionAllOnWithShimmer);

void echoStereoPingPong (benchmark::State& state)
{
    auto echo = std::make_unique<FxEcho>();
    echo->prepare (sampleRate, blockSize);
    setUpEcho (*echo);
    runStereo (state, [&] (juce::AudioBuffer<float>& block) { echo->process (block); });
}
BENCHMARK (echoStereoPingPong);

// Argument: shimmer off (0) or on (1).
void chamberStereo (benchmark::State& state)
{
    auto chamber = std::make_unique<FxChamber>();
    chamber->prepare (sampleRate, blockSize);
    setUpChamber (*chamber, state.range (0) != 0);
    runStereo (state, [&] (juce::AudioBuffer<float>& block) { chamber->process (block); });
}
BENCHMARK (chamberStereo)->Arg (0)->Arg (1);

// Switched off with shimmer set: after the fade, blocks pass without work.
void chamberOffWithShimmerSet (benchmark::State& state)
{
    auto chamber = std::make_unique<FxChamber>();
    chamber->prepare (sampleRate, blockSize);
    setUpChamber (*chamber, true);
    juce::AudioBuffer<float> warmUp (2, blockSize);
    warmUp.clear();
    // One silent block runs while the chamber is on, so the flag below switches off a unit that
    // has already been processing.
    chamber->process (warmUp);
    chamber->on = false;
    runStereo (state, [&] (juce::AudioBuffer<float>& block) { chamber->process (block); });
}
BENCHMARK (chamberOffWithShimmerSet);

void contourAllBands (benchmark::State& state)
{
    auto contour = std::make_unique<FxContour>();
    contour->prepare (sampleRate);
    setUpContour (*contour);
    runStereo (state, [&] (juce::AudioBuffer<float>& block) { contour->process (block); });
}
BENCHMARK (contourAllBands);
} // namespace
