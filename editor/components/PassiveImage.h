#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vortelux
{
// An image, stretched to the component, that ignores the mouse.
std::unique_ptr<juce::Component> createPassiveImage (const juce::Image& image);
} // namespace vortelux
