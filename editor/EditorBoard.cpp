// The pedal board: the editor's copy of the four slots, its translation to and from the routing
// parameters, the mouse on the pedal page and the two board menus.
#include "editor/PluginEditor.h"

#include "dsp/board/PedalChain.h"
#include "editor/board/BoardGeometry.h"
#include "editor/board/BoardRouting.h"
#include "editor/board/PedalCatalogue.h"
#include "editor/layout/DesignSpace.h"
#include "engine/PluginProcessor.h"

#include <cmath>

namespace
{
namespace geometry = board_geometry;
namespace catalogue = pedal_catalogue;

// Measured in screen-side component pixels, not design units, so the distance the hand must travel
// does not change with the editor's scale.
constexpr int dragThresholdPixels = 6;
// Pedal n has menu id 100 + n, so the catalogue can hold at most 100 pedals before an id collides
// with removeItemId.
constexpr int firstPedalItemId = 100, removeItemId = 200, noPedalItemId = -1;
// Design-space band over the full width, from y = 316 down to 1229, which makes it 913 high.
const juce::Rectangle<int> boardRepaintBand{0, 316, design_space::width, 1229 - 316};

// "Name   (description)", three blanks before the parenthesis.
juce::String pedalItemText (int pedal)
{
    const auto& entry = catalogue::pedals[pedal];
    return juce::String (entry.menuName) + "   (" + entry.description + ")";
}

// JUCE reports 0 for a menu closed without a choice; that, like removeItemId, falls outside this
// range.
bool isPedalItem (int result)
{
    return result >= firstPedalItemId && result < firstPedalItemId + catalogue::pedalCount;
}
} // namespace

//==============================================================================
void VORTELUXAudioProcessorEditor::syncBoardFromParameters()
{
    // A press or a drag in progress is never overwritten; the release picks up any change.
    if (pressedPedal >= 0)
        return;

    const auto* chainValue = audioProcessor.parameters.getRawParameterValue ("pedalChain");
    if (chainValue == nullptr)
        return;
    const float raw = chainValue->load();
    // The value is limited before rounding so that it fits an int, and a value that is not finite
    // counts as 0. For example 2.6 becomes 3.
    const int value = std::isfinite (raw) ? (int)std::lround (juce::jlimit (-1.0e6f, 1.0e6f, raw)) : 0;
    if (value == pedalChainCache)
        return;

    // The cache keeps the value as read, before it is limited for decoding. If it held the limited
    // value, an out-of-range parameter would differ from it on every call and the board would be
    // laid out again each time.
    pedalChainCache = value;
    boardSlots = brekka::dsp::decodePedalChain (juce::jlimit (0, brekka::dsp::maxPedalChainValue, value),
                                                brekka::dsp::pedalChainBase);
    // The hover indices refer to the old arrangement and may now point at a slot with other
    // contents.
    hoverSlot = -1;
    hoverButton = -1;
    layoutBoard();
}

void VORTELUXAudioProcessorEditor::writeBoardToParameters()
{
    auto& parameters = audioProcessor.parameters;

    // The cache first, so that the next timer tick does not decode our own value again.
    const int chain = board_routing::packChain (boardSlots);
    pedalChainCache = chain;
    setParameterWithGesture (parameters.getParameter ("pedalChain"), (float)chain);
    // This value and the two below are packed from the same slots as pedalChain, so all four must
    // be written together to agree. syncBoardFromParameters reads back only pedalChain.
    setParameterWithGesture (parameters.getParameter ("pedalBoard"),
                             (float)board_routing::packBoard (boardSlots));
    setParameterWithGesture (parameters.getParameter ("pedalSlots"),
                             (float)board_routing::packSlots (boardSlots));
    setParameterWithGesture (parameters.getParameter ("pedalOrder"),
                             (float)board_routing::legacyOrderIndex (boardSlots));
}

