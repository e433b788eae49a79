#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// One value of a preset built in code: a parameter ID and its plain value in the parameter's own
// range (decibels for "gate", 1..9 for "ampProfile", the choice index for "fx2Type", 0 or 1 for
// switches).
struct PresetParameter
{
    const char* parameterID;
    float value;
};

// One built-in preset: its name and its parameter tree ("PARAMS" with "PARAM" children).
struct FactoryPreset
{
    juce::String name;
    juce::ValueTree state;
};

// One row of the factory table: the category, the preset's name and its parameter tree as a
// one-line XML document that names the preset in its root's "vorteLuxCurrentPresetName".
struct FactoryPresetRecord
{
    const char* category;
    const char* name;
    const char* xml;
};

namespace factory_presets
{
// The table rows, in menu order within their categories.
extern const FactoryPresetRecord records[];
extern const int numRecords;

// The presets built in code from lists of values, in order, with their category.
struct CodePreset
{
    const char* name;
    const std::vector<PresetParameter>* parameters;
};
inline constexpr const char* codePresetCategory = "Quill Harbor";
extern const CodePreset codePresets[];
extern const int numCodePresets;
} // namespace factory_presets
