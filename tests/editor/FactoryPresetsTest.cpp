/*
 * Checks the factory presets from four sides: their names and order, the shape of their state
 * trees, each preset applied and compared with its own tree, and chosen presets compared with
 * literal numbers. The last two take the path of a user's choice, from a name to its place in the
 * combined list, to a menu item ID, to the editor's menu handler, and then read the processor's
 * parameters. The literals matter because a comparison with the tree alone would also pass if the
 * tree held wrong numbers.
 */
#include "tests/editor/EditorPanelTestAccess.h"

#include <gtest/gtest.h>

#include <map>

// The factory preset set: its categories and presets, the form of their trees, and every preset
// applying its values.
namespace
{
using Access = EditorPanelTestAccess;

// The order of the names within a category is part of the expectation, and so is their upper and
// lower case. The order of the categories here is not, since the map sorts its keys.
const std::map<juce::String, std::vector<juce::String>> expectedSet{
    {"Quill Harbor", {"DIRTY BRIT", "BRITS N GRITS", "LOFI MASSACRE", "SONIC WRECKAGE"}},
    {"Pellan Sound",
     {"Almost Clean", "Doomer Dream", "Fuzz On Fuzz Strong", "Modern Mid Delete", "Ocean Waves", "Scoop On",
      "Shimmer Me Timbers", "Swede", "Yeah Thats Nice", "Yeah Thats Not Nice"}},
    {"Grindmoor",
     {"bloody pulp", "chugged out plexi", "Chugged Out plexi I", "chugged out plexi II",
      "Grindmoor Chugged Out", "cold school dm", "cruel world", "ejaculatia", "ejaculatia 2",
      "modern cannibal", "mushroom stamp", "stab wound"}},
    {"K.L.", {"ROSS BAY KVLT ETERNAL", "ROSS BAY MID KVLT"}},
    {"MOTHVALLEY", {"clean", "crashingwaves", "thumpfastkid1", "thumpfastkid2", "thumpfastkid3"}},
};

// Copies the names into a standard vector, so that one comparison covers both content and order.
std::vector<juce::String> namesIn (const juce::Array<FactoryPreset>& presets)
{
    std::vector<juce::String> names;
    for (const auto& preset : presets)
        names.push_back (preset.name);
    return names;
}

// The menu item of a factory preset: 1000 plus its place in the combined list.
int menuItemOf (VORTELUXAudioProcessorEditor& editor, const juce::String& name)
{
    const auto entries = Access::allPresets (editor);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].isFactory && entries[i].name == name)
            return 1000 + (int)i;
    return -1;
}

// The plain value a parameter takes from a stored number: limited to its range and its steps.
float expectedPlain (juce::RangedAudioParameter& parameter, double stored)
{
    // Going to the 0 to 1 form and back uses the parameter's own range, so the expected number
    // gets the same limiting and rounding as the applied one.
    return parameter.convertFrom0to1 (parameter.convertTo0to1 ((float)stored));
}
} // namespace

// Covers two different orders: the map's sorted categories, and the combined list that the menu is
// built from.
TEST (FactoryPresets, FiveCategoriesInCodePointOrderWithTheirPresetsInOrder)
{
    PanelFixture f;
    const auto& presets = Access::factoryPresets (*f.editor);
    std::vector<juce::String> categories;
    for (const auto& [category, list] : presets)
        categories.push_back (category);
    EXPECT_EQ (categories, (std::vector<juce::String>{"Grindmoor", "K.L.", "MOTHVALLEY", "Pellan Sound",
                                                      "Quill Harbor"}));
    for (const auto& [category, names] : expectedSet)
    {
        // Stops the test on a missing category, because at() on the next line would throw.
        ASSERT_EQ (presets.count (category), 1u) << category;
        EXPECT_EQ (namesIn (presets.at (category)), names) << category;
    }

    // Built again, the set is the same, not doubled.
    Access::createFactoryPresets (*f.editor);
    // presets still refers to the editor's map, so this sees the rebuilt lists. Had the second
    // build appended to them, "Quill Harbor" would hold 8 presets instead of 4.
    for (const auto& [category, names] : expectedSet)
        EXPECT_EQ (presets.at (category).size(), (int)names.size()) << category;

    // The menu offers the maker's category first.
    const auto entries = Access::allPresets (*f.editor);
    // The factory presets alone make 10 + 12 + 2 + 5 + 4 = 33 entries, and more are allowed for
    // user presets. It has to be an ASSERT, since the lines below index up to 32.
    ASSERT_GE (entries.size(), 33u);
    // The places checked are the first of each category, found by adding up the sizes before it:
    // 0, 10, 10 + 12 = 22, 22 + 2 = 24 and 24 + 5 = 29. After the category moved to the front, the
    // others keep the map's order.
    EXPECT_EQ (entries[0].name, "Almost Clean");
    EXPECT_EQ (entries[10].name, "bloody pulp");
    EXPECT_EQ (entries[22].name, "ROSS BAY KVLT ETERNAL");
    EXPECT_EQ (entries[24].name, "clean");
    EXPECT_EQ (entries[29].name, "DIRTY BRIT");
    // The last of the four presets that start at 29, which closes the factory part of the list.
    EXPECT_EQ (entries[32].name, "SONIC WRECKAGE");
}

