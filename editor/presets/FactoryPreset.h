#pragma once

#include <juce_data_structures/juce_data_structures.h>

// One built-in preset: its name and its parameter tree ("PARAMS" with "PARAM" children).
struct FactoryPreset
{
    juce::String name;
    juce::ValueTree state;
};
