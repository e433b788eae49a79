/*
 * Gives tests a way to the editor's members through static accessors, and builds a fixture whose
 * editor records its menus, notices and links in vectors. PanelFixture first redirects the preset
 * roots to a temporary folder, then builds the processor and editor, then swaps in presenters that
 * store what they are given. A test triggers an action, looks at the newest record and, for a
 * menu, calls the stored onResult to play the user's choice. linesOf and findLine turn a recorded
 * menu into plain data that can be compared.
 */
#pragma once

#include "editor/PluginEditor.h"
#include "editor/bubble/SliderValueListenerImpl.h"
#include "editor/overlays/InfoOverlay.h"
#include "editor/overlays/ModalOverlay.h"
#include "editor/presets/PresetFiles.h"
#include "engine/PluginProcessor.h"
#include "tests/editor/EditorTestAccess.h"
#include "tests/support/EditorMouseEvents.h"

#include <memory>
#include <vector>

// Reaches the editor's value bubble, MIDI-learn menus, presets and dialogs for the tests.
struct EditorPanelTestAccess
{
    using Editor = VORTELUXAudioProcessorEditor;

    static juce::Label* valueBubble (Editor& e) { return e.valueBubble.get(); }
    static juce::Slider::Listener* sliderListener (Editor& e) { return e.sliderValueListener.get(); }
    static std::vector<BoardUnit>& fxUnits (Editor& e) { return e.fxUnits; }
    static juce::OwnedArray<LayoutElement>& layoutElements (Editor& e) { return e.layoutElements; }

    static void showMidiMenu (Editor& e, const juce::String& id) { e.showMidiMenu (id); }
    // The index is used as it comes, so it must be zero or more and below the number of readouts.
    static PellanReadoutButton& readout (Editor& e, int index) { return e.readoutButtons[(size_t)index]; }
    // Runs one timer step directly, without waiting for the message loop to deliver it.
    static void timerTick (Editor& e) { e.timerCallback(); }

    // Refers to the editor's own map, so a later createFactoryPresets shows through a reference
    // already held.
    static const FactoryPresetMap& factoryPresets (Editor& e) { return e.factoryPresets; }
    static void createFactoryPresets (Editor& e) { e.createFactoryPresets(); }
    static juce::String& currentPresetName (Editor& e) { return e.currentPresetName; }
    static int& currentPresetIndex (Editor& e) { return e.currentPresetIndex; }
    static juce::File& presetFolder (Editor& e) { return e.presetFolder; }
    static void ensurePresetFolder (Editor& e) { e.ensurePresetFolder(); }
    static void identifyStartupPreset (Editor& e) { e.identifyStartupPreset(); }
    static juce::Array<juce::File> listUserPresets (Editor& e) { return e.listUserPresets(); }
    // Lists the user files afresh on each call, so an entry's position can shift once files are
    // saved or removed.
    static std::vector<PresetListEntry> allPresets (Editor& e)
    {
        return Editor::collectPresets (e.factoryPresets, e.listUserPresets());
    }
    static void openPresetMenu (Editor& e) { e.onPresetOpenClicked(); }
    static void choosePresetMenuItem (Editor& e, int itemID) { e.handlePresetMenuResult (itemID); }
    static void next (Editor& e) { e.loadNextPreset(); }
    static void previous (Editor& e) { e.loadPreviousPreset(); }
    static void loadPresetFile (Editor& e, const juce::File& file) { e.loadPresetFile (file); }
    static void savePresetFile (Editor& e, const juce::String& name, const juce::File& file)
    {
        e.savePresetFile (name, file);
    }
    static juce::String sanitise (const juce::String& text) { return Editor::sanitisePresetName (text); }
    static void save (Editor& e) { e.onPresetSaveClicked(); }
    static void remove (Editor& e) { e.onPresetRemoveClicked(); }

