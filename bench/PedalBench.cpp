// Real-time factors of the pedals and of full boards, stereo at 48 kHz in blocks of 128: seconds of
// audio per second of processing on one core. On a shared machine run with repetitions and read the
// best, e.g. --benchmark_repetitions=5.

#include "dsp/board/PedalBoard.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <memory>
#include <string>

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

// Every pedal at its default knobs, in its normal or its alternate voicing.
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

// Four pedals in the four slots: the first four (Scream, Snarl, Hyper, Chaos), or the four heaviest
// (Swole, Snarl, Hyper, Chaos).
void fullBoard (benchmark::State& state)
{
    const bool heaviest = state.range (0) != 0;
    runBoard (state, heaviest ? 0x4327 : 0x4321, state.range (1) != 0);
    state.SetLabel (std::string (heaviest ? "Swole, Snarl, Hyper, Chaos" : "Scream, Snarl, Hyper, Chaos") +
                    (state.range (1) != 0 ? " (alternate voicings)" : ""));
}
} // namespace

BENCHMARK (pedalAlone)->ArgsProduct ({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})->Unit (benchmark::kMicrosecond);
BENCHMARK (fullBoard)->ArgsProduct ({{0, 1}, {0, 1}})->Unit (benchmark::kMicrosecond);
