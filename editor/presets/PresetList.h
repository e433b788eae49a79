#pragma once

#include "editor/presets/FactoryPreset.h"
#include "engine/DefaultPresetName.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

// The factory set by category; categories in code-point order, presets in the order they were added.
using FactoryPresetMap = std::map<juce::String, juce::Array<FactoryPreset>>;

// One entry of the combined list that the preset menu offers and next and previous step through:
// the factory presets in menu order, then the user's files.
struct PresetListEntry
{
    juce::String name;
    bool isFactory = false;
    juce::File file;       // user entries only
    juce::ValueTree state; // factory entries only: shared with the factory set, not copied
    juce::String category; // factory entries only
};
