#include "engine/StateDocument.h"

#include <algorithm>
#include <vector>

namespace
{
// Our trees are three levels deep. The framework's parser recurses once per level, so a document
// nested thousands of levels deep would exhaust the stack of the thread that reads it.
constexpr int maxNestingDepth = 64;

bool isNestedTooDeeply (const char* text, int length)
{
    int depth = 0;
    for (int i = 0; i + 1 < length; ++i)
    {
        const char next = text[i + 1];
        if (text[i] == '<')
        {
            if (next == '/')
                --depth;
            else if (next != '?' && next != '!' && ++depth > maxNestingDepth)
                return true;
        }
        else if (text[i] == '/' && next == '>')
        {
            --depth;
        }
    }
    return false;
}

// We never write a document type. The framework expands the entities of one recursively, so a
// self-referencing entity would never return.
bool hasDocumentType (const char* text, int length)
{
    static constexpr char marker[] = "<!DOCTYPE";
    const auto* end = text + length;
    return std::search (text, end, marker, marker + sizeof (marker) - 1) != end;
}
} // namespace

namespace state_document
{
std::unique_ptr<juce::XmlElement> parse (const char* text, int length)
{
    if (text == nullptr || length <= 0)
        return {};
    if (! juce::CharPointer_UTF8::isValidString (text, length) || hasDocumentType (text, length) ||
        isNestedTooDeeply (text, length))
        return {};

    // The framework's parser steps one character past a character reference that ends the text
    // unterminated; a trailing blank, which XML allows after the root element, keeps it inside.
    return juce::parseXML (juce::String::fromUTF8 (text, length) + " ");
}

bool isParameterDocument (const juce::XmlElement& root)
{
    return root.hasTagName ("PARAMS") && root.getChildByName ("PARAM") != nullptr;
}

bool hasRepeatedProperty (const juce::ValueTree& tree)
{
    std::vector<const char*> names;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.push_back (tree.getPropertyName (i).getCharPointer().getAddress()); // names are pooled
    std::sort (names.begin(), names.end());
    if (std::adjacent_find (names.begin(), names.end()) != names.end())
        return true;

    for (const auto& child : tree)
        if (hasRepeatedProperty (child))
            return true;
    return false;
}
} // namespace state_document