void VORTELUXAudioProcessorEditor::setPedalOn (int pedal, bool on)
{
    if (!catalogue::isPedal (pedal))
        return;
    // setValueNotifyingHost takes the normalised range, where 1 is on. An ID without a parameter
    // gives null and is skipped.
    if (auto* parameter = audioProcessor.parameters.getParameter (catalogue::pedals[pedal].onParameterID))
        parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

void VORTELUXAudioProcessorEditor::setPedalInSlot (int slot, int pedal)
{
    // A pedal may stand in only one slot, so one that is already on the board is refused, even for
    // the slot it occupies.
    if (!geometry::isSlot (slot) || !catalogue::isPedal (pedal) || findSlotOfPedal (pedal) >= 0)
        return;

    // Kept because the slot is overwritten before the replaced pedal is switched off; it is
    // negative if the slot was empty.
    const int previous = boardSlots[(size_t)slot];
    boardSlots[(size_t)slot] = pedal;
    writeBoardToParameters();
    if (previous >= 0)
        setPedalOn (previous, false);
    setPedalOn (pedal, true);

    hoverSlot = -1;
    hoverButton = -1;
    layoutBoard();
    updateBoardControls();
}

void VORTELUXAudioProcessorEditor::removePedalFromSlot (int slot)
{
    if (!geometry::isSlot (slot) || !catalogue::isPedal (boardSlots[(size_t)slot]))
        return;

    // Read before the slot is cleared, since the switch-off below still needs the pedal's index.
    const int pedal = boardSlots[(size_t)slot];
    boardSlots[(size_t)slot] = -1;
    writeBoardToParameters();
    setPedalOn (pedal, false);

    hoverSlot = -1;
    hoverButton = -1;
    // The cursor must be reset here: with the hover fields already at -1, a later setBoardHover
    // (-1, -1) returns early and would leave the pointing hand in place.
    setMouseCursor (juce::MouseCursor::NormalCursor);
    layoutBoard();
    updateBoardControls();
}

//==============================================================================
int VORTELUXAudioProcessorEditor::findSlotOfPedal (int pedal) const
{
    return geometry::slotOfPedal (boardSlots, pedal);
}

int VORTELUXAudioProcessorEditor::findNearestSlot (int designX) const
{
    return geometry::nearestSlot (designX);
}

juce::Rectangle<int> VORTELUXAudioProcessorEditor::getSlotButtonBounds (int slot, int button) const
{
    return geometry::slotButtonBounds (boardSlots, slot, button);
}

juce::Rectangle<int> VORTELUXAudioProcessorEditor::getSlotFrameBounds (int slot) const
{
    return geometry::slotFrameBounds (slot);
}

void VORTELUXAudioProcessorEditor::hitTestBoard (juce::Point<int> designPoint, int& slot, int& button) const
{
    const auto hit = geometry::hitTest (boardSlots, designPoint);
    slot = hit.slot;
    button = hit.button;
}

juce::Point<int> VORTELUXAudioProcessorEditor::toDesignPoint (juce::Point<int> componentPoint) const
{
    // Without a positive scale there is no valid inverse, so the origin is returned.
    if (scale <= 0.0f)
        return {};
    const float inverse = 1.0f / scale;
    // Removes the offset, then the scale: with offsetX 10 and scale 0.5, component x 110 becomes
    // design x 200.
    return {(int)std::roundf ((float)(componentPoint.x - offsetX) * inverse),
            (int)std::roundf ((float)(componentPoint.y - offsetY) * inverse)};
}

void VORTELUXAudioProcessorEditor::repaintBoardArea()
{
    repaint (toScreen (boardRepaintBand));
}

//==============================================================================
bool VORTELUXAudioProcessorEditor::boardReactsToMouse() const
{
    // The mouse handlers do nothing until at least as many pedal units exist as there are slots.
    return pedalUnits.size() >= (size_t)geometry::slotCount;
}

void VORTELUXAudioProcessorEditor::setBoardHover (int slot, int button)
{
    // Mouse moves arrive constantly, so the band is repainted only when the target changes.
    if (slot == hoverSlot && button == hoverButton)
        return;
    hoverSlot = slot;
    hoverButton = button;
    setMouseCursor (slot >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaintBoardArea();
}

void VORTELUXAudioProcessorEditor::mouseMove (const juce::MouseEvent& event)
{
    if (!boardReactsToMouse())
        return;

    // On another page, or while a pedal is held, both stay at -1, which clears any earlier hover.
    int slot = -1, button = -1;
    if (currentPage == pedalPage && pressedPedal < 0)
    {
        hitTestBoard (toDesignPoint (event.getEventRelativeTo (this).getPosition()), slot, button);
        // Only empty slots and slot buttons are hover targets.
        if (slot >= 0 && button < 0 && boardSlots[(size_t)slot] >= 0)
            slot = -1;
    }
    setBoardHover (slot, slot >= 0 ? button : -1);
}

void VORTELUXAudioProcessorEditor::mouseExit (const juce::MouseEvent&)
{
    if (boardReactsToMouse() && (hoverSlot >= 0 || hoverButton >= 0))
        setBoardHover (-1, -1);
}

// A left press ends in one of two states: on a pedal's body it sets pressedPedal, which mouseDrag
// may turn into a drag; on a button or an empty slot it sets pressedSlot and pressedButton, which
// mouseUp acts on.
void VORTELUXAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    pressedSlot = -1;
    pressedButton = -1;
    if (!boardReactsToMouse() || currentPage != pedalPage)
        return;

    // The event may come from a child component, so its position is first made relative to the
    // editor.
    const auto point = toDesignPoint (event.getEventRelativeTo (this).getPosition());
    int slot = -1, button = -1;
    hitTestBoard (point, slot, button);
    if (slot < 0)
        return;

    const int pedal = boardSlots[(size_t)slot];
    // The menu opens on the press itself. Returning before any press state is set means that the
    // release does nothing more.
    if (event.mods.isPopupMenu())
    {
        if (pedal >= 0)
            showPedalSlotMenu (slot);
        else
            showAddPedalMenu (slot);
        return;
    }

    if (button < 0 && pedal >= 0)
    {
        pressedPedal = pedal;
        // Keeps the pedal from jumping to the pointer. With a slot at x 400 and a press at 450 the
        // offset is 50, so moving the pointer to 500 puts the pedal at 450.
        grabOffsetX = point.x - geometry::slotX[slot];
        dragX = geometry::slotX[slot];
        isDraggingPedal = false;
        return;
    }

    pressedSlot = slot;
    pressedButton = button;
}

void VORTELUXAudioProcessorEditor::mouseDrag (const juce::MouseEvent& event)
{
    if (!boardReactsToMouse() || pressedPedal < 0)
        return;

    if (!isDraggingPedal)
    {
        // Below the threshold the press still counts as a click, and mouseUp then writes no
        // parameters.
        if (event.getDistanceFromDragStart() < dragThresholdPixels)
            return;
        isDraggingPedal = true;
        // pedalUnits is indexed by pedal, not by slot, so this stays the same unit while the pedal
        // changes slots.
        if ((size_t)pressedPedal < pedalUnits.size())
            setBoardUnitVisible (pedalUnits[(size_t)pressedPedal], false);
        hoverSlot = -1;
        hoverButton = -1;
    }

    const auto point = toDesignPoint (event.getEventRelativeTo (this).getPosition());
    dragX = juce::jlimit (geometry::minimumDragX, geometry::maximumDragX, point.x - grabOffsetX);
    // The slot is chosen from the limited pedal position, not from the pointer, so the grab point
    // does not affect it.
    const int target = findNearestSlot (dragX);
    const int current = findSlotOfPedal (pressedPedal);
    // Only the editor's copy is rearranged during the drag. The parameters are written once, on
    // release, however many slots the pedal has crossed.
    if (current >= 0 && target != current)
    {
        geometry::movePedal (boardSlots, current, target);
        layoutBoard();
    }
    repaint();
}

void VORTELUXAudioProcessorEditor::mouseUp (const juce::MouseEvent& event)
{
    if (!boardReactsToMouse())
        return;

    if (pressedSlot >= 0)
    {
        const int slot = pressedSlot, button = pressedButton;
        // Cleared before anything else, so a release elsewhere, which returns early below, leaves
        // no press behind.
        pressedSlot = -1;
        pressedButton = -1;

        int releasedSlot = -1, releasedButton = -1;
        hitTestBoard (toDesignPoint (event.getEventRelativeTo (this).getPosition()), releasedSlot,
                      releasedButton);
        // A click counts only if it is released on the same slot and button it was pressed on;
        // moving off cancels it.
        if (releasedSlot != slot || releasedButton != button)
            return;

        if (button == geometry::removeButton)
            removePedalFromSlot (slot);
        else if (button == geometry::replaceButton)
            showPedalSlotMenu (slot);
        else if (boardSlots[(size_t)slot] < 0)
            showAddPedalMenu (slot);
        return;
    }

    if (pressedPedal < 0)
        return;
    const bool wasDragging = isDraggingPedal;
    // Ends the hold that keeps syncBoardFromParameters from changing the slots.
    pressedPedal = -1;
    isDraggingPedal = false;
    layoutBoard();
    if (wasDragging)
        writeBoardToParameters();
}

//==============================================================================
void VORTELUXAudioProcessorEditor::addFreePedalItems (juce::PopupMenu& menu, const char* textWhenNone) const
{
    bool added = false;
    for (int pedal = 0; pedal < catalogue::pedalCount; ++pedal)
    {
        if (findSlotOfPedal (pedal) >= 0)
            continue;
        juce::PopupMenu::Item item (pedalItemText (pedal));
        // The id comes from the catalogue index, not the menu position: with pedals 0 and 2 on the
        // board, the first items get 101 and 103.
        item.setID (firstPedalItemId + pedal);
        item.setColour (juce::Colour (catalogue::pedals[pedal].menuColour));
        menu.addItem (std::move (item));
        added = true;
    }
    // The disabled line explains why there is nothing to choose, and its id is neither a pedal's
    // nor the remove item's.
    if (!added)
        menu.addItem (noPedalItemId, textWhenNone, false);
}

juce::PopupMenu VORTELUXAudioProcessorEditor::createAddPedalMenu (int slot) const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("ADD A PEDAL TO SLOT " + juce::String (slot + 1));
    addFreePedalItems (menu, "Every pedal is already on the board");
    return menu;
}

