// The pedal-board and effects pages.
// Placeholder: the board view, its units and its painting land with the pedal board; until then
// the two board pages show their background and the board keeps its initial slots.
#include "editor/PluginEditor.h"

void VORTELUXAudioProcessorEditor::createBoardControls()
{
}
void VORTELUXAudioProcessorEditor::syncBoardFromParameters()
{
}
void VORTELUXAudioProcessorEditor::updateBoardControls()
{
}
void VORTELUXAudioProcessorEditor::layoutBoard()
{
}
void VORTELUXAudioProcessorEditor::layoutBoardUnit (BoardUnit&)
{
}

void VORTELUXAudioProcessorEditor::setBoardUnitVisible (BoardUnit& unit, bool visible)
{
    for (auto& knob : unit.knobs)
        knob->setVisible (visible);
    for (auto* control : {(juce::Component*)unit.switch1.get(), (juce::Component*)unit.switch2.get(),
                          (juce::Component*)unit.footswitch.get(), (juce::Component*)unit.led.get()})
        if (control != nullptr)
            control->setVisible (visible);
}

void VORTELUXAudioProcessorEditor::paintBoard (juce::Graphics&)
{
}

void VORTELUXAudioProcessorEditor::mouseMove (const juce::MouseEvent&)
{
}
void VORTELUXAudioProcessorEditor::mouseExit (const juce::MouseEvent&)
{
}
void VORTELUXAudioProcessorEditor::mouseDown (const juce::MouseEvent&)
{
}
void VORTELUXAudioProcessorEditor::mouseDrag (const juce::MouseEvent&)
{
}
void VORTELUXAudioProcessorEditor::mouseUp (const juce::MouseEvent&)
{
}
