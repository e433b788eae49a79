// Painting the pedal-board and effects pages: one whole editor frame, as a full repaint during a
// pedal drag needs it, at the design size and at three quarters of it (pictures drawn scaled).
#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "tests/support/EditorMouseEvents.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// Picks both the page that is shown and whether a pedal drag is under way while the frames are
// painted.
enum class BoardState
{
    pedalPage,
    dragging,
    effectsPage
};

// Builds the processor and editor once, outside the timed loop, then times only the painting, so
// construction, the page change and message handling stay out of the figure.
void paintBoardFrame (benchmark::State& state, BoardState board)
{
    // Integer arithmetic keeps the 2000 by 1348 proportions: 2000 gives 1348, and 1500 gives 1011.
    const int width = (int)state.range (0), height = width * 1348 / 2000;
    VORTELUXAudioProcessor processor;
    auto* chain = processor.parameters.getParameter ("pedalChain");
    // The parameter takes a normalised value, so the packed slots are converted first. Each hex
    // digit names a pedal, lowest digit first: 0x4321 puts pedals 1, 2, 3 and 4 in slots 1 to 4.
    chain->setValueNotifyingHost (chain->convertTo0to1 ((float)0x4321));

    // Declared after the processor so that it is destroyed before it.
    std::unique_ptr<VORTELUXAudioProcessorEditor> editor (
        dynamic_cast<VORTELUXAudioProcessorEditor*> (processor.createEditor()));
    editor->setSize (width, height);
    editor->setPage (board == BoardState::effectsPage ? 2 : 0);
    // Lets queued messages and timers run for 400 ms, so that their work falls before the timing.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
    if (board == BoardState::dragging)
    {
        // No mouse-up follows, so the gesture is still held in each timed frame.
        const juce::Point<int> grab (700, 800);
        editor->mouseDown (mouseAt (*editor, grab, grab));
        editor->mouseDrag (mouseAt (*editor, {1020, 760}, grab));
    }

    juce::Image frame (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        editor->paintEntireComponent (g, false);
        benchmark::DoNotOptimize (frame.getPixelAt (width / 2, height / 2));
    }
    state.counters["frames_per_second"] =
        benchmark::Counter ((double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_PedalPageFrame (benchmark::State& state)
{
    paintBoardFrame (state, BoardState::pedalPage);
}
void BM_PedalDragFrame (benchmark::State& state)
{
    paintBoardFrame (state, BoardState::dragging);
}
void BM_EffectsPageFrame (benchmark::State& state)
{
    paintBoardFrame (state, BoardState::effectsPage);
}
} // namespace

BENCHMARK (BM_PedalPageFrame)->Arg (2000)->Arg (1500)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PedalDragFrame)->Arg (2000)->Arg (1500)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EffectsPageFrame)->Arg (2000)->Arg (1500)->Unit (benchmark::kMillisecond);
