#include "editor/board/BoardGeometry.h"
#include "dsp/board/PedalChain.h"
#include "editor/board/BoardRouting.h"
#include "tests/editor/BoardPedals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

// The board's slot geometry, hit testing, drag moves and the four routing values its slots become.
namespace
{
namespace geometry = board_geometry;
using Slots = geometry::Slots;
using namespace board_pedals;
} // namespace

TEST (BoardRouting, SlotsBecomeTheFourRoutingValues)
{
    const struct
    {
        Slots slots;
        int chain, board, packedSlots, order;
    } cases[] = {
        {{scream, empty, empty, empty}, 1, 1, 1, 0},
        // Swole has no digit in base 7 and counts as empty there.
        {{swole, empty, scream, snarl}, 0x2107, 49 + 686, 25 + 250, 0},
        {{snarl, scream, empty, empty}, 0x12, 2 + 7, 2 + 5, 6},
        {{chaos, hyper, snarl, scream}, 0x1234, 4 + 21 + 98 + 343, 4 + 15 + 50 + 125, 23},
        {{empty, empty, empty, empty}, 0, 0, 0, 0},
        // The Mox pedals reach base 7 (Merciless 5, OD-X 6) but not base 5; no legacy pedal moves.
        {{merciless, odx, swole, empty}, 0x765, 5 + 42, 0, 0},
        {{hyper, empty, chaos, empty}, 0x403, 3 + 196, 3 + 100, 16},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (board_routing::packChain (c.slots), c.chain) << c.chain;
        EXPECT_EQ (board_routing::packBoard (c.slots), c.board) << c.chain;
        EXPECT_EQ (board_routing::packSlots (c.slots), c.packedSlots) << c.chain;
        EXPECT_EQ (board_routing::legacyOrderIndex (c.slots), c.order) << c.chain;
    }
}

TEST (BoardRouting, EveryBoardSurvivesTheEnginesDecoding)
{
    // Every way of putting distinct pedals (or nothing) into the four slots.
    int boards = 0;
    std::array<int, 4> digit{};
    for (digit[0] = 0; digit[0] <= 7; ++digit[0])
        for (digit[1] = 0; digit[1] <= 7; ++digit[1])
            for (digit[2] = 0; digit[2] <= 7; ++digit[2])
                for (digit[3] = 0; digit[3] <= 7; ++digit[3])
                {
                    Slots slots;
                    for (size_t i = 0; i < 4; ++i)
                        slots[i] = digit[i] - 1;
                    bool distinct = true;
                    for (size_t i = 0; i < 4; ++i)
                        for (size_t j = i + 1; j < 4; ++j)
                            distinct = distinct && (slots[i] < 0 || slots[i] != slots[j]);
                    if (!distinct)
                        continue;
                    ++boards;
                    const int chain = board_routing::packChain (slots);
                    ASSERT_EQ (brekka::dsp::decodePedalChain (chain, 16), slots) << chain;
                    if (std::none_of (slots.begin(), slots.end(), [] (int p) { return p == swole; }))
                    {
                        ASSERT_EQ (brekka::dsp::decodePedalChain (board_routing::packBoard (slots), 7),
                                   slots);
                    }
                }
    EXPECT_EQ (boards, 1 + 4 * 7 + 6 * 42 + 4 * 210 + 840);
}

TEST (BoardRouting, OrderIndexIsTheOneTheMigrationReadsBack)
{
    // A board of the first four pedals, all switched on, restores through the oldest routing form.
    Slots order{scream, snarl, hyper, chaos};
    int seen = 0;
    do
    {
        const bool allOn[4] = {true, true, true, true};
        const int index = board_routing::legacyOrderIndex (order);
        EXPECT_EQ (index, seen) << "the orders come in lexicographic order";
        EXPECT_EQ (brekka::dsp::decodePedalChain (brekka::dsp::packLegacyPedalOrder (allOn, index), 16),
                   order);
        ++seen;
    } while (std::next_permutation (order.begin(), order.end()));
    EXPECT_EQ (seen, 24);
}

