/*
 * Measures how much audio the model engine processes per second for combinations of block size,
 * tanh variant and instruction set. The two benchmarks differ only in their model document, one
 * read from disk and one generated, and both pass it to runModel. The instruction set and the tanh
 * variant are settings held outside the model, so runModel saves them, makes its own choice and
 * puts the old ones back after the timing loop.
 */
#include "platform/nam/FastTanh.h"
#include "platform/nam/ModelFactory.h"
#include "platform/nam/WaveNetKernels.h"
#include "tests/support/ModelDocuments.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

// Real-time factor (seconds of 48 kHz audio per second of one core) of the model engine.
namespace
{
constexpr double modelSampleRate = 48000.0;

// A file that cannot be opened gives a null document, which standardDocument tests for; malformed
// text makes parse throw instead.
nlohmann::json readDocument (const char* path)
{
    std::ifstream file (path);
    if (!file)
        return {};
    std::stringstream text;
    text << file.rdbuf();
    return nlohmann::json::parse (text.str());
}

void runModel (benchmark::State& state, const nlohmann::json& document)
{
    const int blockSize = (int)state.range (0);
    const bool fastTanh = state.range (1) != 0;
    // Parallel to setNames and indexed by the third benchmark argument: 1 selects avx2 and the
    // label "AVX2". A new set has to go into both arrays at the same index.
    constexpr nam::kernels::InstructionSet sets[] = {nam::kernels::InstructionSet::baseline,
                                                     nam::kernels::InstructionSet::avx2,
                                                     nam::kernels::InstructionSet::avx512};
    constexpr const char* setNames[] = {"baseline", "AVX2", "AVX-512"};
    const auto setIndex = (size_t)state.range (2);
    const auto instructionSet = sets[setIndex];
    const auto previousInstructionSet = nam::kernels::selectedInstructionSet();
    // An unavailable set is reported as skipped, and the return comes before a model is built or
    // the tanh setting is touched.
    if (!nam::kernels::selectInstructionSet (instructionSet))
    {
        state.SkipWithError ((std::string (setNames[setIndex]) + " is not available on this processor or build").c_str());
        return;
    }

    auto model = nam::createModel (document, false);
    // Set before reset, because that is the call the flag governs.
    model->setPrewarmOnReset (true);
    model->reset (modelSampleRate, blockSize);

    // A guitar-like test signal: a decaying chord at a moderate level, repeated.
    std::vector<float> signal (48000);
    // The two sines add up to at most 1.5, so the level stays within 0.45; by the end of the
    // second it has decayed to about 5 percent.
    for (size_t i = 0; i < signal.size(); ++i)
    {
        const double t = (double)i / modelSampleRate;
        signal[i] = (float)(0.3 * std::exp (-3.0 * t) *
                            (std::sin (2.0 * M_PI * 110.0 * t) + 0.5 * std::sin (2.0 * M_PI * 165.0 * t)));
    }

    const bool previousFastTanh = nam::isFastTanhEnabled();
    nam::setFastTanh (fastTanh);

    std::vector<float> block ((size_t)blockSize);
    size_t position = 0;
    for (auto _ : state)
    {
        // The position wraps per sample because the signal can end inside a block: 48000 samples
        // are 187.5 blocks of 256.
        for (int i = 0; i < blockSize; ++i, position = (position + 1) % signal.size())
            block[(size_t)i] = signal[position];
        // One channel, with the same pointer as input and output, so the model overwrites the
        // block that the next iteration refills.
        float* channel = block.data();
        model->process (&channel, &channel, blockSize);
        benchmark::DoNotOptimize (block.data());
        benchmark::ClobberMemory();
    }

    // Both settings outlive this function and would otherwise carry over to whatever runs next in
    // the process.
    nam::setFastTanh (previousFastTanh);
    nam::kernels::selectInstructionSet (previousInstructionSet);
    // For example, 1000 blocks of 64 samples are 1.33 s of audio; processed in 0.1 s they give a
    // factor of about 13.3.
    state.counters["realtime_factor"] = benchmark::Counter (
        (double)state.iterations() * blockSize / modelSampleRate, benchmark::Counter::kIsRate);
    state.SetLabel (std::string (fastTanh ? "fast tanh" : "exact tanh") + ", " + setNames[setIndex]);
}

void standardDocument (benchmark::State& state)
{
    // Static, so the file is read and parsed once and shared by the later runs and argument
    // combinations.
    static const auto document = readDocument (VORTELUX_CONFORMANCE_DIR "/wavenet_a1_standard.nam");
    if (document.is_null())
    {
        state.SkipWithError ("conformance folder " VORTELUX_CONFORMANCE_DIR " not found");
        return;
    }
    runModel (state, document);
}

void captureSizedDocument (benchmark::State& state)
{
    // Generated once, so all argument combinations time the same weights.
    static const auto document =
        model_documents::randomWaveNetDocument (model_documents::captureSizedShapes(), 7u);
    runModel (state, document);
}
} // namespace

// Blocks of 64 to 256 samples; exact or fast tanh; the baseline kernels (SSE2 on x86-64), AVX2 or
// AVX-512 (set 0, 1, 2).
BENCHMARK (standardDocument)
    ->ArgsProduct ({{64, 128, 256}, {0, 1}, {0, 1, 2}})
    ->ArgNames ({"block", "fast", "set"});
BENCHMARK (captureSizedDocument)
    ->ArgsProduct ({{64, 128, 256}, {0, 1}, {0, 1, 2}})
    ->ArgNames ({"block", "fast", "set"});
