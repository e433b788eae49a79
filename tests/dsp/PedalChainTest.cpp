/*
 * Checks the conversion between packed pedal orders and slot lists, in both directions. Two tables
 * give fixed inputs and results for decoding and for packing, including values out of range. A
 * round trip then packs every legacy row with every non-empty set of switches and decodes the
 * result in base 16, which ties the two functions to one digit layout.
 */
#include "dsp/board/PedalChain.h"

#include <gtest/gtest.h>

using brekka::dsp::decodePedalChain;
using brekka::dsp::packLegacyPedalOrder;
using brekka::dsp::PedalSlots;

namespace
{
// The lowest digit fills slot 0, and digit d stands for pedal d - 1; -1 marks an empty slot. So
// 0x321 gives 0, 1, 2 and an empty slot.
struct DecodeCase
{
    int value;
    int base;
    PedalSlots expected;
};

class DecodePedalChainTest : public testing::TestWithParam<DecodeCase>
{
};

TEST_P (DecodePedalChainTest, GivesTheSlotList)
{
    const auto& c = GetParam();
    EXPECT_EQ (decodePedalChain (c.value, c.base), c.expected) << "value " << c.value << " base " << c.base;
}

// A digit that repeats or names no pedal leaves its own slot empty without moving the others:
// 0x3031 reads 1, 3, 0, 3 from the low end and gives 0, 2, -1, -1. 2400 is 6666 in base 7, so
// pedal 5 appears once.
INSTANTIATE_TEST_SUITE_P (
    Table, DecodePedalChainTest,
    testing::Values (DecodeCase { 0x321, 16, { 0, 1, 2, -1 } }, DecodeCase { 0x1111, 16, { 0, -1, -1, -1 } },
                     DecodeCase { 0x8, 16, { -1, -1, -1, -1 } }, DecodeCase { 0x7654, 16, { 3, 4, 5, 6 } },
                     DecodeCase { 0x0, 16, { -1, -1, -1, -1 } }, DecodeCase { 0x3031, 16, { 0, 2, -1, -1 } },
                     DecodeCase { 0xF9F1, 16, { 0, -1, -1, -1 } }, DecodeCase { -5, 16, { -1, -1, -1, -1 } },
                     // 1234 = 3*343 + 4*49 + 1*7 + 2
                     DecodeCase { 1234, 7, { 1, 0, 3, 2 } }, DecodeCase { 2400, 7, { 5, -1, -1, -1 } },
                     DecodeCase { 624, 5, { 3, -1, -1, -1 } },
                     DecodeCase { 1 + 2 * 5 + 3 * 25, 5, { 0, 1, 2, -1 } }));

// The flags are indexed by pedal, and the row's first switched-on pedal goes into the lowest
// digit.
struct PackCase
{
    bool flags[4];
    int permutationIndex;
    int expected;
};

class PackLegacyPedalOrderTest : public testing::TestWithParam<PackCase>
{
};

TEST_P (PackLegacyPedalOrderTest, PacksTheSwitchedOnPedalsInRowOrder)
{
    const auto& c = GetParam();
    EXPECT_EQ (packLegacyPedalOrder (c.flags, c.permutationIndex), c.expected)
        << "row " << c.permutationIndex;
}

// Switched-off pedals are dropped without a gap: row 18 with pedal 1 off packs pedals 3, 0, 2 as
// 0x314. With nothing on the result is 1, not 0, and rows out of range use the nearest end of the
// table.
INSTANTIATE_TEST_SUITE_P (Table, PackLegacyPedalOrderTest,
                          testing::Values (PackCase { { true, true, true, true }, 23, 0x1234 },
                                           PackCase { { true, true, true, true }, 0, 0x4321 },
                                           PackCase { { true, true, true, true }, 1, 0x3421 },
                                           PackCase { { true, true, true, true }, 9, 0x1432 },
                                           PackCase { { false, true, false, false }, 0, 0x2 },
                                           PackCase { { false, true, false, false }, 17, 0x2 },
                                           PackCase { { false, false, false, false }, 5, 1 },
                                           PackCase { { true, false, true, true }, 18, 0x314 },
                                           PackCase { { true, true, true, true }, 99, 0x1234 },
                                           PackCase { { true, true, true, true }, -5, 0x4321 }));

TEST (PedalChainRoundTrip, EveryLegacyOrderDecodesToItsSwitchedOnPedals)
{
    for (int row = 0; row < 24; ++row)
        for (int mask = 1; mask < 16; ++mask)
        {
            const bool flags[4] = { (mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0 };
            const auto slots = decodePedalChain (packLegacyPedalOrder (flags, row), 16);

            int filled = 0;
            for (int slot = 0; slot < 4; ++slot)
            {
                if (slots[(size_t) slot] < 0)
                    continue;
                // An empty slot before a filled one would leave the count behind the slot number.
                EXPECT_EQ (slot, filled) << "filled slots come first";
                EXPECT_TRUE (flags[slots[(size_t) slot]]);
                ++filled;
            }
            // The decoder blanks repeats, so a matching count means that each switched-on pedal
            // appears exactly once.
            EXPECT_EQ (filled, __builtin_popcount ((unsigned) mask)) << "row " << row << " mask " << mask;
        }
}
} // namespace
