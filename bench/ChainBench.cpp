#include "BenchSignals.h"

#include "engine/PluginProcessor.h"
#include "engine/models/EmbeddedResources.h"
#include "engine/models/NamModelLoading.h"
#include "tests/sound/SoundCases.h"
#include "tests/support/ModelDocuments.h"

#include <benchmark/benchmark.h>

// The whole chain, stereo: with the default settings at 44.1, 48 and 96 kHz in blocks of 1 to 512
// samples (the host prepared for that block size), and with everything on at 48 kHz in blocks of
// 128 (a full board of the four heaviest pedals, the amplifier captures, the tone stack, the
// cabinet, echo, chamber with shimmer, contour and transpose).
namespace
{
// Capture-sized models with random weights, for a build without the embedded captures.
bool loadRandomCapture (const juce::String&, double sampleRate, int blockSize,
                        std::shared_ptr<nam::DSP>& left, std::shared_ptr<nam::DSP>& right, bool stereo)
{
    const auto document =
        model_documents::randomWaveNetDocument (model_documents::captureSizedShapes(), 11u, 0.2f);
    left = createNamModel (document, sampleRate, blockSize);
    right = stereo ? createNamModel (document, sampleRate, blockSize) : nullptr;
    return left != nullptr;
}

std::shared_ptr<nam::DSP> loadRandomCaptureInstance (const juce::String&, double sampleRate, int blockSize)
{
    return createNamModel (
        model_documents::randomWaveNetDocument (model_documents::captureSizedShapes(), 11u, 0.2f), sampleRate,
        blockSize);
}

// A stereo processor prepared for the rate and block, with the settings applied and the captures
// loaded, processing a guitar-like signal in blocks of that size.
void runChain (benchmark::State& state, double rate, int block,
               const std::vector<std::pair<const char*, float>>& settings, int preparedBlock = 0)
{
    preparedBlock = std::max (preparedBlock, block);
    VORTELUXAudioProcessor processor;
    const bool embedded = openEmbeddedResource ("amp01.nam") != nullptr;
    if (! embedded)
        processor.useCaptureLoader ({ &loadRandomCapture, &loadRandomCaptureInstance });
    state.SetLabel (embedded ? "embedded captures" : "random capture-sized models");

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    processor.setBusesLayout (layout);
    for (const auto& [id, value] : settings)
        sound_cases::setPlainValue (processor, id, value);

    processor.setRateAndBufferSizeDetails (rate, preparedBlock);
    processor.prepareToPlay (rate, preparedBlock);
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
        position += (size_t) block;
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    bench::setRealTimeFactor (state, block, rate);
}

void defaultSettings (benchmark::State& state)
{
    runChain (state, (double) state.range (0), (int) state.range (1), {});
}

// The host prepared for blocks of 512 and splits them (automation points, loop ends).
void defaultSettingsSplit (benchmark::State& state)
{
    runChain (state, (double) state.range (0), (int) state.range (1), {}, 512);
}

void fullChain (benchmark::State& state)
{
    auto settings = sound_cases::everythingOnSettings();
    if (state.range (0) == 0)
        settings.push_back ({ "stereo", 0.0f });
    runChain (state, 48000.0, 128, settings);
}
} // namespace

BENCHMARK (defaultSettings)
    ->ArgsProduct ({ { 44100, 48000, 96000 }, { 1, 4, 16, 32, 64, 128, 512 } })
    ->ArgNames ({ "rate", "block" })
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (defaultSettingsSplit)
    ->ArgsProduct ({ { 48000, 96000 }, { 1, 4, 16, 64 } })
    ->ArgNames ({ "rate", "block" })
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (fullChain)->Arg (0)->Arg (1)->ArgName ("stereoCaptures")->Unit (benchmark::kMicrosecond);
