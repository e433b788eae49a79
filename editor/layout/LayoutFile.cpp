/*
 * Turns the layout JSON into a list of owned elements and looks them up by name or group. parse
 * fills the list, and the find functions walk it from the front, so file order decides between
 * several matches. They return pointers into the list, or nullptr when nothing matches, and the
 * next parse makes those pointers invalid.
 */
#include "editor/layout/LayoutFile.h"

namespace layout_file
{
namespace
{
constexpr juce::juce_wchar byteOrderMark = 0xfeff;

bool containsIgnoringCase (const juce::String& text, const juce::String& part)
{
    // An empty part counts as contained, which lets callers leave a filter out by passing an empty
    // string.
    return part.isEmpty() || text.containsIgnoreCase (part);
}
} // namespace

void parse (const void* data, size_t sizeInBytes, juce::OwnedArray<LayoutElement>& elements)
{
    // The old elements are deleted before the input is checked, so null or empty data still leaves
    // an empty list.
    elements.clear (true);
    if (data == nullptr || sizeInBytes == 0)
        return;

    auto text = juce::String::fromUTF8 (static_cast<const char*> (data), (int)sizeInBytes);
    if (text[0] == byteOrderMark)
        text = text.substring (1);

    const auto parsed = juce::JSON::parse (text);
    // The array belongs to parsed, which must stay alive through the loop. Text that is not valid
    // JSON yields a void value, so the pointer is null here as well.
    const auto* entries = parsed.getArray();
    if (entries == nullptr)
        return;

    for (const auto& entry : *entries)
    {
        if (!entry.isObject())
            continue;

        auto element = std::make_unique<LayoutElement>();
        // A missing property becomes an empty string, or 0 for the numbers below, so an incomplete
        // entry is still added.
        element->name = entry.getProperty ("name", {}).toString();
        element->group = entry.getProperty ("group", {}).toString();
        element->type = entry.getProperty ("type", {}).toString();
        element->style = entry.getProperty ("style", {}).toString();
        element->x = (int)entry.getProperty ("x", 0);
        element->y = (int)entry.getProperty ("y", 0);
        element->width = (int)entry.getProperty ("width", 0);
        element->height = (int)entry.getProperty ("height", 0);
        // The list takes ownership and deletes the element later.
        elements.add (element.release());
    }
}

const LayoutElement* find (const juce::OwnedArray<LayoutElement>& elements, const juce::String& name)
{
    // The empty group matches every element, so only the name decides.
    return find (elements, name, {});
}

const LayoutElement* find (const juce::OwnedArray<LayoutElement>& elements, const juce::String& name,
                           const juce::String& groupText)
{
    // Both names are trimmed for the comparison, so " Gain " finds "gain"; the stored name keeps
    // its spaces.
    const auto wanted = name.trim();
    for (const auto* element : elements)
        if (element->name.trim().equalsIgnoreCase (wanted) &&
            containsIgnoringCase (element->group, groupText))
            return element;
    return nullptr;
}

const LayoutElement* findContaining (const juce::OwnedArray<LayoutElement>& elements,
                                     const juce::String& text)
{
    for (const auto* element : elements)
        if (containsIgnoringCase (element->name, text))
            return element;
    return nullptr;
}

const LayoutElement* findInGroup (const juce::OwnedArray<LayoutElement>& elements,
                                  const juce::String& groupText, const juce::String& nameText)
{
    for (const auto* element : elements)
        if (containsIgnoringCase (element->group, groupText) &&
            containsIgnoringCase (element->name, nameText))
            return element;
    return nullptr;
}
} // namespace layout_file
