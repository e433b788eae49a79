#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The user's preset files: where they live, how they are named, listed, written and read.
namespace preset_files
{
inline constexpr const char* extension = ".preset";

// The name of a preset saved without one.
inline constexpr const char* untitledName = "untitled";

// "VORTELUX/Presets" below the user's documents folder, and the same below the temporary folder
// for when that cannot be created.
juce::File documentsFolder();
juce::File fallbackFolder();

// Lets tests and tools put both roots somewhere of their own while it lives, so that they never
// touch the user's folders (message thread; the previous roots come back when it goes).
class ScopedRootsForTesting
{
public:
    ScopedRootsForTesting (const juce::File& documentsRoot, const juce::File& temporaryRoot);
    ~ScopedRootsForTesting();

private:
    juce::File previousDocuments, previousTemporary;

    JUCE_DECLARE_NON_COPYABLE (ScopedRootsForTesting)
};

// The file-name form of a preset name: trimmed, each of / \ : * ? " < > | and every control
// character turned into an underscore, "untitled" when nothing is left.
juce::String sanitiseName (const juce::String& text);

// True for a name whose file Windows would take for a device: CON, PRN, AUX, NUL, COM1 to COM9 or
// LPT1 to LPT9, whatever the case, alone or before an extension.
bool isReservedName (const juce::String& presetName);

// The preset file for a name directly inside the folder; an invalid file when the name would
// reach outside it or is reserved.
juce::File fileFor (const juce::File& folder, const juce::String& presetName);

// File names compared ignoring case, extension included.
bool comesBefore (const juce::File& a, const juce::File& b);

// The ".preset" files directly inside the folder (hidden ones included), sorted.
juce::Array<juce::File> list (const juce::File& folder);

// The text a preset file holds: the declaration, an empty line and the tree, wrapped at 60 columns
// with CR LF line ends.
juce::String toText (const juce::ValueTree& tree);
bool write (const juce::ValueTree& tree, const juce::File& file);

// The largest preset file read, far above any this program writes.
inline constexpr juce::int64 maximumFileBytes = 1 << 20;

// The document of a preset file after the document checks of the state restore; null when the
// file is missing, a folder, larger than maximumFileBytes, or fails them.
std::unique_ptr<juce::XmlElement> readDocument (const juce::File& file);

// The parameter tree of a preset file, read as untrusted input with the checks of the state
// restore: a "PARAMS" root with "PARAM" elements, no repeated attributes, values made numbers
// (values that are not numbers removed). Invalid when the file is missing, a folder, or fails any
// check. The migrations are the caller's.
juce::ValueTree read (const juce::File& file);
} // namespace preset_files
