// The information overlay.
// Placeholder: the overlay with its credits and links lands with the information overlay.
#include "editor/PluginEditor.h"

void VORTELUXAudioProcessorEditor::showInfoOverlay()
{
}
