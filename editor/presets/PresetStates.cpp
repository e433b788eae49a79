/*
 * Turns both forms of factory preset, lists of plain values and XML text, into parameter trees,
 * and prepares a tree for being applied. factorySet sends the code lists through fromParameters
 * and parses the table rows, so both end up as the same record. Migration is left to toApply, so
 * the factory trees stay as their tables give them.
 */
#include "editor/presets/PresetStates.h"

#include "engine/PluginProcessor.h"

namespace
{
const juce::Identifier stateType { "PARAMS" };
const juce::Identifier paramType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
} // namespace

namespace preset_states
{
juce::ValueTree fromParameters (const std::vector<PresetParameter>& parameters)
{
    juce::ValueTree state (stateType);
    for (const auto& parameter : parameters)
    {
        juce::ValueTree child (paramType);
        child.setProperty (idProperty, parameter.parameterID, nullptr);
        child.setProperty (valueProperty, (double) parameter.value, nullptr);
        state.appendChild (child, nullptr);
    }
    return state;
}

std::vector<CategorisedPreset> factorySet()
{
    std::vector<CategorisedPreset> presets;
    for (int i = 0; i < factory_presets::numCodePresets; ++i)
    {
        const auto& preset = factory_presets::codePresets[i];
        presets.push_back (
            { factory_presets::codePresetCategory, { preset.name, fromParameters (*preset.parameters) } });
    }

    for (int i = 0; i < factory_presets::numRecords; ++i)
    {
        const auto& record = factory_presets::records[i];
        if (const auto xml = juce::XmlDocument::parse (record.xml))
            presets.push_back ({ record.category, { record.name, juce::ValueTree::fromXml (*xml) } });
    }
    return presets;
}

juce::ValueTree toApply (const juce::ValueTree& state, const juce::String& name)
{
    // A ValueTree is a shared handle, so the copy must come before the steps below that write in
    // place; without it they could change the caller's preset.
    auto tree = VORTELUXAudioProcessor::migratePedalParameters (state).createCopy();
    VORTELUXAudioProcessor::migratePedalRouting (tree);
    VORTELUXAudioProcessor::migrateFxStereo (tree);
    tree.setProperty (presetNameProperty, name, nullptr);
    return tree;
}
} // namespace preset_states