juce::PopupMenu VORTELUXAudioProcessorEditor::createPedalSlotMenu (int slot) const
{
    juce::PopupMenu menu;
    // An empty slot has no pedal to name, so the menu comes back without items.
    if (!geometry::isSlot (slot) || !catalogue::isPedal (boardSlots[(size_t)slot]))
        return menu;

    const juce::String name (catalogue::pedals[boardSlots[(size_t)slot]].menuName);
    menu.addSectionHeader ("REPLACE " + name + " WITH");
    addFreePedalItems (menu, "Every other pedal is already on the board");
    menu.addSeparator();
    menu.addItem (removeItemId, "Remove " + name + " from the board");
    return menu;
}

void VORTELUXAudioProcessorEditor::showBoardMenu (juce::PopupMenu menu, std::function<void (int)> onResult)
{
    presentMenu (std::move (menu), juce::PopupMenu::Options().withMousePosition(), std::move (onResult));
}

void VORTELUXAudioProcessorEditor::showAddPedalMenu (int slot)
{
    // The callback may run after the editor has been deleted; the SafePointer is null by then,
    // where a captured this would dangle.
    juce::Component::SafePointer<VORTELUXAudioProcessorEditor> editor (this);
    showBoardMenu (createAddPedalMenu (slot),
                   [editor, slot] (int result)
                   {
                       // setPedalInSlot checks again that the pedal is free, since the board can
                       // change while the menu is open.
                       if (editor != nullptr && isPedalItem (result))
                           editor->setPedalInSlot (slot, result - firstPedalItemId);
                   });
}

void VORTELUXAudioProcessorEditor::showPedalSlotMenu (int slot)
{
    if (!geometry::isSlot (slot) || !catalogue::isPedal (boardSlots[(size_t)slot]))
        return;

    // The answer counts only while the slot still holds the pedal it held when the menu opened.
    const int pedal = boardSlots[(size_t)slot];
    juce::Component::SafePointer<VORTELUXAudioProcessorEditor> editor (this);
    showBoardMenu (createPedalSlotMenu (slot),
                   [editor, slot, pedal] (int result)
                   {
                       if (editor == nullptr || editor->boardSlots[(size_t)slot] != pedal)
                           return;
                       if (isPedalItem (result))
                           editor->setPedalInSlot (slot, result - firstPedalItemId);
                       else if (result == removeItemId)
                           editor->removePedalFromSlot (slot);
                   });
}
