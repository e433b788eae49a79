// Writes PNG pictures of the editor: one per page (pedal board, amplifier, effects), the tuner dropped
// in (without a pitch, in tune and sharp), the information overlay, a knob's value bubble, the preset
// dialogs and three of the pedal board (full, with an empty slot hovered, in a drag), at the size
// given on the command line (default 2000 by 1348).
//   editor_snapshot <output folder> [width height]
// The meters show a steady signal so that their lit segments can be judged. Needs a display
// (run it under xvfb-run where there is none).
#include "editor/PluginEditor.h"
#include "editor/overlays/InfoOverlay.h"
#include "editor/overlays/ModalOverlay.h"
#include "editor/presets/PresetFiles.h"
#include "engine/PluginProcessor.h"
#include "tests/support/EditorMouseEvents.h"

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

void setParameter (VORTELUXAudioProcessor& processor, const char* id, float plainValue)
{
    if (auto* parameter = processor.parameters.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// The pedal board full, with the other three pedals and an empty slot hovered, and in a drag.
int writeBoardSnapshots (VORTELUXAudioProcessor& processor, VORTELUXAudioProcessorEditor& editor,
                         const juce::File& folder, const juce::String& size)
{
    int failures = 0;
    const auto write = [&] (const char* name)
    {
        const auto file = folder.getChildFile (juce::String ("editor_") + name + "_" + size + ".png");
        if (!writePng (editor.createComponentSnapshot (editor.getLocalBounds()), file))
            ++failures;
        std::cout << file.getFullPathName() << "\n";
    };

    editor.setPage (0);
    setParameter (processor, "pedalChain", (float)0x4321);
    for (const auto* id : {"p1On", "p3On", "p2Mode"})
        setParameter (processor, id, 1.0f);
    settle();
    editor.mouseMove (mouseAt (editor, {1941, 361}, {1941, 361})); // Chaos's REMOVE button
    editor.repaint();
    settle();
    write ("board_full");

    setParameter (processor, "pedalChain", (float)0x0765);
    for (const auto* id : {"p5On", "p7On", "p6Push"})
        setParameter (processor, id, 1.0f);
    settle();
    editor.mouseMove (mouseAt (editor, {1750, 800}, {1750, 800})); // the empty slot
    settle();
    write ("board_mox");

    const juce::Point<int> grab (700, 800);
    editor.mouseMove (mouseAt (editor, {10, 10}, {10, 10}));
    editor.mouseDown (mouseAt (editor, grab, grab));
    editor.mouseDrag (mouseAt (editor, {1020, 760}, grab));
    settle();
    write ("board_drag");
    editor.mouseUp (mouseAt (editor, grab, grab));
    settle();
    return failures;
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

    // The editor's preset folder goes to a temporary folder, not the user's documents.
    const auto presetRoot = juce::File::createTempFile ("vortelux-snapshot");
    const preset_files::ScopedRootsForTesting presetRoots (presetRoot, presetRoot);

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
    settle();

    failures +=
        writeBoardSnapshots (processor, *editor, folder, juce::String (width) + "x" + juce::String (height));

    const auto suffix = "_" + juce::String (width) + "x" + juce::String (height) + ".png";
    const auto shoot = [&] (const juce::String& name)
    {
        settle();
        const auto file = folder.getChildFile ("editor_" + name + suffix);
        if (!writePng (editor->createComponentSnapshot (editor->getLocalBounds()), file))
            ++failures;
        std::cout << file.getFullPathName() << "\n";
    };

    // The tuner with a pitch: A 4 in tune, then A# 4 a little sharp.
    for (const auto& [frequency, name] : {std::pair<float, const char*>{440.0f, "tuner_in_tune"},
                                          std::pair<float, const char*>{470.0f, "tuner_sharp"}})
    {
        processor.tunerFrequency = frequency;
        editor->toggleTuner();
        shoot (name);
        editor->toggleTuner();
    }

    editor->showInfoOverlay();
    shoot ("info");
    for (auto* child : editor->getChildren())
        if (auto* overlay = dynamic_cast<InfoOverlay*> (child))
        {
            overlay->close();
            break;
        }

    // A knob being dragged shows its value above it.
    for (auto* child : editor->getChildren())
        if (auto* knob = dynamic_cast<juce::Slider*> (child);
            knob != nullptr && child->getComponentID() == "pre")
        {
            const auto centre = knob->getLocalBounds().getCentre().toFloat();
            knob->mouseDown (mouseEventOn (*knob, centre));
            knob->mouseDrag (mouseEventOn (*knob, centre.translated (0.0f, -40.0f)));
            shoot ("value_bubble");
            knob->mouseUp (mouseEventOn (*knob, centre.translated (0.0f, -40.0f)));
            break;
        }

    auto* nameDialog = new ModalOverlay (editor.get(), "Save Preset", "Crunch Rhythm", nullptr);
    shoot ("save_dialog");
    nameDialog->dismiss();
    auto* question = new ModalOverlay (editor.get(), "Overwrite preset?",
                                       "A preset named \"Crunch Rhythm\" already exists. Overwrite?",
                                       "Overwrite", "Cancel", nullptr);
    shoot ("overwrite_dialog");
    question->dismiss();

    editor.reset();
    presetRoot.deleteRecursively();
    return failures == 0 ? 0 : 1;
}
