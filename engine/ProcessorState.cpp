#include "engine/PluginProcessor.h"

#include <algorithm>
#include <vector>

// The state block is the same in every deliverable: the bytes "VC2!", the byte length of the XML
// text (little-endian), the text on one line and a zero byte. The XML is the parameter tree with
// the MIDI bindings, the user's impulse-response path and the name of the last applied preset.
namespace
{
const juce::Identifier stateType { "PARAMS" };
const juce::Identifier paramType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
const juce::Identifier mappingsType { "MidiMappings" };
const juce::Identifier customIrPathProperty { "customIrPath" };
const juce::Identifier boardMigratedProperty { "boardMigrated" };

constexpr juce::uint32 stateMagic = 0x21324356;
constexpr int headerBytes = 8;

// Our trees are three levels deep. The framework's parser recurses once per level, so a block
// nested thousands of levels deep would exhaust the stack of the thread that restores it.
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

// An attribute named twice is not well-formed XML, though the framework's parser accepts it; the
// tree would then hold a parameter under one id and save it under the other.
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

// The XML of a state block; null unless the block is whole, well formed and parses.
std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return {};

    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0 || length > sizeInBytes - headerBytes)
        return {};

    const auto* text = bytes + headerBytes;
    if (! juce::CharPointer_UTF8::isValidString (text, length) || hasDocumentType (text, length) ||
        isNestedTooDeeply (text, length))
        return {};

    // The framework's parser steps one character past a character reference that ends the text
    // unterminated; a trailing blank, which XML allows after the root element, keeps it inside.
    return juce::parseXML (juce::String::fromUTF8 (text, length) + " ");
}
} // namespace

void VORTELUXAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto tree = parameters.copyState();

    // The framework writes a value only once it changed after the tree was replaced, so a
    // parameter that took its default from a tree that lacked it would be saved without one.
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (auto element = tree.getChildWithProperty (idProperty, ranged->paramID);
                element.isValid() && ! element.hasProperty (valueProperty))
                element.setProperty (valueProperty, ranged->convertFrom0to1 (ranged->getValue()), nullptr);

    // A restored state leaves its own bindings in the live tree; the current ones replace them.
    for (auto stale = tree.getChildWithName (mappingsType); stale.isValid();
         stale = tree.getChildWithName (mappingsType))
        tree.removeChild (stale, nullptr);
    tree.appendChild (midiMappings.toValueTree(), nullptr);

    tree.setProperty (customIrPathProperty, getCustomIrPath(), nullptr);
    tree.setProperty (boardMigratedProperty, true, nullptr);

    if (auto xml = tree.createXml())
        copyXmlToBinary (*xml, destData);
}

void VORTELUXAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Anything but one of our states (another plug-in's chunk, a damaged or cut block) changes
    // nothing.
    const auto xml = readStateXml (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (stateType.toString()) ||
        xml->getChildByName (paramType) == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid() || hasRepeatedProperty (tree))
        return;

    sanitiseParameterValues (tree);
    tree = migratePedalParameters (tree);
    migratePedalRouting (tree);
    migrateFxStereo (tree);
    parameters.replaceState (tree);

    // Board targets resolve through the restored "pedalChain", so the bindings come second.
    midiMappings.fromValueTree (tree.getChildWithName (mappingsType));

    setAmpBank (ampBankParam != nullptr && ampBankParam->load() > 0.5f);
    ensureStereoModels();

    // A file that is missing or cannot be loaded keeps its path, so that the next save still holds
    // it; an empty path, or the current one, leaves the user's impulse response as it is.
    const auto path = tree[customIrPathProperty].toString();
    if (path.isEmpty() || path == getCustomIrPath())
        return;
    if (juce::File::isAbsolutePath (path))
        if (const juce::File file (path); file.existsAsFile() && loadCustomImpulseResponse (file))
            return;
    setCustomIrPath (path);
}

juce::String VORTELUXAudioProcessor::getCustomIrPath() const
{
    const juce::ScopedLock lock (customIrPathLock);
    return customIrPath;
}

void VORTELUXAudioProcessor::setCustomIrPath (const juce::String& path)
{
    const juce::ScopedLock lock (customIrPathLock);
    customIrPath = path;
}