// Separates three forms of tree: 96 children, 71 children, and the ones built in code, which vary
// in size. A change to the stored presets that adds or drops a parameter shows up here as a wrong
// count.
TEST (FactoryPresets, TreesHaveTheFormOfTheirGeneration)
{
    PanelFixture f;
    const auto& presets = Access::factoryPresets (*f.editor);

    // The number of child nodes directly under the root, one count for a whole category. "Quill
    // Harbor" is absent because its presets differ from one another and are checked separately
    // below.
    const std::map<juce::String, int> parameterCounts{
        {"Pellan Sound", 96}, {"Grindmoor", 71}, {"K.L.", 71}, {"MOTHVALLEY", 71}};
    for (const auto& [category, count] : parameterCounts)
        for (const auto& preset : presets.at (category))
        {
            EXPECT_TRUE (preset.state.hasType ("PARAMS")) << preset.name;
            EXPECT_EQ (preset.state.getNumChildren(), count) << preset.name;
            EXPECT_EQ (preset.state["vorteLuxCurrentPresetName"].toString(), preset.name);
            // The count decides which form is expected: trees with 71 children have fxbypass but
            // neither pedalChain nor p7On, and trees with 96 have it the other way round.
            const bool older = count == 71;
            EXPECT_EQ (preset.state.getChildWithProperty ("id", "pedalChain").isValid(), !older)
                << preset.name;
            // Both forms hold pedalOrder. In the older form there is no pedalChain beside it, so a
            // pedalChain value seen after applying such a preset cannot have been copied from the
            // tree.
            EXPECT_EQ (preset.state.getChildWithProperty ("id", "pedalOrder").isValid(), true) << preset.name;
            // With uiPage left out, applying one of these presets has to bring the parameter to
            // its default, which the next test checks.
            EXPECT_FALSE (preset.state.getChildWithProperty ("id", "uiPage").isValid()) << preset.name;
            EXPECT_FALSE (preset.state.getChildWithProperty ("id", "transpose").isValid()) << preset.name;
            EXPECT_EQ (preset.state.getChildWithProperty ("id", "fxbypass").isValid(), older) << preset.name;
            EXPECT_EQ (preset.state.getChildWithProperty ("id", "p7On").isValid(), !older) << preset.name;
        }

    // The presets built in code carry no name until they are applied, and no pedal routing.
    const int counts[] = {49, 44, 50, 53};
    // Walks counts in step with the list, so counts needs one number for each preset in list
    // order: 49 belongs to "DIRTY BRIT" and 53 to "SONIC WRECKAGE".
    int i = 0;
    for (const auto& preset : presets.at ("Quill Harbor"))
    {
        EXPECT_FALSE (preset.state.hasProperty ("vorteLuxCurrentPresetName")) << preset.name;
        EXPECT_EQ (preset.state.getNumChildren(), counts[i++]) << preset.name;
        for (const auto* id : {"pedalOrder", "pedalSlots", "pedalBoard", "pedalChain"})
            EXPECT_FALSE (preset.state.getChildWithProperty ("id", id).isValid()) << preset.name << " " << id;
    }
}

