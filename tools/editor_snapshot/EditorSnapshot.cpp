// Writes PNG pictures of the editor: one per page (pedal board, amplifier, effects) and one with the
// tuner dropped in, at the size given on the command line (default 2000 by 1348).
//   editor_snapshot <output folder> [width height]
// The meters show a steady signal so that their lit segments can be judged. Needs a display
// (run it under xvfb-run where there is none).
#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>

namespace
{
constexpr int settleMs = 450; // longer than the page slide and the tuner drop-in

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

void settle()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMs);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2 && argc != 4)
    {
        std::cerr << "usage: editor_snapshot <output folder> [width height]\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const int width = argc == 4 ? juce::String (argv[2]).getIntValue() : 2000;
    const int height = argc == 4 ? juce::String (argv[3]).getIntValue() : 1348;
    if (!folder.createDirectory() || width <= 0 || height <= 0)
    {
        std::cerr << "bad folder or size\n";
        return 2;
    }

    VORTELUXAudioProcessor processor;
    processor.inputMeterLeft = 0.62f;
    processor.inputMeterRight = 0.55f;
    processor.outputMeterLeft = 0.74f;
    processor.outputMeterRight = 0.69f;

    auto editor = std::unique_ptr<VORTELUXAudioProcessorEditor> (
        dynamic_cast<VORTELUXAudioProcessorEditor*> (processor.createEditor()));
    editor->setSize (width, height);
    settle();

    const char* pageNames[] = {"pedal", "amp", "fx"};
    int failures = 0;
    for (const int page : {1, 0, 2})
    {
        editor->setPage (page);
        settle();
        const auto file = folder.getChildFile (juce::String ("editor_") + pageNames[page] + "_" +
                                               juce::String (width) + "x" + juce::String (height) + ".png");
        if (!writePng (editor->createComponentSnapshot (editor->getLocalBounds()), file))
            ++failures;
        std::cout << file.getFullPathName() << "\n";
    }

    editor->setPage (1);
    settle();
    editor->toggleTuner();
    settle();
    const auto tunerFile =
        folder.getChildFile ("editor_tuner_" + juce::String (width) + "x" + juce::String (height) + ".png");
    if (!writePng (editor->createComponentSnapshot (editor->getLocalBounds()), tunerFile))
        ++failures;
    std::cout << tunerFile.getFullPathName() << "\n";
    editor->toggleTuner();

    editor.reset();
    return failures == 0 ? 0 : 1;
}
