/*
 * Builds a processor and compares its host-visible parameters with a fixed table, so a changed ID,
 * name, range, default or position fails a test. The layout test walks the table and the
 * processor's own list in step, using the row index as the parameter index, and a class check
 * turns each parameter object into the table's kind. The other tests go through the processor's
 * parameter tree to check conversion between normalised and plain values, the raw values behind
 * the parameters, and the text shown for transposition. A fresh processor in each test keeps one
 * test's changes out of the next.
 */
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Stands for the JUCE parameter class a row expects, as worked out by kindOf. It also decides how
// much of the range is compared: step and skew are checked for floating rows only.
enum class Kind
{
    floating,
    integer,
    toggle,
    choice
};

// One expected parameter. Rows are filled by position, so the field order here must match the
// order of values in the table; the five floats in the middle would swap meaning without a compile
// error.
struct ParameterRow
{
    // Must match the parameter's ID exactly. It also labels failures and selects the one row that
    // expects a unit label.
    const char* id;
    Kind kind;
    // Plain values, not the 0 to 1 values a host sends. A step of 0 means a continuous range
    // without snapping, and a skew of 1 means a linear one.
    float minimum, maximum, step, defaultValue, skew;
    // The full display name, compared as a whole and not as a prefix.
    const char* name;
};

