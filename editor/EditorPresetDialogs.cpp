// The preset dialogs behind the "save" and "remove" buttons: naming a preset, confirming an
// overwrite and confirming a removal, drawn inside the window.
#include "editor/PluginEditor.h"

#include "editor/overlays/ModalOverlay.h"
#include "editor/presets/PresetFiles.h"
#include "engine/PluginProcessor.h"

namespace
{
// Runs the save and remove dialogs and acts on their answers. Each dialog answers later through a
// callback holding a safe pointer to the editor, so these methods return before anything is
// written or deleted. trackDialog remembers each open dialog, and closeOpenDialogs dismisses those
// that still exist. A save under a name already in use goes through a second dialog, opened from
// the callback of the first.
constexpr const char* saveTitle = "Save Preset";
constexpr const char* removeTitle = "Remove Preset";

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}
} // namespace

void VORTELUXAudioProcessorEditor::trackDialog (ModalOverlay* dialog)
{
    // Entries turn null once their dialog is deleted, and clearing them here keeps the list from
    // growing with each dialog.
    openDialogs.erase (std::remove_if (openDialogs.begin(), openDialogs.end(),
                                       [] (const auto& open) { return open == nullptr; }),
                       openDialogs.end());
    openDialogs.emplace_back (dialog);
}

void VORTELUXAudioProcessorEditor::closeOpenDialogs()
{
    // A dialog attached to the window's root may outlive the editor; it goes without an answer.
    auto dialogs = std::move (openDialogs);
    // The list was moved out beforehand, so a change to openDialogs during a dismissal can't
    // disturb this loop.
    for (auto& dialog : dialogs)
        if (dialog != nullptr)
            dialog->dismiss();
}

void VORTELUXAudioProcessorEditor::onPresetSaveClicked()
{
    ensurePresetFolder();
    // The default preset's name is not offered for saving; the field starts empty instead.
    const auto initialText = currentPresetName == defaultPresetName ? juce::String() : currentPresetName;

    juce::Component::SafePointer<VORTELUXAudioProcessorEditor> editor (this);
    trackDialog (new ModalOverlay (
        this, saveTitle, initialText,
        [editor] (bool accepted, const juce::String& text)
        {
            // The editor is tested first because everything below uses it.
            if (editor == nullptr || !accepted)
                return;

            const auto trimmed = text.trim();
            // "  Lead  " is saved as "Lead", while blanks alone fall back to untitledName.
            const auto name = trimmed.isNotEmpty() ? trimmed : juce::String (preset_files::untitledName);
            if (preset_files::isReservedName (name))
            {
                editor->presentNotice (juce::MessageBoxIconType::WarningIcon, saveTitle,
                                       "The name " + quoted (name)
                                           + " is reserved by Windows for a device. Please choose another name.");
                return;
            }
            const auto file = preset_files::fileFor (editor->presetFolder, name);
            // An empty File means that no path could be made for the name, and the save ends
            // without a notice.
            if (file == juce::File())
                return;

            if (!file.existsAsFile())
            {
                editor->savePresetFile (name, file);
                return;
            }

            // Name and file are captured by value because the locals of this callback are gone
            // when the second answer comes. Declining leaves the existing file as it was.
            editor->trackDialog (new ModalOverlay (
                editor.getComponent(), "Overwrite preset?",
                "A preset named " + quoted (name) + " already exists. Overwrite?", "Overwrite", "Cancel",
                [editor, name, file] (bool overwrite)
                {
                    if (editor != nullptr && overwrite)
                        editor->savePresetFile (name, file);
                }));
        }));
}

void VORTELUXAudioProcessorEditor::onPresetRemoveClicked()
{
    if (currentPresetName.isEmpty() || currentPresetName == defaultPresetName)
    {
        presentNotice (juce::MessageBoxIconType::WarningIcon, removeTitle,
                       "No user preset is currently loaded.");
        return;
    }

    // The name is looked up in the folder's current list, ignoring case, so "lead" also finds a
    // file named "Lead".
    const auto files = listUserPresets();
    const auto* found =
        std::find_if (files.begin(), files.end(),
                      [this] (const juce::File& file)
                      { return file.getFileNameWithoutExtension().equalsIgnoreCase (currentPresetName); });
    if (found == files.end() || !found->existsAsFile())
    {
        presentNotice (juce::MessageBoxIconType::WarningIcon, removeTitle,
                       "The current preset is not a user preset and cannot be removed.");
        return;
    }

    // Copied because found points into files, which is destroyed when this method returns, before
    // the dialog answers.
    const auto file = *found;
    const auto name = file.getFileNameWithoutExtension();
    juce::Component::SafePointer<VORTELUXAudioProcessorEditor> editor (this);
    trackDialog (new ModalOverlay (
        this, removeTitle, "Are you sure you want to remove " + quoted (name) + "?", "Remove", "Cancel",
        [editor, file, name] (bool remove)
        {
            if (editor == nullptr || !remove)
                return;
            // Tested again, since the file may have vanished while the dialog was open.
            if (file.existsAsFile())
                file.deleteFile();
            // Another preset may have been loaded in the meantime, and then it stays loaded.
            // Otherwise the name, index, sound and label all go back to the default together.
            if (editor->currentPresetName == name)
            {
                editor->currentPresetName = defaultPresetName;
                editor->currentPresetIndex = -1;
                editor->audioProcessor.loadDefaultPreset();
                editor->updatePresetLabel();
            }
        }));
}
