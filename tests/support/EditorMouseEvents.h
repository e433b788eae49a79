#pragma once

#include "editor/PluginEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events that drive the editor without a mouse, for the tests, the benchmarks and the snapshot
// tool.

// An event on the component at a local position, its button pressed at downAt (a drag when the two
// differ); the left button unless other modifiers are given.
inline juce::MouseEvent
mouseEventOn (juce::Component& component, juce::Point<float> position, juce::Point<float> downAt,
              juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return {source,     position,   mods, 0.0f,   0.0f, 0.0f, 0.0f, 0.0f,
            &component, &component, now,  downAt, now,  1,    position != downAt};
}

// An event on the component at a local position, its button pressed there.
inline juce::MouseEvent
mouseEventOn (juce::Component& component, juce::Point<float> position,
              juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    return mouseEventOn (component, position, position, mods);
}

// A left-button event on the editor at a design point, pressed at the design point downAt.
inline juce::MouseEvent mouseAt (VORTELUXAudioProcessorEditor& editor, juce::Point<int> design,
                                 juce::Point<int> downAt)
{
    const auto at = editor.toScreen ({design.x, design.y, 0, 0}).getPosition().toFloat();
    const auto down = editor.toScreen ({downAt.x, downAt.y, 0, 0}).getPosition().toFloat();
    return mouseEventOn (editor, at, down);
}
