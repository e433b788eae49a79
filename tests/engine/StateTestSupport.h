/*
 * Wraps a processor's parameters and its state block in short functions, so tests can work in
 * plain units and edit a state as a tree. saveState and treeOf lead from a processor to a tree,
 * blockOf and loadState lead back, and paramTree builds a tree from nothing.
 */
#pragma once

#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

// Small helpers shared by the state, migration, preset and MIDI-mapping tests.
namespace state_test
{
// Throws on an unknown id, so a mistyped one fails the test with its name. The processor owns the
// parameter, so the reference must not outlive it.
inline juce::RangedAudioParameter& parameter (VORTELUXAudioProcessor& processor, const juce::String& id)
{
    auto* found = processor.parameters.getParameter (id);
    if (found == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());
    return *found;
}

// Reads the value in its own unit, not from 0 to 1. The id must exist, as the pointer is used
// unchecked.
inline float plainValue (VORTELUXAudioProcessor& processor, const juce::String& id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

// The conversion snaps the value and limits it to the parameter's range, so a value outside is not
// kept as given.
inline void setPlain (VORTELUXAudioProcessor& processor, const juce::String& id, float value)
{
    auto& p = parameter (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

inline juce::MemoryBlock saveState (VORTELUXAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Reports nothing about a refused block; a test has to compare the processor before and after.
inline void loadState (VORTELUXAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// The XML tree of a state block, read without the processor's own checks.
inline juce::ValueTree treeOf (const juce::MemoryBlock& block)
{
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
        return juce::ValueTree::fromXml (*xml);
    return {};
}

// An invalid tree has no XML and gives an empty block.
inline juce::MemoryBlock blockOf (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    if (auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

// Returns a handle to the node in the tree, so setting a property on the result edits the tree.
// The first match wins; without one the result is invalid.
inline juce::ValueTree findParam (const juce::ValueTree& tree, const juce::String& id)
{
    for (const auto& child : tree)
        if (child.hasType ("PARAM") && child["id"].toString() == id)
            return child;
    return {};
}

// A parameter tree as a restored state holds it: "PARAM" children with their values as texts.
inline juce::ValueTree paramTree (std::initializer_list<std::pair<const char*, const char*>> values)
{
    juce::ValueTree tree ("PARAMS");
    for (const auto& [id, value] : values)
    {
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", id, nullptr);
        // A null value gives an element that has an id but no "value" property, which is not the
        // same as an empty text.
        if (value != nullptr)
            child.setProperty ("value", value, nullptr);
        tree.appendChild (child, nullptr);
    }
    return tree;
}

// Every parameter's plain value, in host order.
inline std::vector<float> allValues (VORTELUXAudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            values.push_back (ranged->convertFrom0to1 (ranged->getValue()));
    return values;
}
} // namespace state_test
