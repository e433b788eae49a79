#pragma once

#include "editor/board/BoardGeometry.h"

// The board's slots as the four routing values the processor stores: the packed chain the engine
// reads, and the three older forms that older states and hosts still hold.
namespace board_routing
{
// Base 16, one digit (pedal index + 1) per slot, slot 1 least significant.
int packChain (const board_geometry::Slots& slots);

// Base 7 over the first six pedals; the seventh cannot be expressed and counts as empty.
int packBoard (const board_geometry::Slots& slots);

// Base 5 over the first four pedals.
int packSlots (const board_geometry::Slots& slots);

// The position, among the 24 orders of the first four pedals in lexicographic order, of the order
// the slots give them (first occurrences in slot order, then the missing ones ascending).
int legacyOrderIndex (const board_geometry::Slots& slots);
} // namespace board_routing
