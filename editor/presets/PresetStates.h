#pragma once

#include "editor/presets/FactoryPreset.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// The parameter trees of presets: the factory set built from its tables, and the tree a preset is
// applied as. The preset browser and the sound references both go through these.
namespace preset_states
{
// The root property that names the preset a state came from.
inline const juce::Identifier presetNameProperty { "vorteLuxCurrentPresetName" };

// A "PARAMS" tree with one "PARAM" child (its "id" and plain "value") per parameter, in order.
juce::ValueTree fromParameters (const std::vector<PresetParameter>& parameters);

// One factory preset and its category.
struct CategorisedPreset
{
    juce::String category;
    FactoryPreset preset;
};

// The factory set in table order: the presets built in code, then the table rows whose document
// parses (rows that do not are left out).
std::vector<CategorisedPreset> factorySet();

// The tree that applying a preset replaces the processor's state with: a migrated deep copy of the
// preset's tree, so that neither the factory set's trees nor the caller's become the live tree
// that later parameter changes write into, named by presetNameProperty.
juce::ValueTree toApply (const juce::ValueTree& state, const juce::String& name);
} // namespace preset_states