    static void catchMenus (Editor& e, Editor::MenuPresenter presenter)
    {
        e.menuPresenter = std::move (presenter);
    }
    static void catchNotices (Editor& e, Editor::NoticePresenter presenter)
    {
        e.noticePresenter = std::move (presenter);
    }
    static void catchLinks (Editor& e, Editor::LinkOpener opener) { e.linkOpener = std::move (opener); }
};

// A preset folder of its own below a temporary folder, for as long as it lives.
struct TemporaryPresetRoots
{
    TemporaryPresetRoots()
        : root (juce::File::createTempFile ("vortelux-panels")),
          roots (root.getChildFile ("documents"), root.getChildFile ("temp"))
    {
    }

    // This body runs before the members are destroyed, so the folder is deleted while the
    // redirected roots are still in place.
    ~TemporaryPresetRoots() { root.deleteRecursively(); }

    juce::File presetFolder() const
    {
        return root.getChildFile ("documents").getChildFile ("VORTELUX").getChildFile ("Presets");
    }

    // Must stay declared before roots, whose initializer builds both of its paths from this one.
    juce::File root;
    preset_files::ScopedRootsForTesting roots;
};

// A processor and its editor with the editor's menus, notices and links caught instead of shown,
// and the preset folder in a temporary documents folder of its own (made before the editor opens).
struct PanelFixture : TemporaryPresetRoots, EditorFixture
{
    struct Menu
    {
        juce::PopupMenu menu;
        juce::PopupMenu::Options options;
        // Takes the chosen item ID. The editor hears of no choice until a test calls this.
        std::function<void (int)> onResult;
    };
    struct Notice
    {
        juce::MessageBoxIconType icon;
        juce::String title, message;
    };

    // Both bases are complete when this body runs, so anything the editor presents during its own
    // construction is not recorded. The callbacks capture this, so the fixture must stay at the
    // address where it was built.
    PanelFixture()
    {
        using Access = EditorPanelTestAccess;
        Access::catchMenus (
            *editor,
            [this] (juce::PopupMenu menu, juce::PopupMenu::Options options,
                    std::function<void (int)> onResult) {
                menus.push_back ({std::move (menu), std::move (options), std::move (onResult)});
            });
        Access::catchNotices (
            *editor,
            [this] (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message) {
                notices.push_back ({icon, title, message});
            });
        Access::catchLinks (*editor,
                            [this] (const juce::URL& url) { links.push_back (url.toString (true)); });
    }

    // Looks at the direct children of parent only, in their back-to-front order. The pointers are
    // borrowed and end with the overlays.
    template <typename Overlay> std::vector<Overlay*> overlays (juce::Component& parent) const
    {
        std::vector<Overlay*> found;
        for (auto* child : parent.getChildren())
            if (auto* overlay = dynamic_cast<Overlay*> (child))
                found.push_back (overlay);
        return found;
    }

    std::vector<Menu> menus;
    std::vector<Notice> notices;
    std::vector<juce::String> links;
};

// One item of a menu, flattened: sub-menus keep their items under the item that opens them.
struct MenuLine
{
    int itemID = 0;
    juce::String text;
    bool enabled = true;
    bool header = false;
    bool separator = false;
    juce::Colour colour;
    std::vector<MenuLine> children;
};

// The iterator stays on one level, so each sub-menu is walked by a recursive call. Headers and
// separators become lines too and count towards an index.
inline std::vector<MenuLine> linesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // The values are matched by position, so they must keep the order of MenuLine's fields.
        MenuLine line{item.itemID, item.text, item.isEnabled, item.isSectionHeader, item.isSeparator,
                      item.colour, {}};
        if (item.subMenu != nullptr)
            line.children = linesOf (*item.subMenu);
        lines.push_back (std::move (line));
    }
    return lines;
}

// Returns the first exact match on this level, or null; pass a line's children to search its
// sub-menu. The result points into lines, so that vector must outlive it.
inline const MenuLine* findLine (const std::vector<MenuLine>& lines, const juce::String& text)
{
    for (const auto& line : lines)
        if (line.text == text)
            return &line;
    return nullptr;
}
