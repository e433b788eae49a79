/*
 * Gives the board tests one way into the editor's board state, a recorder for its popup menus and
 * a ready-sized editor to click on. A typical test changes a parameter, calls sync so the slots
 * and units follow it, then reads them back through the accessors. For menus, CaughtMenu is hooked
 * in first, the editor is made to show one, and the test calls the stored answer with a result as
 * if the user had chosen.
 */
#pragma once

#include "tests/editor/BoardPedals.h"
#include "tests/editor/EditorPanelTestAccess.h"
#include "tests/editor/EditorTestAccess.h"
#include "tests/support/EditorMouseEvents.h"

#include <functional>

// Reaches the editor's pedal board for the tests: slots, units, view state, menus and painting.
struct BoardTestAccess
{
    using Editor = VORTELUXAudioProcessorEditor;

    // Returns a copy, so a test can keep the slots from before a change and compare; the unit
    // accessors below return references to the editor's own vectors.
    static std::array<int, 4> slots (Editor& e) { return e.boardSlots; }
    static std::vector<BoardUnit>& pedalUnits (Editor& e) { return e.pedalUnits; }
    static std::vector<BoardUnit>& fxUnits (Editor& e) { return e.fxUnits; }
    static int hoverSlot (Editor& e) { return e.hoverSlot; }
    static int hoverButton (Editor& e) { return e.hoverButton; }
    static int pressedPedal (Editor& e) { return e.pressedPedal; }
    static bool isDragging (Editor& e) { return e.isDraggingPedal; }
    static int dragX (Editor& e) { return e.dragX; }
    static int echoDivision (Editor& e) { return e.echoDivisionCache; }
    static int chamberType (Editor& e) { return e.chamberTypeCache; }
    static const juce::Image& switchOnImage (Editor& e) { return e.switchOnImage; }
    static const juce::Image& switchOffImage (Editor& e) { return e.switchOffImage; }
    static juce::Rectangle<int> chamberCaption (Editor& e) { return e.getChamberTypeLabelBounds(); }
    static juce::Rectangle<int> echoCaption (Editor& e) { return e.getEchoDivisionLabelBounds(); }

    static void sync (Editor& e) { e.syncBoardFromParameters(); }
    static void updateControls (Editor& e) { e.updateBoardControls(); }
    static void setPedalInSlot (Editor& e, int slot, int pedal) { e.setPedalInSlot (slot, pedal); }
    static void removePedalFromSlot (Editor& e, int slot) { e.removePedalFromSlot (slot); }
    static void showAddPedalMenu (Editor& e, int slot) { e.showAddPedalMenu (slot); }
    static void showPedalSlotMenu (Editor& e, int slot) { e.showPedalSlotMenu (slot); }
};

// A board menu the editor asked to show, with the function that takes its answer.
struct CaughtMenu
{
    std::vector<MenuLine> items;
    // Empty until a menu has been caught; calling it before then throws std::bad_function_call.
    std::function<void (int)> answer;
    int count = 0;

    // The handler captures this, so the object must stay alive and in place for as long as the
    // editor may show a menu.
    void catchFrom (VORTELUXAudioProcessorEditor& e)
    {
        EditorPanelTestAccess::catchMenus (
            e,
            [this] (juce::PopupMenu menu, juce::PopupMenu::Options, std::function<void (int)> onResult)
            {
                // A later menu replaces items and answer, while count keeps growing, so a test can
                // tell a second menu from the first.
                ++count;
                items = linesOf (menu);
                answer = std::move (onResult);
            });
    }

    juce::StringArray texts() const
    {
        juce::StringArray result;
        for (const auto& item : items)
            result.add (item.text);
        return result;
    }
};

// The editor at the design size (design units are pixels) on a page, past its slide, with mouse
// events on it at design points.
struct BoardPageFixture : EditorFixture
{
    explicit BoardPageFixture (int page)
    {
        editor->setSize (2000, 1348);
        editor->setPage (page);
        runMessages (350);
    }

    // For a drag, downAt stays at the press point while at moves; for a plain click both are the
    // same.
    juce::MouseEvent event (juce::Point<int> at, juce::Point<int> downAt, bool rightButton = false) const
    {
        const auto button =
            rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        return mouseEventOn (*editor, at.toFloat(), downAt.toFloat(), juce::ModifierKeys (button));
    }
};
