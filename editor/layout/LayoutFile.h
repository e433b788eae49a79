#pragma once

#include "editor/layout/LayoutElement.h"

#include <juce_core/juce_core.h>

// Reading the layout file and finding its elements. The editor keeps the elements in file order.
namespace layout_file
{
// Replaces the elements with the entries of a UTF-8 JSON array (a leading byte-order mark is
// skipped). Anything but an array leaves the list empty; entries that are not objects are skipped.
void parse (const void* data, size_t sizeInBytes, juce::OwnedArray<LayoutElement>& elements);

// The first element whose trimmed name equals the trimmed name, ignoring case.
const LayoutElement* find (const juce::OwnedArray<LayoutElement>& elements, const juce::String& name);

// As above, and the element's group contains the group text ignoring case (empty matches all).
const LayoutElement* find (const juce::OwnedArray<LayoutElement>& elements, const juce::String& name,
                           const juce::String& groupText);

// The first element whose untrimmed name contains the text, ignoring case.
const LayoutElement* findContaining (const juce::OwnedArray<LayoutElement>& elements,
                                     const juce::String& text);

// The first element whose group contains the group text and whose name contains the name text.
const LayoutElement* findInGroup (const juce::OwnedArray<LayoutElement>& elements,
                                  const juce::String& groupText, const juce::String& nameText);
} // namespace layout_file
