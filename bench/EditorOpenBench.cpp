// Opening the editor: from its creation until it has painted its first page once, at the size it
// opens at (the argument 0) or at the design size (2000). The editor paints itself, children and
// all, as its window does on the screen. The first open decodes what that page shows (the image
// cache emptied before each iteration); a later one finds every picture in the cache, as an editor
// opened again within a minute does. Closing the editor, which waits for the pictures its
// background threads have in hand, is not timed.
#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void openEditor (benchmark::State& state, bool first)
{
    VORTELUXAudioProcessor processor;
    const int designWidth = (int) state.range (0);
    for (auto _ : state)
    {
        if (first)
        {
            state.PauseTiming();
            juce::ImageCache::releaseUnusedImages();
            state.ResumeTiming();
        }
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        if (designWidth > 0)
            editor->setSize (designWidth, designWidth * 1348 / 2000);
        juce::Image frame (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true,
                           juce::SoftwareImageType());
        {
            juce::Graphics g (frame);
            editor->paintEntireComponent (g, false);
        }
        benchmark::DoNotOptimize (frame.getPixelAt (frame.getWidth() / 2, frame.getHeight() / 2));

        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}

void editorFirstOpen (benchmark::State& state) { openEditor (state, true); }
void editorLaterOpen (benchmark::State& state) { openEditor (state, false); }
} // namespace

BENCHMARK (editorFirstOpen)->Arg (0)->Arg (2000)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (editorLaterOpen)->Arg (0)->Arg (2000)->Unit (benchmark::kMillisecond)->UseRealTime();