TEST (BoardGeometry, SlotButtonsSitAtTheRightEdgeOfThePedalsUnit)
{
    // Right edge = slot x + unit offset + unit width of the pedal; slot x + 460 for an empty slot.
    const struct
    {
        int slot, pedal, rightEdge;
    } cases[] = {{0, scream, 30 + 28 + 421},  {1, snarl, 520 + 29 + 423},    {2, hyper, 1015 + 27 + 422},
                 {3, chaos, 1510 + 26 + 422}, {0, merciless, 30 + 28 + 421}, {1, odx, 520 + 29 + 423},
                 {3, swole, 1510 + 28 + 423}, {2, empty, 1015 + 460}};
    for (const auto& c : cases)
    {
        Slots slots{empty, empty, empty, empty};
        slots[(size_t)c.slot] = c.pedal;
        EXPECT_EQ (geometry::slotButtonBounds (slots, c.slot, geometry::removeButton),
                   juce::Rectangle<int> (c.rightEdge - 34, 344, 34, 34));
        EXPECT_EQ (geometry::slotButtonBounds (slots, c.slot, geometry::replaceButton),
                   juce::Rectangle<int> (c.rightEdge - 80, 344, 34, 34));
    }
    EXPECT_EQ (geometry::slotFrameBounds (2), juce::Rectangle<int> (1035, 410, 450, 739));
}

TEST (BoardGeometry, HitTestFindsButtonsWithTheirMarginThenBodies)
{
    const Slots slots{scream, empty, snarl, empty};
    // Scream's REMOVE square is x 445..478 and its REPLACE square 399..432, both at y 344..377.
    const struct
    {
        juce::Point<int> point;
        geometry::Hit hit;
    } cases[] = {
        {{460, 360}, {0, geometry::removeButton}},
        {{441, 340}, {0, geometry::removeButton}}, // the margin's first column and row
        {{482, 381}, {0, geometry::removeButton}}, // the margin's last column and row
        {{483, 360}, {}},                          // just past the margin
        {{460, 382}, {}},                          // below the buttons, above the body
        {{395, 360}, {0, geometry::replaceButton}},
        {{436, 360}, {0, geometry::replaceButton}}, // REPLACE's margin ends here
        {{437, 360}, {}},                           // between the two margins
        {{960, 360}, {}},                           // an empty slot has no buttons
        {{600, 360}, {}},
        {{100, 390}, {0, geometry::noButton}}, // body: y 390 to 1169 inclusive
        {{100, 1169}, {0, geometry::noButton}},
        {{100, 1170}, {}},
        {{519, 700}, {0, geometry::noButton}}, // body: slot x to slot x + 490, exclusive
        {{520, 700}, {1, geometry::noButton}},
        {{1012, 700}, {}}, // the gap between slots 1 and 2
        {{1999, 700}, {3, geometry::noButton}},
        {{10, 700}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (geometry::hitTest (slots, c.point), c.hit) << c.point.toString();
}

TEST (BoardGeometry, NearestSlotPrefersTheLowerOneOnATie)
{
    const struct
    {
        int x, slot;
    } cases[] = {{30, 0},   {275, 0},  {276, 1},  {767, 1},  {768, 2},
                 {1262, 2}, {1263, 3}, {1510, 3}, {-500, 0}, {5000, 3}};
    for (const auto& c : cases)
        EXPECT_EQ (geometry::nearestSlot (c.x), c.slot) << c.x;
}

TEST (BoardGeometry, AMovedPedalShiftsTheSlotsBetweenBackTowardsWhereItCameFrom)
{
    const struct
    {
        Slots before;
        int from, to;
        Slots after;
    } cases[] = {
        {{scream, snarl, hyper, chaos}, 0, 3, {snarl, hyper, chaos, scream}},
        {{scream, snarl, hyper, chaos}, 3, 0, {chaos, scream, snarl, hyper}},
        {{scream, empty, hyper, empty}, 0, 2, {empty, hyper, scream, empty}},
        {{scream, empty, hyper, empty}, 2, 1, {scream, hyper, empty, empty}},
        {{scream, snarl, hyper, chaos}, 1, 1, {scream, snarl, hyper, chaos}},
        {{scream, snarl, hyper, chaos}, 1, 4, {scream, snarl, hyper, chaos}},
    };
    for (const auto& c : cases)
    {
        auto slots = c.before;
        geometry::movePedal (slots, c.from, c.to);
        EXPECT_EQ (slots, c.after) << c.from << " to " << c.to;
    }
}
