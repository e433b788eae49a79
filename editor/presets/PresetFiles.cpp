#include "editor/presets/PresetFiles.h"

#include "engine/PluginProcessor.h"
#include "engine/StateDocument.h"

namespace
{
constexpr const char* productFolderName = "VORTELUX";
constexpr const char* presetsFolderName = "Presets";
constexpr const char* forbiddenCharacters = "/\\:*?\"<>|";

struct Roots
{
    juce::File documents, temporary;
};

Roots& testRoots()
{
    static Roots roots;
    return roots;
}

juce::File presetFolderBelow (const juce::File& root)
{
    return root.getChildFile (productFolderName).getChildFile (presetsFolderName);
}
} // namespace

namespace preset_files
{
juce::File documentsFolder()
{
    const auto& override = testRoots().documents;
    return presetFolderBelow (override != juce::File()
                                  ? override
                                  : juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
}

juce::File fallbackFolder()
{
    const auto& override = testRoots().temporary;
    return presetFolderBelow (
        override != juce::File() ? override : juce::File::getSpecialLocation (juce::File::tempDirectory));
}

ScopedRootsForTesting::ScopedRootsForTesting (const juce::File& documentsRoot,
                                              const juce::File& temporaryRoot)
    : previousDocuments (testRoots().documents), previousTemporary (testRoots().temporary)
{
    testRoots() = {documentsRoot, temporaryRoot};
}

ScopedRootsForTesting::~ScopedRootsForTesting()
{
    testRoots() = {previousDocuments, previousTemporary};
}

juce::String sanitiseName (const juce::String& text)
{
    juce::String result;
    for (const auto character : text.trim())
    {
        const bool forbidden = character < 0x20 || character == 0x7f ||
                               juce::CharPointer_ASCII (forbiddenCharacters).indexOf (character) >= 0;
        result << (forbidden ? juce::juce_wchar ('_') : character);
    }
    return result.isEmpty() ? juce::String (untitledName) : result;
}

bool isReservedName (const juce::String& presetName)
{
    // Windows reads the part before the first dot, less trailing blanks and dots, as the device.
    const auto base = sanitiseName (presetName).upToFirstOccurrenceOf (".", false, false).trimEnd();
    for (const auto* device : {"CON", "PRN", "AUX", "NUL"})
        if (base.equalsIgnoreCase (device))
            return true;
    for (const auto* prefix : {"COM", "LPT"})
        if (base.length() == 4 && base.startsWithIgnoreCase (prefix) && base[3] >= '1' && base[3] <= '9')
            return true;
    return false;
}

juce::File fileFor (const juce::File& folder, const juce::String& presetName)
{
    if (isReservedName (presetName))
        return {};
    const auto fileName = sanitiseName (presetName) + extension;
    const auto file = folder.getChildFile (fileName);
    // The sanitised name holds no separator, so this only fails on a name the file system reads
    // as something else; such a name is not written.
    if (file.getParentDirectory() != folder || file.getFileName() != fileName)
        return {};
    return file;
}

bool comesBefore (const juce::File& a, const juce::File& b)
{
    return a.getFileName().compareIgnoreCase (b.getFileName()) < 0;
}

juce::Array<juce::File> list (const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty() || !folder.exists())
        return {};
    auto files = folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + extension);
    std::sort (files.begin(), files.end(), comesBefore);
    return files;
}

juce::String toText (const juce::ValueTree& tree)
{
    if (const auto xml = tree.createXml())
        return xml->toString();
    return {};
}

bool write (const juce::ValueTree& tree, const juce::File& file)
{
    const auto xml = tree.createXml();
    return xml != nullptr && file != juce::File() && xml->writeTo (file);
}

std::unique_ptr<juce::XmlElement> readDocument (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || !file.existsAsFile() || file.getSize() > maximumFileBytes)
        return {};

    // A file may grow after its size was read, or not tell its size at all (a device, a pipe): no
    // more than the bound is ever read.
    juce::FileInputStream stream (file);
    juce::MemoryBlock data;
    if (stream.failedToOpen()
        || (juce::int64)stream.readIntoMemoryBlock (data, (juce::pointer_sized_int)maximumFileBytes + 1) > maximumFileBytes)
        return {};

    // Decoded as the framework's file reader does (byte-order marks, UTF-16), then checked as text.
    const auto text = juce::String::createStringFromData (data.getData(), (int)data.getSize());
    const auto utf8 = text.toUTF8();
    return state_document::parse (utf8.getAddress(), (int)utf8.sizeInBytes() - 1);
}

juce::ValueTree read (const juce::File& file)
{
    // The same checks as the processor's state restore: a tree of another kind would be saved
    // under its own root and then refused when the state comes back.
    const auto xml = readDocument (file);
    if (xml == nullptr || !state_document::isParameterDocument (*xml))
        return {};

    auto tree = juce::ValueTree::fromXml (*xml);
    if (!tree.isValid() || state_document::hasRepeatedProperty (tree))
        return {};
    VORTELUXAudioProcessor::sanitiseParameterValues (tree);
    return tree;
}
} // namespace preset_files
