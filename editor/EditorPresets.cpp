// The preset strip: current preset, preset folder and the preset actions.
// Placeholder: the factory set, the preset menu, stepping and the preset files land with the preset
// browser; until then the label shows the stored preset name or "Default".
#include "editor/PluginEditor.h"

#include "engine/PluginProcessor.h"

void VORTELUXAudioProcessorEditor::createFactoryPresets()
{
    factoryPresets.clear();
}

void VORTELUXAudioProcessorEditor::ensurePresetFolder()
{
}

void VORTELUXAudioProcessorEditor::identifyStartupPreset()
{
    const auto stored =
        audioProcessor.parameters.copyState().getProperty ("vorteLuxCurrentPresetName").toString();
    currentPresetName = stored.isNotEmpty() ? stored : juce::String ("Default");
    currentPresetIndex = -1;
}

void VORTELUXAudioProcessorEditor::updatePresetLabel()
{
    presetLabel.setText (currentPresetName.isEmpty() ? juce::String ("Default") : currentPresetName,
                         juce::dontSendNotification);
}

void VORTELUXAudioProcessorEditor::onPresetOpenClicked()
{
}
void VORTELUXAudioProcessorEditor::loadPreviousPreset()
{
}
void VORTELUXAudioProcessorEditor::loadNextPreset()
{
}
void VORTELUXAudioProcessorEditor::onPresetSaveClicked()
{
}
void VORTELUXAudioProcessorEditor::onPresetRemoveClicked()
{
}
