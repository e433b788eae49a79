// The preset browser: the factory set, the user's preset files, the preset menu, stepping through
// every preset, and applying a preset tree to the processor.
#include "editor/PluginEditor.h"

#include "editor/presets/PresetFiles.h"
#include "editor/presets/PresetStates.h"
#include "engine/PluginProcessor.h"

namespace
{
using preset_states::presetNameProperty;

constexpr const char* makersCategory = "Pellan Sound";
constexpr const char* partnerCategory = "Marrowfen Audio";

// Item IDs are told apart by range: factory presets count up from 1000 and have to stay below
// 2000, where the user files begin.
enum PresetMenuItem
{
    defaultItem = 1,
    emptyUserItem = 3,
    firstFactoryItem = 1000,
    firstUserItem = 2000
};
} // namespace

//==============================================================================
// The factory set.

void VORTELUXAudioProcessorEditor::createFactoryPresets()
{
    factoryPresets.clear();
    for (auto& [category, preset] : preset_states::factorySet())
        factoryPresets[category].add (std::move (preset));
}

//==============================================================================
// The preset folder and the combined list.

void VORTELUXAudioProcessorEditor::ensurePresetFolder()
{
    // Three attempts in order: the folder as it stands, the same folder newly created, then the
    // fallback. The fallback replaces presetFolder itself, so from then on listUserPresets looks
    // there too.
    if (presetFolder.getFullPathName().isNotEmpty() && presetFolder.exists())
        return;
    if (presetFolder.createDirectory().wasOk())
        return;
    presetFolder = preset_files::fallbackFolder();
    presetFolder.createDirectory();
}

juce::Array<juce::File> VORTELUXAudioProcessorEditor::listUserPresets() const
{
    return preset_files::list (presetFolder);
}

bool VORTELUXAudioProcessorEditor::comparePresetFiles (const juce::File& a, const juce::File& b)
{
    return preset_files::comesBefore (a, b);
}

juce::String VORTELUXAudioProcessorEditor::sanitisePresetName (const juce::String& text)
{
    return preset_files::sanitiseName (text);
}

// The two named categories come first when the map has them, then the others in the map's own
// order. The menu, the decoding of its item IDs and the combined list all use this order, and an
// ID or index means the same preset in each of them only while they do.
std::vector<juce::String>
VORTELUXAudioProcessorEditor::getFactoryPresetMenuOrder (const FactoryPresetMap& presets)
{
    std::vector<juce::String> order;
    for (const auto* first : {makersCategory, partnerCategory})
        if (presets.count (first) != 0)
            order.emplace_back (first);
    for (const auto& [category, list] : presets)
        if (std::find (order.begin(), order.end(), category) == order.end())
            order.push_back (category);
    return order;
}

// Builds the single sequence that currentPresetIndex points into: factory presets in menu order,
// then user files in the order given. A factory entry carries its state, a user entry only its
// file, which is read when it is loaded.
std::vector<PresetListEntry>
VORTELUXAudioProcessorEditor::collectPresets (const FactoryPresetMap& presets,
                                              const juce::Array<juce::File>& userFiles)
{
    std::vector<PresetListEntry> entries;
    for (const auto& category : getFactoryPresetMenuOrder (presets))
        for (const auto& preset : presets.at (category))
            entries.push_back ({preset.name, true, {}, preset.state, category});
    for (const auto& file : userFiles)
        entries.push_back ({file.getFileNameWithoutExtension(), false, file, {}, {}});
    return entries;
}

//==============================================================================
// The current preset and its label.

void VORTELUXAudioProcessorEditor::identifyStartupPreset()
{
    const auto state = audioProcessor.parameters.copyState();
    const auto text = preset_files::toText (state);
    const auto stored = state.getProperty (presetNameProperty).toString();

    // A stored name settles the label but not the index, which stays -1; stepPreset then looks the
    // name up. Without a stored name, the state's text is compared with the factory presets and
    // then with the user files.
    currentPresetIndex = -1;
    if (stored.isNotEmpty())
    {
        currentPresetName = stored;
        return;
    }

    const auto entries = collectPresets (factoryPresets, {});
    // An entry whose text is empty is passed over, so it cannot match a state that also gives
    // empty text.
    for (size_t i = 0; i < entries.size(); ++i)
        if (const auto presetText = preset_files::toText (entries[i].state);
            presetText.isNotEmpty() && presetText == text)
        {
            currentPresetName = entries[i].name;
            currentPresetIndex = (int)i;
            return;
        }

    const auto files = listUserPresets();
    for (int j = 0; j < files.size(); ++j)
        if (const auto xml = preset_files::readDocument (files[j]); xml != nullptr && xml->toString() == text)
        {
            currentPresetName = files[j].getFileNameWithoutExtension();
            // The entries hold factory presets alone here, so file j comes right after them in the
            // combined list: with 12 factory presets, file 2 gets index 14.
            currentPresetIndex = (int)entries.size() + j;
            return;
        }

    currentPresetName = defaultPresetName;
}

void VORTELUXAudioProcessorEditor::updatePresetLabel()
{
    presetLabel.setText (currentPresetName.isEmpty() ? juce::String (defaultPresetName) : currentPresetName,
                         juce::dontSendNotification);
}

//==============================================================================
// The preset menu.

