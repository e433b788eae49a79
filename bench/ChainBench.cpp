#include "BenchSignals.h"

#include "engine/PluginProcessor.h"
#include "engine/models/EmbeddedResources.h"
#include "engine/models/NamModelLoading.h"
#include "tests/support/ModelDocuments.h"

#include <benchmark/benchmark.h>

// The whole chain, stereo at 48 kHz in blocks of 128: a full board of four pedals, the amplifier
// captures, the tone stack, the cabinet, echo, chamber with shimmer and contour, transpose on.
namespace
{
// Capture-sized models with random weights, for a build without the embedded captures.
bool loadRandomCapture (const juce::String&, double sampleRate, int blockSize, std::shared_ptr<nam::DSP>& left,
                        std::shared_ptr<nam::DSP>& right, bool stereo)
{
    const auto document = model_documents::randomWaveNetDocument (model_documents::captureSizedShapes(), 11u, 0.2f);
    left = createNamModel (document, sampleRate, blockSize);
    right = stereo ? createNamModel (document, sampleRate, blockSize) : nullptr;
    return left != nullptr;
}

std::shared_ptr<nam::DSP> loadRandomCaptureInstance (const juce::String&, double sampleRate, int blockSize)
{
    return createNamModel (model_documents::randomWaveNetDocument (model_documents::captureSizedShapes(), 11u, 0.2f),
                           sampleRate, blockSize);
}

void setPlain (VORTELUXAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void fullChain (benchmark::State& state)
{
    constexpr double rate = 48000.0;
    constexpr int block = 128;
    const bool stereoCaptures = state.range (0) != 0;

    VORTELUXAudioProcessor processor;
    const bool embedded = openEmbeddedResource ("amp01.nam") != nullptr;
    if (! embedded)
        processor.useCaptureLoader ({ &loadRandomCapture, &loadRandomCaptureInstance });
    state.SetLabel (embedded ? "embedded captures" : "random capture-sized models");

    const std::pair<const char*, float> settings[] = {
        { "pedalChain", (float) (1 + 2 * 16 + 3 * 256 + 4 * 4096) }, { "p1On", 1.0f }, { "p2On", 1.0f },
        { "p3On", 1.0f }, { "p4On", 1.0f }, { "pedalbypass", 0.0f }, { "gatebypass", 0.0f }, { "ampbypass", 0.0f },
        { "bypass", 0.0f }, { "ampProfile", 5.5f }, { "eq_mid", 3.0f }, { "presence", 2.0f }, { "irenable", 1.0f },
        { "irChoice", 1.0f }, { "fxbypass", 0.0f }, { "fx1On", 1.0f }, { "fx1Mix", 0.4f }, { "fx2On", 1.0f },
        { "fx2Blend", 0.5f }, { "fx2Shimmer", 1.0f }, { "fx3On", 1.0f }, { "fx3b2k", 4.0f }, { "fx3b125", -3.0f },
        { "transposeon", 1.0f }, { "transpose", -2.0f }, { "stereo", stereoCaptures ? 1.0f : 0.0f },
    };
    for (const auto& [id, value] : settings)
        setPlain (processor, id, value);

    processor.setRateAndBufferSizeDetails (rate, block);
    processor.prepareToPlay (rate, block);
    processor.handleUpdateNowIfNeeded();

    const auto signal = bench::makeGuitarLikeSignal (rate);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    size_t position = 0;
    for (auto _ : state)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < block; ++i)
                buffer.setSample (channel, i, signal[(position + (size_t) i) % signal.size()]);
        position += block;
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    bench::setRealTimeFactor (state, block, rate);
}
} // namespace

BENCHMARK (fullChain)->Arg (0)->Arg (1)->ArgName ("stereoCaptures")->Unit (benchmark::kMicrosecond);
