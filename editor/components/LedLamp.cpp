/*
 * Shows one of two pictures according to the lit flag, and draws nothing while the chosen picture
 * is invalid.
 */
#include "editor/components/LedLamp.h"

namespace vortelux
{
void LedLamp::setImages (const juce::Image& off, const juce::Image& on)
{
    offImage = off;
    onImage = on;
    repaint();
}

void LedLamp::setLit (bool shouldBeLit)
{
    // Setting the same state again costs no repaint.
    if (lit == shouldBeLit)
        return;
    lit = shouldBeLit;
    repaint();
}

void LedLamp::paint (juce::Graphics& g)
{
    const auto& image = lit ? onImage : offImage;
    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat());
}
} // namespace vortelux