juce::PopupMenu VORTELUXAudioProcessorEditor::buildPresetMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (defaultItem, defaultPresetName);

    juce::PopupMenu factory;
    // The ID runs on across categories without restarting: if the first has 3 presets they get
    // 1000 to 1002, and the next category starts at 1003.
    int itemID = firstFactoryItem;
    for (const auto& category : getFactoryPresetMenuOrder (factoryPresets))
    {
        juce::PopupMenu presets;
        for (const auto& preset : factoryPresets.at (category))
            presets.addItem (itemID++, preset.name);
        factory.addSubMenu (category, presets);
    }
    menu.addSubMenu ("Factory", factory);

    const auto files = listUserPresets();
    if (files.isEmpty())
    {
        menu.addItem (emptyUserItem, "User (empty)");
    }
    else
    {
        juce::PopupMenu user;
        for (int i = 0; i < files.size(); ++i)
            user.addItem (firstUserItem + i, files[i].getFileNameWithoutExtension());
        menu.addSubMenu ("User", user);
    }
    return menu;
}

void VORTELUXAudioProcessorEditor::onPresetOpenClicked()
{
    auto* anchor = presetStripButtons[presetOpen].get();
    // The menu's answer can come after the editor has been deleted; the safe pointer is then null
    // and the answer is dropped.
    juce::Component::SafePointer<VORTELUXAudioProcessorEditor> editor (this);
    presentMenu (buildPresetMenu(), juce::PopupMenu::Options().withTargetComponent (anchor),
                 [editor] (int itemID)
                 {
                     if (editor != nullptr)
                         editor->handlePresetMenuResult (itemID);
                 });
}

void VORTELUXAudioProcessorEditor::handlePresetMenuResult (int itemID)
{
    if (itemID == defaultItem)
    {
        audioProcessor.loadDefaultPreset();
        currentPresetName = defaultPresetName;
        currentPresetIndex = -1;
        updatePresetLabel();
        return;
    }

    if (itemID >= firstFactoryItem && itemID < firstUserItem)
    {
        // Counts through the presets in the order buildPresetMenu numbered them until the ID comes
        // up. With categories of 3 and 4 presets, 1004 is the second preset of the second
        // category.
        int count = firstFactoryItem;
        for (const auto& category : getFactoryPresetMenuOrder (factoryPresets))
            for (const auto& preset : factoryPresets.at (category))
                if (count++ == itemID)
                {
                    applyPresetState (preset.state, preset.name);
                    return;
                }
        return;
    }

    if (itemID >= firstUserItem)
    {
        // The folder as it is now counts, not as the menu showed it.
        const auto files = listUserPresets();
        // If files have gone since the menu opened, a position past the end loads nothing.
        if (const int i = itemID - firstUserItem; i < files.size())
            loadPresetFile (files[i]);
    }
}

//==============================================================================
// Stepping.

void VORTELUXAudioProcessorEditor::loadNextPreset()
{
    stepPreset (1);
}

void VORTELUXAudioProcessorEditor::loadPreviousPreset()
{
    stepPreset (-1);
}

void VORTELUXAudioProcessorEditor::stepPreset (int direction)
{
    const auto entries = collectPresets (factoryPresets, listUserPresets());
    const int n = (int)entries.size();
    if (n == 0)
        return;

    // Steps with wrap-around: of 5 entries, forward from 4 gives 0 and back from 0 gives 4. Adding
    // n before subtracting keeps the dividend from going negative, and the modulo brings an index
    // left over from a longer list back into range.
    const auto after = [n, direction] (int position)
    { return direction > 0 ? (position + 1) % n : (position + n - 1) % n; };

    // The starting point when the current preset is not in the list: the first entry going
    // forward, the last going back.
    int target = direction > 0 ? 0 : n - 1;
    if (currentPresetIndex >= 0)
    {
        target = after (currentPresetIndex);
    }
    else
    {
        // After a menu choice or a stored name there is no index, so the first entry of the same
        // name gives the position.
        const auto found =
            std::find_if (entries.begin(), entries.end(),
                          [this] (const PresetListEntry& entry) { return entry.name == currentPresetName; });
        if (found != entries.end())
            target = after ((int)(found - entries.begin()));
    }

    const auto& entry = entries[(size_t)target];
    if (entry.isFactory)
        applyPresetState (entry.state, entry.name);
    else
        loadPresetFile (entry.file);
    // Comes after the load because applyPresetState resets the index to -1.
    currentPresetIndex = target;
}

//==============================================================================
// Applying and saving.

void VORTELUXAudioProcessorEditor::loadPresetFile (const juce::File& file)
{
    const auto tree = preset_files::read (file);
    if (tree.isValid())
        applyPresetState (tree, file.getFileNameWithoutExtension());
}

void VORTELUXAudioProcessorEditor::applyPresetState (const juce::ValueTree& state, const juce::String& name)
{
    if (!state.isValid())
        return;

    audioProcessor.parameters.replaceState (preset_states::toApply (state, name));

    currentPresetName = name;
    // The name alone does not tell the place in the combined list, so the index is cleared here;
    // stepPreset, which knows it, sets it again.
    currentPresetIndex = -1;
    updatePresetLabel();
}

void VORTELUXAudioProcessorEditor::savePresetFile (const juce::String& name, const juce::File& file)
{
    ensurePresetFolder();
    auto tree = audioProcessor.parameters.copyState();
    // The copy gets the name first, so that the file carries it; the live state takes it only
    // after the write has succeeded. A failed save thus leaves the live state and the label
    // unchanged.
    tree.setProperty (presetNameProperty, name, nullptr);
    if (!preset_files::write (tree, file))
        return;

    audioProcessor.parameters.state.setProperty (presetNameProperty, name, nullptr);
    currentPresetName = name;
    updatePresetLabel();
}
