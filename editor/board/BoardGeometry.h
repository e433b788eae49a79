#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the four slots of the pedal board lie, what a point on the board hits, and how a dragged
// pedal moves through the slots. Everything is in design units; slots hold a pedal index or -1.
namespace board_geometry
{
inline constexpr int slotCount = 4;
using Slots = std::array<int, slotCount>;

inline constexpr int slotX[slotCount] = {30, 520, 1015, 1510};
inline constexpr int slotWidth = 490;
inline constexpr int slotTop = 390;
inline constexpr int slotHeight = 779;
inline constexpr int slotBottomInclusive = 1169;
inline constexpr int minimumDragX = slotX[0], maximumDragX = slotX[slotCount - 1];

enum SlotButton
{
    noButton = -1,
    replaceButton = 0,
    removeButton = 1
};

struct Hit
{
    int slot = -1;
    int button = noButton; // noButton: the body of the slot
    bool operator== (const Hit&) const = default;
};

bool isSlot (int slot);

// The slot holding the pedal; -1 when none holds it or the pedal is negative.
int slotOfPedal (const Slots& slots, int pedal);

// Where the pedal's unit stands across the slot: from the slot's x plus the catalogue's offset, the
// catalogue's width wide. Empty for a slot or pedal that does not exist.
juce::Range<int> unitSpan (int slot, int pedal);

// The right edge of the pedal's unit in the slot; slot x + 460 for an empty slot.
int unitRightEdge (const Slots& slots, int slot);

// The 34 by 34 square of a slot button above an occupied slot.
juce::Rectangle<int> slotButtonBounds (const Slots& slots, int slot, int button);

// The frame drawn round an empty slot.
juce::Rectangle<int> slotFrameBounds (int slot);

// The slot rectangle the pedal pictures are drawn into.
juce::Rectangle<int> slotBounds (int slot);

// Slot buttons of occupied slots first (each with a margin of 4), then slot bodies.
Hit hitTest (const Slots& slots, juce::Point<int> designPoint);

// The slot whose x is nearest; the lower slot on equal distance.
int nearestSlot (int designX);

// Puts the pedal of slot `from` into slot `to`; the entries between them move one place back
// towards `from`, keeping their order.
void movePedal (Slots& slots, int from, int to);
} // namespace board_geometry
