// MIDI learn: the per-control menus, the overview and the Mono/Stereo readouts.
// Placeholder: the menus land with MIDI learn; the readout pairs exist but are not wired yet.
#include "editor/PluginEditor.h"

#include "editor/layout/DesignSpace.h"

void VORTELUXAudioProcessorEditor::initialiseMidiControls()
{
}

void VORTELUXAudioProcessorEditor::updateReadoutButtons()
{
}

void VORTELUXAudioProcessorEditor::showMidiOverview (juce::Component*)
{
}

void VORTELUXAudioProcessorEditor::placeReadoutPair (PellanReadoutButton& first, PellanReadoutButton& second,
                                                     const BoardUnit& unit)
{
    constexpr int pairY = 1177, buttonWidth = 116, buttonHeight = 34, secondOffset = 150, centreOffset = 133;
    const int x0 = unit.x + unit.width / 2 - centreOffset;
    first.setBounds (toScreen ({x0, pairY, buttonWidth, buttonHeight}));
    second.setBounds (toScreen ({x0 + secondOffset, pairY, buttonWidth, buttonHeight}));
}
