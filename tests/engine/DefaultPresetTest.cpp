/*
 * Checks the default preset from three sides: what a new processor holds, what loading the preset
 * resets, and what it leaves alone. The first test compares parameters with a short table of
 * exceptions laid over their own defaults. The second takes a fresh processor's values as its
 * reference, so it relies on the first for what those values are.
 */
#include "tests/engine/StateTestSupport.h"

using namespace state_test;

namespace
{
// Where the preset differs from the parameter defaults; every other parameter holds its default.
const std::pair<const char*, float> presetDifferences[] = {
    { "ampBank", 0.0f },   { "ampProfile", 5.004f }, { "p1On", 1.0f },
    { "p1Drive", 0.096f }, { "fx2On", 1.0f },        { "fx2Blend", 0.144f },
};

float defaultPlainValue (juce::RangedAudioParameter& parameter)
{
    // getDefaultValue() is normalised to 0..1, while the table and plainValue() use the
    // parameter's own units.
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

TEST (DefaultPreset, IsWhatAFreshProcessorHolds)
{
    VORTELUXAudioProcessor processor;

    for (auto* p : processor.getParameters())
    {
        auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (p);
        // An ID found in the table takes the table's value, so "p1Drive" must read 0.096; an ID
        // not found falls back to its default.
        const auto difference = std::find_if (std::begin (presetDifferences), std::end (presetDifferences),
                                              [&] (const auto& d) { return ranged.paramID == d.first; });
        const float expected =
            difference != std::end (presetDifferences) ? difference->second : defaultPlainValue (ranged);
        EXPECT_NEAR (plainValue (processor, ranged.paramID), expected, 1e-5f) << ranged.paramID;
    }

    // The stored -66.600006 lands on the parameter's 0.01 step.
    EXPECT_NEAR (plainValue (processor, "gate"), -66.6f, 1e-5f);
    EXPECT_EQ (plainValue (processor, "uiPage"), 1.0f);
    EXPECT_EQ (plainValue (processor, "fx1Sync"), 0.0f);
    EXPECT_EQ (plainValue (processor, "fx1PingPong"), 1.0f);
    EXPECT_EQ (plainValue (processor, "fx2Shimmer"), 0.0f);
    EXPECT_EQ (plainValue (processor, "fx2Type"), 1.0f);
    EXPECT_EQ (plainValue (processor, "pedalChain"), 1.0f);

    // Read from a saved state, so the name must also reach what a host would store.
    const auto saved = treeOf (saveState (processor));
    EXPECT_EQ (saved["vorteLuxCurrentPresetName"].toString(), "Default");
}

TEST (DefaultPreset, ReturnsEveryParameterAndThePageButKeepsBindingsAndImpulseResponse)
{
    VORTELUXAudioProcessor processor;
    const auto fresh = allValues (processor);

    // 0.77 is a normalised position, not a plain value.
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (0.77f);
    // Page 2 differs from the expected 1, so the later check can't pass on an untouched page.
    setPlain (processor, "uiPage", 2.0f);
    const int gate = processor.midiMappings.indexOfTargetId ("gate");
    processor.midiMappings.targets[(size_t) gate].key.store (0x008);
    processor.midiMappings.learnTarget.store (3);
    // The test writes no file here; only the path string is compared afterwards.
    processor.setCustomIrPath ("/cabinets/mine.wav");

    processor.loadDefaultPreset();

    EXPECT_EQ (allValues (processor), fresh);
    EXPECT_EQ (plainValue (processor, "uiPage"), 1.0f);
    EXPECT_EQ (processor.midiMappings.targets[(size_t) gate].key.load(), 0x008);
    EXPECT_EQ (processor.midiMappings.learnTarget.load(), 3);
    EXPECT_EQ (processor.getCustomIrPath(), "/cabinets/mine.wav");
}

TEST (DefaultPreset, ReplacesTheNameOfAnotherPreset)
{
    VORTELUXAudioProcessor processor;
    // Only the name is changed, directly in the state tree; the parameters stay as constructed.
    processor.parameters.state.setProperty ("vorteLuxCurrentPresetName", "Crunch", nullptr);

    processor.loadDefaultPreset();
    EXPECT_EQ (processor.parameters.state["vorteLuxCurrentPresetName"].toString(), "Default");
}
} // namespace
