#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vortelux
{
// A lamp drawn from an off picture and an on picture.
class LedLamp : public juce::Component
{
public:
    void setImages (const juce::Image& off, const juce::Image& on);
    void setLit (bool shouldBeLit);
    bool isLit() const { return lit; }

    void paint (juce::Graphics&) override;

private:
    juce::Image offImage, onImage;
    bool lit = false;
};
} // namespace vortelux
