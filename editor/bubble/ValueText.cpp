/*
 * Works out the bubble's wording and bounds from plain values. In format, later choices replace
 * earlier ones: the number, the parameter's own text, the board format, then the note division.
 * placeAbove picks a side of the control first and clamps to the editor afterwards.
 */
#include "editor/bubble/ValueText.h"

#include "dsp/fx/NoteDivisions.h"

#include <cmath>

namespace
{
constexpr double settingScale = 10.0;

constexpr int minimumBubbleWidth = 60, bubbleHeight = 24;
constexpr int gapAbove = 30, gapBelow = 6, edgeMargin = 4, bottomMargin = 28;

bool isPlainNumber (const juce::String& text)
{
    return text.containsOnly ("0123456789,-.");
}
} // namespace

namespace value_text
{
juce::String format (const Reading& reading)
{
    auto text = reading.interval >= 1.0 ? juce::String ((juce::int64)std::round (reading.value))
                                        : juce::String (reading.value, 2);

    // Own text that is just a number, such as "-12.5", loses to the number formatted above; "+3
    // st" replaces it.
    if (reading.ownText.isNotEmpty() && !isPlainNumber (reading.ownText))
        text = reading.ownText;

    if (reading.format.isNotEmpty())
    {
        if (reading.format == typeFormat)
        {
            const auto index = juce::jlimit (0.0, 3.0, std::round (reading.value));
            text = chamberTypeNames[(int)index];
        }
        else
        {
            // Any format other than "type" lands here; a proportion of 0.5 reads "5.0".
            text = juce::String (settingScale * juce::jlimit (0.0, 1.0, reading.proportion), 1);
        }

        // Sits inside the format branch, so a control without a board format does not show a
        // division.
        if (reading.isSyncedEchoTime)
            text = brekka::dsp::noteDivisionName (brekka::dsp::syncDivisionIndex ((float)reading.value));
    }
    return text;
}

juce::Rectangle<int> placeAbove (juce::Rectangle<int> control, int editorWidth, int editorHeight)
{
    const int width = std::max (minimumBubbleWidth, control.getWidth());
    int x = control.getX() + control.getWidth() / 2 - width / 2;
    int y = control.getY() - gapAbove;
    if (y < 0)
        y = control.getBottom() + gapBelow;

    x = x <= edgeMargin - 1 ? edgeMargin : std::min (x, editorWidth - width - edgeMargin);
    // The bottom margin of 28 is the bubble's 24 plus the 4 pixel edge.
    y = y < edgeMargin ? edgeMargin : std::min (y, editorHeight - bottomMargin);
    return {x, y, width, bubbleHeight};
}
} // namespace value_text
