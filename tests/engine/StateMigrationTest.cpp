/*
 * Feeds small hand-built trees to the processor's static migration steps and compares the numbers
 * that come out, without creating a processor. The trees come from paramTree, pass through one
 * step or, in migrated, through three steps in order, and are read back by expectValues. A
 * ValueTree is a handle to shared nodes, so a step that edits in place changes its caller's tree;
 * tests that need the old contents call createCopy first. The last test covers the cleaning of
 * stored values, which migrated does not include.
 */
#include "engine/StoredNumbers.h"
#include "tests/engine/StateTestSupport.h"

using namespace state_test;
using Processor = VORTELUXAudioProcessor;

namespace
{
using Values = std::vector<std::pair<const char*, double>>;

// Gives nullopt both for a missing PARAM element and for a value that readStoredNumber does not
// accept, so a caller cannot tell the two apart.
std::optional<double> valueIn (const juce::ValueTree& tree, const char* id)
{
    const auto element = findParam (tree, id);
    return element.isValid() ? readStoredNumber (element["value"]) : std::nullopt;
}

// Looks at the listed ids and ignores whatever else the tree holds. The ASSERT leaves just this
// function: after a missing value the rest of the list is skipped, while the calling test goes on
// with its next case.
void expectValues (const juce::ValueTree& tree, const Values& expected, const std::string& context)
{
    for (const auto& [id, value] : expected)
    {
        const auto actual = valueIn (tree, id);
        ASSERT_TRUE (actual.has_value()) << context << ": no value for " << id;
        EXPECT_NEAR (*actual, value, 1e-9) << context << ": " << id;
    }
}

juce::ValueTree migrated (juce::ValueTree tree)
{
    // The pedal step returns the tree to continue with, which may be a copy, so its result has to
    // be kept. The other two steps return nothing and edit that tree in place.
    tree = Processor::migratePedalParameters (tree);
    Processor::migratePedalRouting (tree);
    Processor::migrateFxStereo (tree);
    return tree;
}

TEST (StateMigration, CurrentTreePassesTheRoutingAndPedalStepsUnchanged)
{
    // 4660 is 0x1234, the pedals 4, 3, 2, 1 from the lowest digit up, which in the packing of
    // pedalBoard would be 4 + 3 * 7 + 2 * 49 + 343 = 466. The 7 does not match that, so the test
    // also shows that a readable pedalChain leaves the other routing values alone.
    auto tree = paramTree ({ { "p1On", "1" },
                             { "pedalChain", "4660" },
                             { "pedalBoard", "7" },
                             { "pedalProfile", "3" },
                             { "tone", "-1" } });
    const auto before = tree.createCopy();

    const auto result = Processor::migratePedalParameters (tree);
    EXPECT_TRUE (result == tree) << "the same tree, not a copy";
    Processor::migratePedalRouting (tree);
    // operator== above asks whether two handles share one node; isEquivalentTo compares contents,
    // which is needed here because the routing step could have edited the shared node.
    EXPECT_TRUE (tree.isEquivalentTo (before));

    EXPECT_FALSE (Processor::migratePedalParameters (juce::ValueTree()).isValid());
    const auto noPedalParameters = paramTree ({ { "input", "3" } });
    EXPECT_TRUE (Processor::migratePedalParameters (noPedalParameters) == noPedalParameters);
}

struct PedalCase
{
    const char* name;
    juce::ValueTree tree;
    Values expected;
};

TEST (StateMigration, OnePedalProfileBecomesThatPedalSwitchedOn)
{
    // The old tone, -1 to 1, becomes (tone + 1) / 2: 0.5 gives 0.75, 5 ends at the limit of 1, and
    // a missing tone gives the middle, 0.5. The mix is limited to 1, and a missing or unreadable
    // one gives 0. Pedal 4 takes the tone twice, as p4Low and p4High. A missing profile counts as
    // 1.
    const PedalCase cases[] = {
        { "profile 3",
          paramTree ({ { "pedalProfile", "3" }, { "pedalMix", "0.8" }, { "tone", "-1" } }),
          { { "p1On", 0 },
            { "p2On", 0 },
            { "p3On", 1 },
            { "p4On", 0 },
            { "p3Mix", 0.8 },
            { "p3Tone", 0 },
            { "pedalChain", 3 },
            { "pedalBoard", 3 },
            { "pedalSlots", 3 } } },
        { "profile 4.6 rounds to 5 and is limited to 4",
          paramTree ({ { "pedalProfile", "4.6" }, { "pedalMix", "0.25" }, { "tone", "0.5" } }),
          { { "p1On", 0 },
            { "p4On", 1 },
            { "p4Mix", 0.25 },
            { "p4Low", 0.75 },
            { "p4High", 0.75 },
            { "pedalChain", 4 } } },
        { "profile 0.4 gives 1",
          paramTree ({ { "pedalProfile", "0.4" }, { "pedalMix", "2" }, { "tone", "5" } }),
          { { "p1On", 1 }, { "p2On", 0 }, { "p1Mix", 1 }, { "p1Tone", 1 } } },
        { "profile 2.5 rounds half away from zero",
          paramTree ({ { "pedalProfile", "2.5" } }),
          { { "p3On", 1 }, { "p2On", 0 }, { "p3Mix", 0 }, { "p3Tone", 0.5 } } },
        { "only the tone",
          paramTree ({ { "tone", "0" } }),
          { { "p1On", 1 }, { "p1Mix", 0 }, { "p1Tone", 0.5 }, { "pedalChain", 1 } } },
        { "a mix that is not a number",
          paramTree ({ { "pedalProfile", "2" }, { "pedalMix", "nan" } }),
          { { "p2On", 1 }, { "p2Mix", 0 }, { "p2Tone", 0.5 } } },
    };

    for (const auto& c : cases)
    {
        // A const ValueTree still lets its nodes be changed through another handle, so only a deep
        // copy taken beforehand can show that the migration left the input alone.
        const auto original = c.tree.createCopy();
        expectValues (migrated (c.tree), c.expected, c.name);
        EXPECT_TRUE (c.tree.isEquivalentTo (original)) << c.name << ": the migration works on a copy";
    }
}

struct RoutingCase
{
    const char* name;
    juce::ValueTree tree;
    // One pedal order in three packings, the first pedal in the lowest digit and 0 for an empty
    // position: base 16 for the chain, base 7 for the board, base 5 for the slots. Pedals above 4
    // have no digit in base 5.
    double chain, board, slots;
};

TEST (StateMigration, OlderRoutingBecomesThePackedSlotValueAndAllThreeAgree)
{
    // 1234 is 2 + 1 * 7 + 4 * 49 + 3 * 343, so the pedals are 2, 1, 4, 3 and the chain is 0x3412.
    // 2400 is 6666 in base 7, and a repeated pedal is kept once. Values out of range are limited
    // first: 99999 acts as 2400, and -7 as 0, an empty chain. A tree with no usable routing gets
    // pedal 1 instead of an empty chain.
    const RoutingCase cases[] = {
        { "pedalBoard 2400: pedal 6 once", paramTree ({ { "pedalBoard", "2400" } }), 6, 6, 0 },
        { "pedalSlots 624: pedal 4 once", paramTree ({ { "pedalSlots", "624" } }), 4, 4, 4 },
        { "pedalBoard 1234", paramTree ({ { "pedalBoard", "1234" } }), 0x3412, 1234,
          2 + 5 + 4 * 25 + 3 * 125 },
        { "pedalBoard wins over pedalSlots", paramTree ({ { "pedalBoard", "5" }, { "pedalSlots", "3" } }), 5,
          5, 0 },
        { "pedalBoard beyond its range", paramTree ({ { "pedalBoard", "99999" } }), 6, 6, 0 },
        { "pedalSlots below its range", paramTree ({ { "pedalSlots", "-7" } }), 0, 0, 0 },
        { "all four on in the last order",
          paramTree (
              { { "p1On", "1" }, { "p2On", "1" }, { "p3On", "1" }, { "p4On", "1" }, { "pedalOrder", "23" } }),
          0x1234, 4 + 3 * 7 + 2 * 49 + 1 * 343, 4 + 3 * 5 + 2 * 25 + 1 * 125 },
        { "pedals 2 and 4 in order 9 (1 2 3 0)",
          paramTree ({ { "p1On", "0" }, { "p2On", "1" }, { "p4On", "1" }, { "pedalOrder", "9" } }), 0x42,
          2 + 4 * 7, 2 + 4 * 5 },
        { "nothing switched on", paramTree ({ { "pedalOrder", "3" } }), 1, 1, 1 },
        { "no routing at all", paramTree ({ { "input", "0" } }), 1, 1, 1 },
        { "a pedalChain that is not a number", paramTree ({ { "pedalChain", "nan" }, { "pedalSlots", "2" } }),
          2, 2, 2 },
    };

    for (const auto& c : cases)
    {
        auto tree = c.tree.createCopy();
        Processor::migratePedalRouting (tree);
        expectValues (tree,
                      { { "pedalChain", c.chain }, { "pedalBoard", c.board }, { "pedalSlots", c.slots } },
                      c.name);
    }
}

TEST (StateMigration, RoutingCountsOnlyParamElements)
{
    auto tree = paramTree ({ { "pedalSlots", "2" } });
    tree.appendChild (juce::ValueTree ("OTHER", { { "id", "pedalChain" }, { "value", "5" } }), nullptr);

    // Were the OTHER element taken for a stored chain, the step would have no reason to add a
    // PARAM pedalChain with the 2 from pedalSlots.
    Processor::migratePedalRouting (tree);
    expectValues (tree, { { "pedalChain", 2 } }, "pedalChain outside a PARAM element");
}

struct FxCase
{
    const char* name;
    juce::ValueTree tree;
    Values expected;
};

TEST (StateMigration, EffectSwitchesAreAddedAndExistingOnesKept)
{
    // A missing echo or chamber switch takes the value of fxStereo, and an element without a value
    // counts as missing. Type 4 becomes type 2 with shimmer on, but a stored shimmer switch wins
    // over that. Type 3 keeps its number.
    const FxCase cases[] = {
        { "none of the stereo switches",
          paramTree ({ { "input", "0" } }),
          { { "fxStereo", 0 },
            { "fxEchoStereo", 0 },
            { "fxChamberStereo", 0 },
            { "fx1Sync", 0 },
            { "fx1PingPong", 1 },
            { "fx2Shimmer", 0 } } },
        { "the shared switch on",
          paramTree ({ { "fxStereo", "1" } }),
          { { "fxStereo", 1 }, { "fxEchoStereo", 1 }, { "fxChamberStereo", 1 } } },
        { "an echo switch of its own",
          paramTree ({ { "fxStereo", "1" }, { "fxEchoStereo", "0" } }),
          { { "fxEchoStereo", 0 }, { "fxChamberStereo", 1 } } },
        { "an element without a value",
          paramTree ({ { "fxStereo", "1" }, { "fxChamberStereo", nullptr } }),
          { { "fxChamberStereo", 1 } } },
        { "the fifth chamber type",
          paramTree ({ { "fx2Type", "4" } }),
          { { "fx2Type", 2 }, { "fx2Shimmer", 1 } } },
        { "the fifth type with a shimmer switch",
          paramTree ({ { "fx2Type", "4" }, { "fx2Shimmer", "0" } }),
          { { "fx2Type", 2 }, { "fx2Shimmer", 0 } } },
        { "the spring type", paramTree ({ { "fx2Type", "3" } }), { { "fx2Type", 3 }, { "fx2Shimmer", 0 } } },
        { "existing echo switches",
          paramTree ({ { "fx1Sync", "1" }, { "fx1PingPong", "0" } }),
          { { "fx1Sync", 1 }, { "fx1PingPong", 0 } } },
    };

    for (const auto& c : cases)
    {
        auto tree = c.tree.createCopy();
        Processor::migrateFxStereo (tree);
        expectValues (tree, c.expected, c.name);
    }
}

TEST (StateMigration, MigratingTwiceChangesNothingMore)
{
    auto once = migrated (paramTree (
        { { "pedalProfile", "2" }, { "pedalMix", "0.4" }, { "pedalOrder", "5" }, { "fx2Type", "4" } }));
    // The second pass needs its own copy: steps that edit in place would otherwise change once as
    // well, and the comparison would hold whatever they did.
    auto twice = migrated (once.createCopy());
    EXPECT_TRUE (twice.isEquivalentTo (once));
}

TEST (StateValues, NumbersThatAreNotFiniteAreRemoved)
{
    // A number at the front of the text is enough, so "7 st" reads as 7. 3.5e38 fits a double but
    // lies above the largest float, about 3.4e38, and is removed like an infinity.
    const std::pair<const char*, std::optional<double>> cases[] = {
        { "0.5", 0.5 },
        { " 0.25", 0.25 },
        { "+1", 1.0 },
        { "-66.59999847412109", -66.59999847412109 },
        { "1e-3", 0.001 },
        { "7 st", 7.0 },
        { "nan", std::nullopt },
        { "-nan", std::nullopt },
        { "inf", std::nullopt },
        { "-inf", std::nullopt },
        { "1e999", std::nullopt },
        { "1e99999999999", std::nullopt },
        { "3.5e38", std::nullopt },
        { "abc", std::nullopt },
        { "", std::nullopt },
        { "+-1", std::nullopt },
    };

    for (const auto& [text, expected] : cases)
    {
        auto tree = paramTree ({ { "gate", text } });
        // The framework reads a parameter's value from any child with its "id".
        tree.appendChild (juce::ValueTree ("Param", { { "id", "output" }, { "value", text } }), nullptr);
        tree.appendChild (juce::ValueTree ("OTHER", { { "value", text } }), nullptr);
        Processor::sanitiseParameterValues (tree);

        for (const auto& element : { tree.getChild (0), tree.getChild (1) })
        {
            EXPECT_EQ (element.hasProperty ("value"), expected.has_value()) << '"' << text << '"';
            if (expected)
            {
                // An accepted text is replaced by a real double, so whoever reads the property
                // later gets a number and has no text to parse.
                EXPECT_TRUE (element["value"].isDouble()) << text;
                EXPECT_DOUBLE_EQ ((double) element["value"], *expected) << text;
            }
        }
        EXPECT_EQ (tree.getChild (2)["value"].toString(), juce::String (text))
            << "elements without an id stay";
    }
}
} // namespace
