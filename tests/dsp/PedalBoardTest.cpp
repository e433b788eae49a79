#include "dsp/board/PedalBoard.h"
#include "tests/dsp/SignalTools.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace brekka::dsp;
using signaltools::largestStep;
using signaltools::peak;
using signaltools::sine;

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 128;
constexpr int E = emptyPedalSlot;

struct DecodeCase
{
    int value, base;
    PedalSlots slots;
};

struct PackCase
{
    bool on[4];
    int permutation;
    int packed;
};

// The board's knobs, and on flags as the engine sets them: switched on and placed on the board.
void setBoard (PedalBoard& board, int chainValue, std::initializer_list<int> switchedOn)
{
    board.chainValue = chainValue;
    board.scream.setParameters (0.6f, 0.5f, 0.75f, 1.0f, false);
    board.snarl.setParameters (0.6f, 0.5f, 0.75f, 1.0f, false);
    board.hyper.setParameters (0.6f, 0.5f, 0.0f, 1.0f, false);
    for (int index = 0; index < pedalCount; ++index)
    {
        const bool switched = std::find (switchedOn.begin(), switchedOn.end(), index) != switchedOn.end();
        board.pedal (index).on = switched && board.isOnBoard (index);
    }
}

std::unique_ptr<PedalBoard> makeBoard()
{
    auto board = std::make_unique<PedalBoard>();
    board->prepare (rate, block);
    return board;
}

// Runs a signal through a chain of processors, block by block, as two identical channels.
template <typename Process> std::vector<float> runBlocks (const std::vector<float>& input, Process&& process)
{
    std::vector<float> output (input.size());
    juce::AudioBuffer<float> buffer (2, block);
    for (size_t start = 0; start < input.size(); start += block)
    {
        for (int c = 0; c < 2; ++c)
            std::copy_n (input.data() + start, block, buffer.getWritePointer (c));
        process (buffer, start);
        std::copy_n (buffer.getReadPointer (0), block, output.data() + start);
    }
    return output;
}
} // namespace

TEST (PedalChain, DecodesSlotValues)
{
    const DecodeCase cases[] = {
        {0x321, 16, {0, 1, 2, E}},  // Scream, Snarl, Hyper, empty
        {0x1111, 16, {0, E, E, E}}, // a pedal repeated later leaves those slots empty
        {0x8, 16, {E, E, E, E}},    // 8 names no pedal
        {0x7654, 16, {3, 4, 5, 6}}, // Chaos, Merciless, OD-X, Swole
        {0x1F0, 16, {E, E, 0, E}},  // 15 names no pedal either
        {1, 16, {0, E, E, E}},      // the default: the Scream alone
        {0, 16, {E, E, E, E}},       {-0x321, 16, {E, E, E, E}}, // negative values name no pedal
        {0x12345, 16, {4, 3, 2, 1}},                             // only four digits are read
        {1234, 7, {1, 0, 3, 2}},                                 // 1234 = 3·343 + 4·49 + 1·7 + 2
        {624, 5, {3, E, E, E}},                                  // 4444 in base 5
        {0x123, 0, {E, E, E, E}},                                // no base: nothing to read
    };
    for (const auto& c : cases)
        EXPECT_EQ (decodePedalChain (c.value, c.base), c.slots)
            << std::hex << c.value << " base " << std::dec << c.base;
}

TEST (PedalChain, PacksTheOldestRouting)
{
    const PackCase cases[] = {
        {{true, true, true, true}, 23, 0x1234}, // order 3 2 1 0
        {{true, true, true, true}, 0, 0x4321},  // order 0 1 2 3
        {{false, true, false, false}, 0, 0x2},  {{false, true, false, false}, 17, 0x2},
        {{false, false, false, false}, 5, 1},   // nothing on: the Scream alone
        {{true, false, true, false}, 12, 0x13}, // order 2 0 1 3 keeps 2, then 0
        {{true, true, true, true}, 99, 0x1234}, // beyond the table: the last row
        {{true, true, true, true}, -5, 0x4321}, // below it: the first row
        {{true, true, false, true}, 9, 0x142},  // order 1 2 3 0 keeps 1, 3, 0
    };
    for (const auto& c : cases)
        EXPECT_EQ (packLegacyPedalOrder (c.on, c.permutation), c.packed) << c.permutation;
}

TEST (PedalBoard, KnowsWhichPedalsStandOnIt)
{
    PedalBoard board;
    board.chainValue = 0x7654;
    for (int index = 0; index < pedalCount; ++index)
        EXPECT_EQ (board.isOnBoard (index), index >= 3) << index;
    EXPECT_FALSE (board.isOnBoard (E));
    board.chainValue = 0x10001; // limited to 0xFFFF: four empty slots
    EXPECT_FALSE (board.isOnBoard (0));
    board.chainValue = 0x01;
    EXPECT_TRUE (board.isOnBoard (0));
}

