/*
 * Computes places on the pedal board in design units, without drawing or keeping state: callers
 * pass the slots in on each call. Button squares hang from the right edge of the unit standing in
 * a slot, so they shift with the pedal held there, while slot bodies and frames depend on the slot
 * number alone. Only movePedal changes the slots.
 */
#include "editor/board/BoardGeometry.h"

#include "editor/board/PedalCatalogue.h"

#include <cstdlib>

namespace board_geometry
{
namespace
{
constexpr int buttonSize = 34;
constexpr int buttonY = 344;
constexpr int removeFromRight = 34, replaceFromRight = 80;
constexpr int emptySlotRightEdge = 460;
constexpr int buttonHitMargin = 4;
constexpr int buttonHitTop = 340, buttonHitBottomExclusive = 382;
// The frame leaves 20 units free on each side of the slot: 490 - 40 = 450 wide, 779 - 40 = 739
// high.
constexpr int frameInset = 20, frameTop = 410, frameWidth = 450, frameHeight = 739;
} // namespace

bool isSlot (int slot)
{
    return slot >= 0 && slot < slotCount;
}

int slotOfPedal (const Slots& slots, int pedal)
{
    // Without this, -1 would match the first empty slot.
    if (pedal < 0)
        return -1;
    for (int slot = 0; slot < slotCount; ++slot)
        if (slots[(size_t)slot] == pedal)
            return slot;
    return -1;
}

juce::Range<int> unitSpan (int slot, int pedal)
{
    // Both checks must precede the table lookups below, which index by slot and pedal.
    if (!isSlot (slot) || !pedal_catalogue::isPedal (pedal))
        return {};
    const auto& entry = pedal_catalogue::pedals[pedal];
    return juce::Range<int>::withStartAndLength (slotX[slot] + entry.unitOffsetX, entry.unitWidth);
}

int unitRightEdge (const Slots& slots, int slot)
{
    if (!isSlot (slot))
        return 0;
    const int pedal = slots[(size_t)slot];
    if (!pedal_catalogue::isPedal (pedal))
        return slotX[slot] + emptySlotRightEdge;
    return unitSpan (slot, pedal).getEnd();
}

juce::Rectangle<int> slotButtonBounds (const Slots& slots, int slot, int button)
{
    const int right = unitRightEdge (slots, slot);
    const int x = right - (button == removeButton ? removeFromRight : replaceFromRight);
    return {x, buttonY, buttonSize, buttonSize};
}

juce::Rectangle<int> slotFrameBounds (int slot)
{
    return isSlot (slot) ? juce::Rectangle<int> (slotX[slot] + frameInset, frameTop, frameWidth, frameHeight)
                         : juce::Rectangle<int>();
}

juce::Rectangle<int> slotBounds (int slot)
{
    return isSlot (slot) ? juce::Rectangle<int> (slotX[slot], slotTop, slotWidth, slotHeight)
                         : juce::Rectangle<int>();
}

Hit hitTest (const Slots& slots, juce::Point<int> p)
{
    for (int slot = 0; slot < slotCount; ++slot)
    {
        // Empty slots offer no buttons, though slotButtonBounds still returns a square for them.
        if (!pedal_catalogue::isPedal (slots[(size_t)slot]))
            continue;
        for (const int button : {replaceButton, removeButton})
        {
            const auto square = slotButtonBounds (slots, slot, button);
            // Replace and remove squares lie 12 apart, so their margins of 4 never overlap.
            const bool inX =
                p.x >= square.getX() - buttonHitMargin && p.x < square.getRight() + buttonHitMargin;
            const bool inY = p.y >= buttonHitTop && p.y < buttonHitBottomExclusive;
            if (inX && inY)
                return {slot, button};
        }
    }

    if (p.y >= slotTop && p.y <= slotBottomInclusive)
        for (int slot = 0; slot < slotCount; ++slot)
            if (p.x >= slotX[slot] && p.x < slotX[slot] + slotWidth)
                return {slot, noButton};
    // Also reached between slots: slot 1 ends at 520 + 490 = 1010, slot 2 starts at 1015.
    return {};
}

int nearestSlot (int designX)
{
    int best = 0;
    // The strict comparison keeps the lower slot on a tie: 275 is 245 from both 30 and 520, giving
    // slot 0.
    for (int slot = 1; slot < slotCount; ++slot)
        if (std::abs (slotX[slot] - designX) < std::abs (slotX[best] - designX))
            best = slot;
    return best;
}

void movePedal (Slots& slots, int from, int to)
{
    if (!isSlot (from) || !isSlot (to) || from == to)
        return;
    const int moving = slots[(size_t)from];
    const int step = to > from ? 1 : -1;
    // Moving 0 to 2 turns {0, 1, 2, 3} into {1, 2, 0, 3}.
    for (int i = from; i != to; i += step)
        slots[(size_t)i] = slots[(size_t)(i + step)];
    slots[(size_t)to] = moving;
}
} // namespace board_geometry
