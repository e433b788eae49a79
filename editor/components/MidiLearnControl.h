/*
 * Sorts a mouse gesture at the press: an ordinary one goes to the wrapped control, while a popup
 * click opens the menu and is withheld from it until release.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A knob or switch whose popup-menu (right) click opens its MIDI-learn menu instead of moving it.
template <typename ControlType> class MidiLearnControl : public ControlType
{
public:
    std::function<void()> onMidiLearnMenu;
    bool popupClickInProgress = false;

    void mouseDown (const juce::MouseEvent& event) override
    {
        // Decided once per press, so a modifier key changed during the drag cannot hand the
        // control half a gesture.
        popupClickInProgress = event.mods.isPopupMenu();
        if (!popupClickInProgress)
        {
            ControlType::mouseDown (event);
            return;
        }
        if (onMidiLearnMenu)
            onMidiLearnMenu();
    }

    void mouseDrag (const juce::MouseEvent& event) override
    {
        if (!popupClickInProgress)
            ControlType::mouseDrag (event);
    }

    void mouseUp (const juce::MouseEvent& event) override
    {
        if (!popupClickInProgress)
            ControlType::mouseUp (event);
        // Cleared after the test above, which still needs the flag.
        popupClickInProgress = false;
    }
};