// One editor serves all presets in turn, so each is applied over what the one before left behind.
// A value that fails to be set or reset therefore tends to show as a leftover.
TEST (FactoryPresets, EveryPresetAppliesItsValuesAndDefaultsTheRest)
{
    PanelFixture f;
    auto& e = *f.editor;
    auto& parameters = f.processor.parameters;
    const auto& presets = Access::factoryPresets (e);

    for (const auto& [category, list] : presets)
        for (const auto& preset : list)
        {
            // Start from values that no preset holds, so that every value below comes from the preset.
            f.setValue ("uiPage", 0.0f);
            f.setValue ("transposeon", 1.0f);
            f.setValue ("fxbypass", 1.0f);
            // Has to come after the three setValue calls, which would otherwise overwrite what the
            // preset applied.
            Access::choosePresetMenuItem (e, menuItemOf (e, preset.name));
            EXPECT_EQ (Access::currentPresetName (e), preset.name);
            // Choosing a factory preset leaves the index at -1; the name is what identifies it.
            EXPECT_EQ (Access::currentPresetIndex (e), -1);

            for (const auto& child : preset.state)
            {
                const auto id = child["id"].toString();
                auto* parameter = parameters.getParameter (id);
                // Ends the whole test on an unknown ID, because the pointer is dereferenced
                // further down.
                ASSERT_NE (parameter, nullptr) << preset.name << " " << id;
                const double stored = child["value"];
                // The routing comes from the migration; a fifth chamber type becomes the hall.
                if (id == "pedalOrder" || id == "pedalSlots" || id == "pedalBoard" ||
                    (id == "fx2Type" && stored > 3.5))
                    continue;
                // Reached for all stored values except the skipped routing and an fx2Type above
                // 3.5. That limit lies between the whole numbers 3 and 4, so types 0 to 3 are
                // still compared while 4, the fifth, is not.
                EXPECT_NEAR (f.value (id.toRawUTF8()), expectedPlain (*parameter, stored), 1e-4)
                    << preset.name << " " << id;
            }

            // What a preset leaves out takes its default.
            for (const auto* id : {"uiPage", "transposeon", "fxbypass"})
            {
                // Where the preset does hold the ID, the loop above has already compared it with
                // the stored value.
                if (!preset.state.getChildWithProperty ("id", id).isValid())
                {
                    auto* parameter = parameters.getParameter (id);
                    // getDefaultValue is in the 0 to 1 form, so it is converted to plain units
                    // before the comparison.
                    EXPECT_EQ (f.value (id), parameter->convertFrom0to1 (parameter->getDefaultValue()))
                        << preset.name << " " << id;
                }
            }

            // Every factory preset keeps the cabinet on and the amplifier in.
            for (const auto& [id, value] : {std::pair<const char*, float>{"irenable", 1.0f},
                                            {"bypass", 0.0f},
                                            {"ampbypass", 0.0f},
                                            {"input", 0.0f}})
                EXPECT_EQ (f.value (id), value) << preset.name << " " << id;
            // This category shares one gate value. Others differ, such as the -52.42 expected for
            // "chugged out plexi" in the next test.
            if (category == "Pellan Sound")
            {
                EXPECT_NEAR (f.value ("gate"), -66.6f, 1e-3f) << preset.name;
            }
        }
}