// The host-visible parameter set, in host order.
const ParameterRow expectedParameters[] = {
    { "input", Kind::floating, -24.0f, 24.0f, 0.01f, 0.0f, 1.0f, "Input" },
    { "pre", Kind::floating, -24.0f, 12.0f, 0.01f, 0.0f, 1.7095115f, "Pre" },
    { "gatebypass", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Gate Bypass" },
    { "gate", Kind::floating, -100.0f, 0.0f, 0.01f, -66.6f, 1.0f, "Gate" },
    { "tone", Kind::floating, -1.0f, 1.0f, 0.001f, 0.0f, 1.0f, "Tone" },
    { "stereo", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Stereo" },
    { "pedalbypass", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Pedal Bypass" },
    { "ampbypass", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Amp Bypass" },
    { "ampBank", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "Channel" },
    { "eq_low", Kind::floating, -12.0f, 12.0f, 0.01f, 0.0f, 1.0f, "Low" },
    { "eq_mid", Kind::floating, -12.0f, 12.0f, 0.01f, 0.0f, 1.0f, "Mid" },
    { "eq_high", Kind::floating, -12.0f, 12.0f, 0.01f, 0.0f, 1.0f, "High" },
    { "tight", Kind::floating, 0.0f, 1.0f, 0.0001f, 0.0f, 1.0f, "Tight" },
    { "tame", Kind::floating, 0.0f, 1.0f, 0.0001f, 0.0f, 1.0f, "Tame" },
    { "presence", Kind::floating, -12.0f, 12.0f, 0.01f, 0.0f, 1.0f, "Presence" },
    { "depth", Kind::floating, 0.0f, 1.0f, 0.0001f, 0.5f, 1.0f, "Depth" },
    { "pedalMix", Kind::floating, 0.0f, 1.0f, 0.0001f, 0.3f, 1.0f, "Pedal Mix" },
    { "output", Kind::floating, -24.0f, 24.0f, 0.01f, 0.0f, 1.0f, "Output" },
    { "ampProfile", Kind::floating, 1.0f, 9.0f, 0.001f, 6.0f, 1.0f, "Gain" },
    { "pedalProfile", Kind::integer, 1.0f, 4.0f, 1.0f, 1.0f, 1.0f, "Pedal Profile" },
    { "irChoice", Kind::integer, 1.0f, 4.0f, 1.0f, 1.0f, 1.0f, "IR Choice" },
    { "irenable", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "IR Enable" },
    { "bypass", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Bypass" },
    { "fxbypass", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "FX Bypass" },
    { "uiPage", Kind::integer, 0.0f, 2.0f, 1.0f, 1.0f, 1.0f, "Page" },
    { "pedalOrder", Kind::integer, 0.0f, 23.0f, 1.0f, 0.0f, 1.0f, "Pedal Order" },
    { "p1On", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Scream On" },
    { "p1Drive", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Scream Drive" },
    { "p1Tone", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Scream Tone" },
    { "p1Level", Kind::floating, 0.0f, 1.0f, 0.0f, 0.75f, 1.0f, "Scream Level" },
    { "p1Mix", Kind::floating, 0.0f, 1.0f, 0.0f, 0.66f, 1.0f, "Scream Mix" },
    { "p1Mode", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Scream Focus" },
    { "p2On", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Snarl On" },
    { "p2Dist", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Snarl Dist" },
    { "p2Tone", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Snarl Tone" },
    { "p2Level", Kind::floating, 0.0f, 1.0f, 0.0f, 0.75f, 1.0f, "Snarl Level" },
    { "p2Mix", Kind::floating, 0.0f, 1.0f, 0.0f, 0.66f, 1.0f, "Snarl Mix" },
    { "p2Mode", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Snarl Orange" },
    { "p3On", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Hyper On" },
    { "p3Fuzz", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Hyper Fuzz" },
    { "p3Tone", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Hyper Tone" },
    { "p3Burn", Kind::floating, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, "Hyper Burn" },
    { "p3Mix", Kind::floating, 0.0f, 1.0f, 0.0f, 0.66f, 1.0f, "Hyper Mix" },
    { "p3Mode", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Hyper Square" },
    { "p4On", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Chaos On" },
    { "p4Dist", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Chaos Nuke" },
    { "p4Low", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Chaos Low" },
    { "p4High", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Chaos High" },
    { "p4Level", Kind::floating, 0.0f, 1.0f, 0.0f, 0.75f, 1.0f, "Chaos Level" },
    { "p4Mix", Kind::floating, 0.0f, 1.0f, 0.0f, 0.66f, 1.0f, "Chaos Mix" },
    { "p4Mode", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Chaos Crush" },
    { "fx1On", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Echo On" },
    { "fx1Time", Kind::floating, 0.0f, 1.0f, 0.0f, 0.35f, 1.0f, "Echo Time" },
    { "fx1Feedback", Kind::floating, 0.0f, 1.0f, 0.0f, 0.35f, 1.0f, "Echo Feedback" },
    { "fx1Tone", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Echo Tone" },
    { "fx1Mix", Kind::floating, 0.0f, 1.0f, 0.0f, 0.3f, 1.0f, "Echo Mix" },
    { "fx2On", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Chamber On" },
    { "fx2Decay", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Chamber Decay" },
    { "fx2Tone", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Chamber Tone" },
    { "fx2Blend", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Chamber Blend" },
    { "fx2Type", Kind::choice, 0.0f, 3.0f, 1.0f, 1.0f, 1.0f, "Chamber Type" },
    { "fx3On", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Contour On" },
    { "fx3b31", Kind::floating, -12.0f, 12.0f, 0.1f, 0.0f, 1.0f, "EQ 31 Hz" },
    { "fx3b62", Kind::floating, -12.0f, 12.0f, 0.1f, 0.0f, 1.0f, "EQ 62 Hz" },
    { "fx3b125", Kind::floating, -12.0f, 12.0f, 0.1f, 0.0f, 1.0f, "EQ 125 Hz" },
    { "fx3b250", Kind::floating, -12.0f, 12.0f, 0.1f, 0.0f, 1.0f, "EQ 250 Hz" },
    { "fx3b500", Kind::floating, -12.0f, 12.0f, 0.1f, 0.0f, 1.0f, "EQ 500 Hz" },
    { "fx3b1k", Kind::floating, -12.0f, 12.0f, 0.1f, 0.0f, 1.0f, "EQ 1 kHz" },
    { "fx3b2k", Kind::floating, -12.0f, 12.0f, 0.1f, 0.0f, 1.0f, "EQ 2 kHz" },
    { "fx3b4k", Kind::floating, -12.0f, 12.0f, 0.1f, 0.0f, 1.0f, "EQ 4 kHz" },
    { "fx3b8k", Kind::floating, -12.0f, 12.0f, 0.1f, 0.0f, 1.0f, "EQ 8 kHz" },
    { "fx3b16k", Kind::floating, -12.0f, 12.0f, 0.1f, 0.0f, 1.0f, "EQ 16 kHz" },
    { "transpose", Kind::integer, -12.0f, 12.0f, 1.0f, 0.0f, 1.0f, "Transpose" },
    { "transposeon", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Transpose On" },
    { "pedalSlots", Kind::integer, 0.0f, 624.0f, 1.0f, 1.0f, 1.0f, "Pedal Slots" },
    { "pedalBoard", Kind::integer, 0.0f, 2400.0f, 1.0f, 1.0f, 1.0f, "Pedal Board" },
    { "p5On", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Merciless On" },
    { "p5Drive", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Merciless Drive" },
    { "p5Tone", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Merciless Tone" },
    { "p5Level", Kind::floating, 0.0f, 1.0f, 0.0f, 0.75f, 1.0f, "Merciless Level" },
    { "p6On", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "OD-X On" },
    { "p6Drive", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "OD-X Drive" },
    { "p6Tone", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "OD-X Tone" },
    { "p6Level", Kind::floating, 0.0f, 1.0f, 0.0f, 0.75f, 1.0f, "OD-X Level" },
    { "p6Bass", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "OD-X 100Hz" },
    { "p6Push", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "OD-X Push" },
    { "pedalChain", Kind::integer, 0.0f, 65535.0f, 1.0f, 1.0f, 1.0f, "Pedal Chain" },
    { "p7On", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Swole On" },
    { "p7Loudness", Kind::floating, 0.0f, 1.0f, 0.0f, 0.75f, 1.0f, "Swole Loudness" },
    { "p7Filter", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Swole Filter" },
    { "p7Sustain", Kind::floating, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, "Swole Sustain" },
    { "p7Mix", Kind::floating, 0.0f, 1.0f, 0.0f, 0.66f, 1.0f, "Swole Mix" },
    { "p7Crunch", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Swole Crunch" },
    { "p7Scoop", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "Swole Scoop" },
    { "fxStereo", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "Stereo FX" },
    { "fxEchoStereo", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "Echo Stereo" },
    { "fxChamberStereo", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "Chamber Stereo" },
    { "fx1Sync", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Echo Sync" },
    { "fx1PingPong", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "Echo Ping Pong" },
    { "fx2Shimmer", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, "Chamber Shimmer" },
};

// Tries the JUCE parameter classes one by one with dynamic_cast. These classes are siblings, so an
// object matches at most one of them and the order of the checks does not affect the result.
Kind kindOf (juce::AudioProcessorParameter* parameter)
{
    if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
        return Kind::toggle;
    if (dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr)
        return Kind::choice;
    if (dynamic_cast<juce::AudioParameterInt*> (parameter) != nullptr)
        return Kind::integer;
    // The fallback covers float parameters, but also a null pointer or any other parameter class,
    // so this result alone does not prove that the object is an AudioParameterFloat.
    return Kind::floating;
}
} // namespace

// Position matters as much as content: inserting a parameter in the middle shifts every later one,
// and each shifted row then fails on its ID. A new parameter needs a row at the same index as in
// the processor.
TEST (ParameterLayout, HostSeesExactlyTheTableInOrder)
{
    VORTELUXAudioProcessor processor;
    // Refers to the list inside the processor, so the processor has to outlive it.
    const auto& hosted = processor.getParameters();
    // Fatal on purpose of the loop below, which indexes the table by the host's count and would
    // read past its end if the processor had more parameters than rows. The cast makes both sides
    // int, as JUCE arrays report their size as an int.
    ASSERT_EQ (hosted.size(), (int) std::size (expectedParameters));

    for (int index = 0; index < hosted.size(); ++index)
    {
        const auto& row = expectedParameters[index];
        // Adds the row's ID to any failure inside this pass; without it the message would show
        // only the differing values.
        SCOPED_TRACE (row.id);
        // ID, version hint and range are not part of the base class that the host list holds, so
        // the parameter must be a ranged one to be checked further.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (hosted[index]);
        // Fatal because every following check dereferences the pointer.
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), juce::String (row.id));
        // JUCE uses the version hint when it orders Audio Unit parameters, so a different hint on
        // one parameter could move it for those hosts even if this list keeps its order.
        EXPECT_EQ (ranged->getVersionHint(), 1);
        // The argument is a maximum length. 100 is longer than any name in the table, so nothing
        // is cut off before the comparison.
        EXPECT_EQ (ranged->getName (100), juce::String (row.name));
        EXPECT_EQ (kindOf (ranged), row.kind);
        EXPECT_TRUE (ranged->isAutomatable());
        // A meta parameter is one that changes other parameters; none of these may declare itself
        // as such.
        EXPECT_FALSE (ranged->isMetaParameter());
        EXPECT_EQ (ranged->getCategory(), juce::AudioProcessorParameter::genericParameter);

        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.minimum);
        EXPECT_FLOAT_EQ (range.end, row.maximum);
        // Without symmetric skew the curve is applied from the start of the range and not outwards
        // from its centre, which the skew value for "pre" relies on.
        EXPECT_FALSE (range.symmetricSkew);
        // The step and skew columns of toggle, integer and choice rows are not compared, so
        // editing them there changes no result.
        if (row.kind == Kind::floating)
        {
            EXPECT_FLOAT_EQ (range.interval, row.step);
            EXPECT_FLOAT_EQ (range.skew, row.skew);
        }
        // The default is stored normalised and has to be converted back first. For "gate", -66.6
        // in -100 to 0 is stored as 0.334, and -100 + 0.334 * 100 gives -66.6 again. The tolerance
        // absorbs float rounding on the way.
        EXPECT_NEAR (range.convertFrom0to1 (ranged->getDefaultValue()), row.defaultValue, 1e-5f);
        // Wrapping the ID in a juce::String compares the text; comparing the two char pointers
        // would not.
        EXPECT_EQ (ranged->getLabel(), juce::String (juce::String (row.id) == "transpose" ? "st" : ""));
    }
}

// Hosts write normalised values, while getRawParameterValue exposes the plain value. Code that
// reads the raw value must therefore not convert it again.
TEST (ParameterLayout, RawValuesArePlainValues)
{
    VORTELUXAudioProcessor processor;
    auto* gate = processor.parameters.getParameter ("gate");
    // -40 in -100 to 0 is sent as 0.6, and the raw value must read -40, not 0.6. The check allows
    // one step of 0.01.
    gate->setValueNotifyingHost (gate->convertTo0to1 (-40.0f));
    EXPECT_NEAR (processor.parameters.getRawParameterValue ("gate")->load(), -40.0f, 0.01f);

    auto* type = processor.parameters.getParameter ("fx2Type");
    // For a choice the plain value is the index of the entry. Index 3 of 0 to 3 is sent as 1.0 and
    // must come back as exactly 3.
    type->setValueNotifyingHost (type->convertTo0to1 (3.0f));
    EXPECT_EQ (processor.parameters.getRawParameterValue ("fx2Type")->load(), 3.0f);
}

// Ties the skew in the table to its effect. The range is 36 dB wide and 0 dB lies 24/36 of the way
// up; log(0.5) / log(24/36) is about 1.7095, which moves that point to the middle. Changing either
// end of the range needs a new skew.
TEST (ParameterLayout, PreIsZeroDecibelsAtMidTravel)
{
    VORTELUXAudioProcessor processor;
    auto* pre = processor.parameters.getParameter ("pre");
    EXPECT_NEAR (pre->convertFrom0to1 (0.5f), 0.0f, 0.01f);
}

// Positive values carry a plus sign and zero carries none. The unit is part of the text itself, in
// addition to the label checked in the layout test.
TEST (ParameterLayout, TransposeTexts)
{
    VORTELUXAudioProcessor processor;
    auto* transpose = processor.parameters.getParameter ("transpose");
    const std::pair<float, const char*> cases[] = { { 12.0f, "+12 st" }, { 3.0f, "+3 st" }, { 0.0f, "0 st" },
                                                    { -1.0f, "-1 st" }, { -12.0f, "-12 st" } };
    // getText takes a normalised value, so each case is converted first: 3 semitones become (3 +
    // 12) / 24 = 0.625 and must read "+3 st".
    for (const auto& [semitones, text] : cases)
        EXPECT_EQ (transpose->getText (transpose->convertTo0to1 (semitones), 100), juce::String (text));
}
