#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// Checks for stored parameter documents that come from outside the program: a host's state block
// and the user's preset files. Both are parsed by the framework's XML reader, which must only ever
// see text it handles safely.
namespace state_document
{
// The root element of a UTF-8 XML text; null unless the text is valid UTF-8, declares no document
// type, is nested no deeper than our trees could ever be, and parses.
std::unique_ptr<juce::XmlElement> parse (const char* text, int length);

// True for a parameter tree of ours: a root "PARAMS" holding at least one "PARAM" element. Anything
// else (another program's data, a document cut short) must change nothing.
bool isParameterDocument (const juce::XmlElement& root);

// True when an element of the tree names one attribute twice. That is not well-formed XML, though
// the framework's parser accepts it; the tree would then hold a parameter under one id and save it
// under the other.
bool hasRepeatedProperty (const juce::ValueTree& tree);
} // namespace state_document
