// Opening the editor: construction and the first frame of the page it opens on, at the design size.
// The first open decodes every picture (the image cache emptied before each iteration); a later one
// finds them in the cache, as an editor opened again within a minute does.
#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void openEditor (benchmark::State& state, bool first)
{
    VORTELUXAudioProcessor processor;
    constexpr int width = 2000, height = 1348;
    juce::Image frame (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        if (first)
        {
            state.PauseTiming();
            juce::ImageCache::releaseUnusedImages();
            state.ResumeTiming();
        }
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->setSize (width, height);
        juce::Graphics g (frame);
        editor->paintEntireComponent (g, false);
        benchmark::DoNotOptimize (frame.getPixelAt (width / 2, height / 2));
    }
}

void editorFirstOpen (benchmark::State& state) { openEditor (state, true); }
void editorLaterOpen (benchmark::State& state) { openEditor (state, false); }
} // namespace

BENCHMARK (editorFirstOpen)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (editorLaterOpen)->Unit (benchmark::kMillisecond)->UseRealTime();