// Compares applied presets with numbers written out here, independent of the stored trees. This
// also covers what the test above skips or cannot find in a tree, such as the pedalChain of the
// older presets and of those built in code.
TEST (FactoryPresets, CharacteristicValues)
{
    PanelFixture f;
    auto& e = *f.editor;
    const struct
    {
        const char* preset;
        // Pairs of parameter ID and plain value, and only a selection for each preset. The
        // pedalChain of "bloody pulp" is written as 1 + (2 << 4), which is 33; the 20 of "Swede"
        // has the same form, 4 + (1 << 4), beside p4On and p1On.
        std::vector<std::pair<const char*, float>> values;
    } presets[] = {
        {"DIRTY BRIT",
         {{"ampBank", 1},
          {"ampProfile", 8.649f},
          {"irChoice", 3},
          {"tight", 0.4043f},
          {"p1On", 1},
          {"p1Drive", 1},
          {"p1Level", 1},
          {"p4Mix", 1},
          {"p4Low", 0.8f},
          {"pedalChain", 1},
          {"fx1On", 0},
          {"uiPage", 1}}},
        {"BRITS N GRITS",
         {{"ampProfile", 9},
          {"eq_low", 1.32f},
          {"pedalMix", 0.7956f},
          {"tame", 0.6131f},
          {"p2Level", 1},
          {"pedalChain", 1}}},
        {"LOFI MASSACRE",
         {{"ampBank", 0},
          {"ampProfile", 4.972f},
          {"tame", 0.1791f},
          {"tight", 0.7926f},
          {"p1Drive", 0.19225f},
          {"fx2Type", 2},
          {"fx2Shimmer", 1},
          {"fx2On", 0},
          {"pedalChain", 1}}},
        {"SONIC WRECKAGE",
         {{"eq_high", 0.87f},
          {"presence", 0.69f},
          {"p3On", 1},
          {"p3Fuzz", 0.22907813f},
          {"p1Mix", 0.4877188f},
          {"pedalChain", 3},
          {"fx2Type", 2}}},
        {"Almost Clean",
         {{"ampBank", 1},
          {"ampProfile", 4.528f},
          {"irChoice", 2},
          {"pedalChain", 2},
          {"p2On", 1},
          {"p2Dist", 0.692f},
          {"p2Level", 0.57f},
          {"p2Mix", 1},
          {"eq_low", 1.34f},
          {"eq_mid", 0.96f},
          {"eq_high", 2.21f},
          {"presence", 1.92f},
          {"depth", 0.612f},
          {"tame", 0.276f},
          {"tight", 0.112f},
          {"fx1On", 0},
          {"fx2On", 0},
          {"fx3On", 0}}},
        {"Doomer Dream",
         {{"ampProfile", 9},
          {"irChoice", 3},
          {"pedalChain", 7},
          {"p7On", 1},
          {"p7Crunch", 1},
          {"p7Scoop", 0},
          {"p7Filter", 0.276f},
          {"p7Loudness", 0.394f},
          {"p7Sustain", 0.328f},
          {"p7Mix", 0.864f},
          {"eq_low", -0.32f},
          {"eq_mid", 4.46f},
          {"eq_high", -5.04f},
          {"presence", 1.54f},
          {"depth", 0.068f}}},
        {"Ocean Waves",
         {{"pedalChain", 0},    {"ampProfile", 5.029f}, {"pre", -6.76f},         {"irChoice", 3},
          {"fx1On", 1},         {"fx1Time", 0.294f},    {"fx1Feedback", 0.398f}, {"fx1Tone", 0.356f},
          {"fx1Mix", 0.556f},   {"fx1PingPong", 0},     {"fxEchoStereo", 0},     {"fx2On", 1},
          {"fx2Type", 0},       {"fx2Shimmer", 1},      {"fx2Decay", 0.396f},    {"fx2Tone", 0.376f},
          {"fx2Blend", 0.348f}, {"fxChamberStereo", 0}, {"eq_mid", -3.26f},      {"presence", -5.86f},
          {"tame", 0.704f}}},
        {"Swede",
         {{"pedalChain", 20},
          {"p4On", 1},
          {"p4Dist", 0.472f},
          {"p4Low", 0.93f},
          {"p4High", 0.83f},
          {"p4Mix", 0.241f},
          {"p1On", 1},
          {"p1Drive", 0},
          {"p1Tone", 0.648f},
          {"p1Mix", 0.32f},
          {"ampBank", 0},
          {"ampProfile", 5.136f},
          {"irChoice", 2},
          {"eq_low", 2.21f},
          {"eq_mid", 2.11f},
          {"eq_high", -1.73f},
          {"presence", 3.36f}}},
        {"bloody pulp",
         {{"pedalChain", 1 + (2 << 4)},
          {"ampBank", 0},
          {"ampProfile", 6},
          {"pre", -3.78f},
          {"irChoice", 2},
          {"fx3On", 1},
          {"fx3b250", -2.7f},
          {"fx3b500", -4.5f},
          {"fx3b1k", -2},
          {"fx3b2k", -0.3f},
          {"eq_mid", -6.48f},
          {"tight", 0.128f},
          {"fxEchoStereo", 0},
          {"fxChamberStereo", 0}}},
        {"chugged out plexi", {{"gate", -52.42f}}},
    };
    for (const auto& preset : presets)
    {
        Access::choosePresetMenuItem (e, menuItemOf (e, preset.preset));
        // Ends the test if the preset did not load, since the values below would then be compared
        // with those of the preset before it.
        ASSERT_EQ (Access::currentPresetName (e), preset.preset);
        // The literals are not rounded to the parameter's steps first, as expectedPlain does, so
        // the tolerance is wider than the 1e-4 used above.
        for (const auto& [id, value] : preset.values)
            EXPECT_NEAR (f.value (id), value, 1e-3f) << preset.preset << " " << id;
        // The name must also reach the root of the processor's state. For the presets built in
        // code it can only have been added on applying, because their trees carry none.
        EXPECT_EQ (f.processor.parameters.copyState()["vorteLuxCurrentPresetName"].toString(), preset.preset);
    }
}