// The board runs its slots in order: the outputs match the two pedals run by hand in that order,
// and swapping the slots changes the sound.
TEST (PedalBoard, SlotOrderIsAudible)
{
    const auto input = sine (196.0, rate, 48 * block, 0.4);
    const auto byBoard = [&] (int chainValue)
    {
        auto board = makeBoard();
        setBoard (*board, chainValue, {0, 2});
        return runBlocks (input, [&] (auto& buffer, size_t) { board->process (buffer); });
    };
    const auto byHand = [&] (bool screamFirst)
    {
        auto board = makeBoard();
        setBoard (*board, 0x31, {0, 2});
        return runBlocks (
            input,
            [&] (auto& buffer, size_t)
            {
                (screamFirst ? board->scream : static_cast<PedalBase&> (board->hyper)).process (buffer);
                (screamFirst ? static_cast<PedalBase&> (board->hyper) : board->scream).process (buffer);
            });
    };

    const auto screamThenHyper = byBoard (0x31), hyperThenScream = byBoard (0x13);
    EXPECT_EQ (screamThenHyper, byHand (true));
    EXPECT_EQ (hyperThenScream, byHand (false));

    std::vector<float> difference (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        difference[i] = screamThenHyper[i] - hyperThenScream[i];
    const size_t settled = input.size() / 2;
    EXPECT_GT (signaltools::rms (difference.data() + settled, settled),
               0.2 * signaltools::rms (screamThenHyper.data() + settled, settled));
}

TEST (PedalBoard, PedalInTwoSlotsRunsOnce)
{
    const auto input = sine (196.0, rate, 24 * block, 0.4);
    auto twice = makeBoard(), once = makeBoard();
    setBoard (*twice, 0x121, {0, 1}); // Scream, Snarl, Scream again
    setBoard (*once, 0x21, {0, 1});
    EXPECT_EQ (runBlocks (input, [&] (auto& buffer, size_t) { twice->process (buffer); }),
               runBlocks (input, [&] (auto& buffer, size_t) { once->process (buffer); }));
}

TEST (PedalBoard, EmptyBoardPassesTheSignalOnceFadesEnd)
{
    const auto input = sine (196.0, rate, 24 * block, 0.4);
    auto board = makeBoard();
    setBoard (*board, 0, {0, 1, 2});
    EXPECT_EQ (runBlocks (input, [&] (auto& buffer, size_t) { board->process (buffer); }), input);

    // Played, then emptied: after the 8 ms fades (0.1 s to reach 1e-5) the signal passes as it is.
    const auto longer = sine (196.0, rate, 80 * block, 0.4);
    setBoard (*board, 0x321, {0, 1, 2});
    runBlocks (longer, [&] (auto& buffer, size_t) { board->process (buffer); });
    setBoard (*board, 0, {0, 1, 2});
    runBlocks (longer, [&] (auto& buffer, size_t) { board->process (buffer); });
    EXPECT_EQ (runBlocks (input, [&] (auto& buffer, size_t) { board->process (buffer); }), input);
}

// Taking a pedal off the board while it plays fades it out: no step larger than those of the steady
// wet and dry signals, and the dry signal exactly once the fade has ended.
TEST (PedalBoard, RemovedPedalFadesOutWithoutClick)
{
    const auto input = sine (220.0, rate, 150 * block, 0.3);
    constexpr size_t removedAt = 50 * block;
    auto board = makeBoard();
    setBoard (*board, 0x1, {0});
    const auto output = runBlocks (input,
                                   [&] (auto& buffer, size_t start)
                                   {
                                       if (start == removedAt)
                                           setBoard (*board, 0, {0});
                                       board->process (buffer);
                                   });

    const float steady = std::max (largestStep (output, removedAt - 4800, removedAt),
                                   largestStep (input, removedAt, removedAt + 4800));
    EXPECT_LT (largestStep (output, removedAt - 1, removedAt + 2400), 1.2f * steady);
    const std::vector<float> tail (output.end() - 20 * block, output.end());
    EXPECT_EQ (tail, std::vector<float> (input.end() - 20 * block, input.end()));
}

TEST (PedalBoard, ProcessingAllocatesNothing)
{
    auto board = makeBoard();
    juce::AudioBuffer<float> buffer (2, block);
    const auto input = sine (220.0, rate, block, 0.3);
    ScopedAllocationCounter allocations;
    for (int n = 0; n < 100; ++n)
    {
        setBoard (*board, n < 50 ? 0x4321 : 0x7650, {0, 1, 2, 3, 4, 5, 6});
        for (int c = 0; c < 2; ++c)
            std::copy (input.begin(), input.end(), buffer.getWritePointer (c));
        board->process (buffer);
    }
    EXPECT_EQ (allocations.count(), 0u);
}
