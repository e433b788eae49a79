#pragma once

#include <juce_graphics/juce_graphics.h>

// Every picture of the editor, one function each.
namespace art
{
juce::Image drawAmpBackground();
juce::Image drawBoardBackground();
juce::Image drawCabinetPicture (int cabinet); // 0, 1, 2 for A, B, C; 3 for none

juce::Image drawAmpKnobStrip();
juce::Image drawCaptureKnobStrip();
juce::Image drawPedalStripKnobStrip();

juce::Image drawLogo (int state); // 0 normal, 1 over, 2 down
juce::Image drawPartnerLogo();
juce::Image drawSwitch (bool on);
juce::Image drawCabinetButton (bool on);
juce::Image drawPageButton (bool on);
juce::Image drawMeterStrip();
juce::Image drawCaptureLedRing();

enum class Icon
{
    open,
    previous,
    next,
    save,
    remove,
    settings
};
juce::Image drawIcon (Icon icon, int state, int width, int height);

juce::Image drawCaption (const juce::String& firstLine, const juce::String& secondLine, int width,
                         int height);
juce::Image drawPageText (const juce::String& text, int width, int height);

juce::Image drawRackTunerPanel();
juce::Image drawInfoBackground();
// The pedal board and effects pages.
juce::Image drawPedalPagePicture(); // the first four pedals in their slots
juce::Image drawMoxPedalsPicture(); // the two Mox pedals in the first two slots
juce::Image drawPedalPicture (int pedal);
juce::Image drawFxPagePicture();
juce::Image drawBoardKnobStrip();
juce::Image drawMoxKnobStrip();
juce::Image drawFootswitch (bool pressed);
juce::Image drawLed (int colour); // -1 for the unlit lamp
} // namespace art
