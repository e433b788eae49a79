/*
 * Routes a popup click to its own callback and keeps the matching drag and release from the image
 * button, which would otherwise see a release without its press.
 */
#include "editor/components/PageButton.h"

namespace vortelux
{
void PageButton::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
    {
        // Set before the callback, so the flag already holds while it runs.
        popupClickActive = true;
        if (onPopupClick)
            onPopupClick();
        return;
    }
    popupClickActive = false;
    juce::ImageButton::mouseDown (event);
}

void PageButton::mouseDrag (const juce::MouseEvent& event)
{
    if (!popupClickActive)
        juce::ImageButton::mouseDrag (event);
}

void PageButton::mouseUp (const juce::MouseEvent& event)
{
    if (popupClickActive)
    {
        popupClickActive = false;
        return;
    }
    juce::ImageButton::mouseUp (event);
}
} // namespace vortelux
