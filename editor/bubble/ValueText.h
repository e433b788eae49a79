#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The text and the place of the value bubble shown above a dragged knob or fader.
namespace value_text
{
// The component property a board control names its format in, and the two formats: a 0.0 to 10.0
// setting, or the chamber's room type.
inline const juce::Identifier formatProperty{"boardFmt"};
inline constexpr const char* settingFormat = "setting";
inline constexpr const char* typeFormat = "type";

// The chamber's room types by the "fx2Type" index.
inline constexpr const char* chamberTypeNames[] = {"ROOM", "PLATE", "HALL", "SPRING"};

// What the bubble's text is made from, read off the control.
struct Reading
{
    double value = 0.0;
    double interval = 0.0;         // 0 when the control's range is empty
    juce::String ownText;          // the control's own text for the value (the parameter's text)
    juce::String format;           // the board's format property: "setting", "type" or empty
    double proportion = 0.0;       // the value as a proportion of the control's travel
    bool isSyncedEchoTime = false; // the echo time knob while the echo follows the tempo
};

// Whole numbers for stepped controls, two decimals otherwise, the parameter's own text when it is
// more than a number ("+3 st"); board controls show a 0.0 to 10.0 setting, the chamber type its
// name and the synced echo time its note division.
juce::String format (const Reading& reading);

// The bubble's bounds in the editor: centred above the control (below it when there is no room),
// at least 60 wide and 24 high, kept 4 pixels inside the editor.
juce::Rectangle<int> placeAbove (juce::Rectangle<int> control, int editorWidth, int editorHeight);
} // namespace value_text
