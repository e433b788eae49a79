// The information overlay, opened by the two logo buttons.
#include "editor/PluginEditor.h"

#include "editor/ArtworkFiles.h"
#include "editor/EmbeddedFiles.h"
#include "editor/overlays/InfoOverlay.h"

// Opens the information overlay at the bounds of the layout's "info_background" element, or shows
// a notice if that is absent, and closes overlays by searching the editor's children.
void VORTELUXAudioProcessorEditor::showInfoOverlay()
{
    const auto* element = findLayoutElement ("info_background");
    if (element == nullptr)
    {
        presentNotice (juce::MessageBoxIconType::InfoIcon, "Info",
                       "Info background element not found in layout JSON.");
        return;
    }
    applyLaterPictures();
    new InfoOverlay (this, embedded_files::image (artwork_files::infoBackground.fileName),
                     element->getBounds());
}

void VORTELUXAudioProcessorEditor::closeInfoOverlays()
{
    // Counts down so that an overlay leaving the child list doesn't shift the indices still to
    // come.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* overlay = dynamic_cast<InfoOverlay*> (getChildComponent (i)))
            overlay->close();
}
