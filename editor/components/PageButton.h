#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vortelux
{
// An image button with a second action for a popup-menu (right) click, which never presses the
// button itself.
class PageButton : public juce::ImageButton
{
public:
    PageButton() : juce::ImageButton (juce::String()) {}

    std::function<void()> onPopupClick;
    int shownState = -1; // selected + 2 * bypassed, as last drawn; -1 before the first update
    bool popupClickActive = false;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
};
} // namespace vortelux
