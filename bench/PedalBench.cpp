// Real-time factors of the pedals and of a full board, stereo at 48 kHz in blocks of 128.

#include "dsp/board/PedalBoard.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <memory>

namespace
{
using namespace brekka::dsp;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;
constexpr int channels = 2;

// A guitar-like test block: a decaying harmonic tone at a playing level, different on each side.
juce::AudioBuffer<float> makeInputBlock()
{
    juce::AudioBuffer<float> block (channels, blockSize);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < blockSize; ++i)
        {
            const double t = (i + 17 * c) / sampleRate;
            double v = 0.0;
            for (int h = 1; h <= 6; ++h)
                v += std::sin (2.0 * 3.14159265358979 * 110.0 * h * t) / h;
            block.setSample (c, i, (float)(0.25 * v));
        }
    return block;
}

// Defaults of every pedal; `settings` sets one pedal's knobs (and voicing).
void setDefaults (PedalBoard& board, bool alternateVoicings)
{
    const bool v = alternateVoicings;
    board.scream.setParameters (0.5f, 0.5f, 0.75f, 0.66f, v);
    board.snarl.setParameters (0.5f, 0.5f, 0.75f, 0.66f, v);
    board.hyper.setParameters (0.5f, 0.5f, v ? 1.0f : 0.0f, 0.66f, v);
    board.chaos.setParameters (0.5f, 0.5f, 0.5f, 0.75f, 0.66f, v);
    board.merciless.setParameters (0.5f, 0.5f, 0.75f);
    board.odx.setParameters (0.5f, 0.5f, 0.75f, 0.5f, v);
    board.swole.setParameters (0.75f, 0.5f, 0.5f, 0.66f, v, true);
}

void runBoard (benchmark::State& state, int chainValue, bool alternateVoicings)
{
    auto board = std::make_unique<PedalBoard>();
    board->prepare (sampleRate, blockSize);
    board->chainValue = chainValue;
    for (int index = 0; index < pedalCount; ++index)
        board->pedal (index).on = board->isOnBoard (index);
    setDefaults (*board, alternateVoicings);

    const auto input = makeInputBlock();
    juce::AudioBuffer<float> buffer (channels, blockSize);
    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        board->process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
    }
    // Seconds of audio per second of processing.
    state.counters["realTimeFactor"] =
        benchmark::Counter ((double)blockSize / sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

void pedalAlone (benchmark::State& state)
{
    const int index = (int)state.range (0);
    runBoard (state, index + 1, state.range (1) != 0);
    static const char* names[] = {"Scream", "Snarl", "Hyper", "Chaos", "Merciless", "OD-X", "Swole"};
    state.SetLabel (std::string (names[index]) + (state.range (1) != 0 ? " (alternate voicing)" : ""));
}

void fullBoard (benchmark::State& state)
{
    // The four heaviest: Swole, Snarl, Hyper and Chaos.
    runBoard (state, 0x4327, state.range (0) != 0);
}
} // namespace

BENCHMARK (pedalAlone)->ArgsProduct ({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})->Unit (benchmark::kMicrosecond);
BENCHMARK (fullBoard)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
