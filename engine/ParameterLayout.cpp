/*
 * Builds the list of host parameters: the ids, display names, ranges, steps and defaults from
 * which the processor's value tree state is created. Small helpers make one parameter each,
 * addPedal groups them into a pedal block, and createParameterLayout adds everything in a fixed
 * order. The ids are the contract with the rest of the plug-in: the constructor looks values up by
 * these strings, so an id changed here alone gives a null pointer there.
 */
#include "engine/PluginProcessor.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

juce::ParameterID id (const char* name) { return juce::ParameterID { name, 1 }; }

// A step of 0 leaves the range continuous, and a skew of 1 keeps it linear. The default is given
// in real units, such as -66.6 for the gate, not as a 0..1 position.
std::unique_ptr<juce::AudioParameterFloat> makeFloat (const char* paramId, const char* name, float minimum,
                                                      float maximum, float step, float defaultValue,
                                                      float skew = 1.0f)
{
    return std::make_unique<juce::AudioParameterFloat> (
        id (paramId), name, juce::NormalisableRange<float> (minimum, maximum, step, skew), defaultValue);
}

// Pedal and effect knobs: continuous 0..1.
std::unique_ptr<juce::AudioParameterFloat> makeKnob (const char* paramId, const char* name, float defaultValue)
{
    return makeFloat (paramId, name, 0.0f, 1.0f, 0.0f, defaultValue);
}

std::unique_ptr<juce::AudioParameterBool> makeSwitch (const char* paramId, const char* name, bool defaultValue)
{
    return std::make_unique<juce::AudioParameterBool> (id (paramId), name, defaultValue);
}

std::unique_ptr<juce::AudioParameterInt> makeInt (const char* paramId, const char* name, int minimum, int maximum,
                                                  int defaultValue)
{
    return std::make_unique<juce::AudioParameterInt> (id (paramId), name, minimum, maximum, defaultValue);
}

struct KnobRow
{
    const char* id;
    const char* name;
    float defaultValue;
};

// A pedal block: its On switch, its knobs in order, then its mode switch (when it has one).
void addPedal (Layout& layout, const char* onId, const char* onName, std::initializer_list<KnobRow> knobs,
               const char* modeId = nullptr, const char* modeName = nullptr, bool modeDefault = false)
{
    layout.add (makeSwitch (onId, onName, false));
    for (const auto& knob : knobs)
        layout.add (makeKnob (knob.id, knob.name, knob.defaultValue));
    // A pedal without a mode passes no id and gets no switch here: Merciless ends up with four
    // parameters, its On switch and three knobs.
    if (modeId != nullptr)
        layout.add (makeSwitch (modeId, modeName, modeDefault));
}

// Text shown for a transpose value: 3 gives "+3 st", 0 gives "0 st" and -5 gives "-5 st", the
// minus sign coming from the number itself. The second argument, JUCE's maximum text length, is
// ignored.
juce::String transposeText (int value, int)
{
    return (value > 0 ? "+" : "") + juce::String (value) + " st";
}
} // namespace

// Runs in the constructor's initialiser list, before the processor's later members exist, so it is
// static and must not depend on processor state.
juce::AudioProcessorValueTreeState::ParameterLayout VORTELUXAudioProcessor::createParameterLayout()
{
    // Pre: a skew of 1.7095115 puts 0 dB at the middle of the travel.
    constexpr float preSkew = 1.7095115f;

    std::vector<std::unique_ptr<juce::RangedAudioParameter>> first;
    first.push_back (makeFloat ("input", "Input", -24.0f, 24.0f, 0.01f, 0.0f));
    // Worked through: 0 dB lies (0 + 24) / 36 = 0.667 of the way along the range, and 0.667 raised
    // to 1.7095 gives 0.5. New limits need a new skew to keep this.
    first.push_back (makeFloat ("pre", "Pre", -24.0f, 12.0f, 0.01f, 0.0f, preSkew));
    first.push_back (makeSwitch ("gatebypass", "Gate Bypass", false));
    first.push_back (makeFloat ("gate", "Gate", -100.0f, 0.0f, 0.01f, -66.6f));
    first.push_back (makeFloat ("tone", "Tone", -1.0f, 1.0f, 0.001f, 0.0f));
    first.push_back (makeSwitch ("stereo", "Stereo", false));
    first.push_back (makeSwitch ("pedalbypass", "Pedal Bypass", false));
    first.push_back (makeSwitch ("ampbypass", "Amp Bypass", false));
    first.push_back (makeSwitch ("ampBank", "Channel", true));
    first.push_back (makeFloat ("eq_low", "Low", -12.0f, 12.0f, 0.01f, 0.0f));
    first.push_back (makeFloat ("eq_mid", "Mid", -12.0f, 12.0f, 0.01f, 0.0f));
    first.push_back (makeFloat ("eq_high", "High", -12.0f, 12.0f, 0.01f, 0.0f));
    first.push_back (makeFloat ("tight", "Tight", 0.0f, 1.0f, 0.0001f, 0.0f));
    first.push_back (makeFloat ("tame", "Tame", 0.0f, 1.0f, 0.0001f, 0.0f));
    first.push_back (makeFloat ("presence", "Presence", -12.0f, 12.0f, 0.01f, 0.0f));
    first.push_back (makeFloat ("depth", "Depth", 0.0f, 1.0f, 0.0001f, 0.5f));
    first.push_back (makeFloat ("pedalMix", "Pedal Mix", 0.0f, 1.0f, 0.0001f, 0.3f));
    first.push_back (makeFloat ("output", "Output", -24.0f, 24.0f, 0.01f, 0.0f));
    // Shown to the user as Gain. Steps of 0.001 let it rest between whole numbers, and its id is
    // in reloadParameterIds, so the processor listens to it.
    first.push_back (makeFloat ("ampProfile", "Gain", 1.0f, 9.0f, 0.001f, 6.0f));
    first.push_back (makeInt ("pedalProfile", "Pedal Profile", 1, 4, 1));
    first.push_back (makeInt ("irChoice", "IR Choice", 1, 4, 1));
    first.push_back (makeSwitch ("irenable", "IR Enable", true));
    first.push_back (makeSwitch ("bypass", "Bypass", false));
    first.push_back (makeSwitch ("fxbypass", "FX Bypass", false));

    // Move iterators are needed because unique_ptr cannot be copied. Afterwards the vector holds
    // only null pointers, so later parameters go straight to the layout.
    Layout layout (std::make_move_iterator (first.begin()), std::make_move_iterator (first.end()));

    layout.add (makeInt ("uiPage", "Page", 0, 2, 1));
    layout.add (makeInt ("pedalOrder", "Pedal Order", 0, 23, 0));

    addPedal (layout, "p1On", "Scream On",
              { { "p1Drive", "Scream Drive", 0.5f }, { "p1Tone", "Scream Tone", 0.5f },
                { "p1Level", "Scream Level", 0.75f }, { "p1Mix", "Scream Mix", 0.66f } },
              "p1Mode", "Scream Focus");
    addPedal (layout, "p2On", "Snarl On",
              { { "p2Dist", "Snarl Dist", 0.5f }, { "p2Tone", "Snarl Tone", 0.5f },
                { "p2Level", "Snarl Level", 0.75f }, { "p2Mix", "Snarl Mix", 0.66f } },
              "p2Mode", "Snarl Orange");
    // Where Scream and Snarl have a Level at 0.75, this pedal has Burn, which starts at 0. It
    // takes the same column in pedalRowIds.
    addPedal (layout, "p3On", "Hyper On",
              { { "p3Fuzz", "Hyper Fuzz", 0.5f }, { "p3Tone", "Hyper Tone", 0.5f }, { "p3Burn", "Hyper Burn", 0.0f },
                { "p3Mix", "Hyper Mix", 0.66f } },
              "p3Mode", "Hyper Square");
    addPedal (layout, "p4On", "Chaos On",
              { { "p4Dist", "Chaos Nuke", 0.5f }, { "p4Low", "Chaos Low", 0.5f }, { "p4High", "Chaos High", 0.5f },
                { "p4Level", "Chaos Level", 0.75f }, { "p4Mix", "Chaos Mix", 0.66f } },
              "p4Mode", "Chaos Crush");

    layout.add (makeSwitch ("fx1On", "Echo On", false));
    layout.add (makeKnob ("fx1Time", "Echo Time", 0.35f));
    layout.add (makeKnob ("fx1Feedback", "Echo Feedback", 0.35f));
    layout.add (makeKnob ("fx1Tone", "Echo Tone", 0.5f));
    layout.add (makeKnob ("fx1Mix", "Echo Mix", 0.3f));
    layout.add (makeSwitch ("fx2On", "Chamber On", false));
    layout.add (makeKnob ("fx2Decay", "Chamber Decay", 0.5f));
    layout.add (makeKnob ("fx2Tone", "Chamber Tone", 0.5f));
    layout.add (makeKnob ("fx2Blend", "Chamber Blend", 0.5f));
    // The parameter's value is the index into this list, 1 being Plate. updateChamberParameters
    // limits it to 0..3, so a fifth type needs that limit raised, and reordering the names changes
    // what a stored index selects.
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        id ("fx2Type"), "Chamber Type", juce::StringArray { "Room", "Plate", "Hall", "Spring" }, 1));
    layout.add (makeSwitch ("fx3On", "Contour On", false));

    // These ids and their order are repeated in contourBandIds, whose index becomes the band
    // number given to setBand. Change both lists together.
    static constexpr const char* bandIds[] = { "fx3b31", "fx3b62", "fx3b125", "fx3b250", "fx3b500",
                                               "fx3b1k", "fx3b2k",  "fx3b4k",  "fx3b8k",  "fx3b16k" };
    static constexpr const char* bandNames[] = { "EQ 31 Hz", "EQ 62 Hz", "EQ 125 Hz", "EQ 250 Hz", "EQ 500 Hz",
                                                 "EQ 1 kHz", "EQ 2 kHz", "EQ 4 kHz",  "EQ 8 kHz",  "EQ 16 kHz" };
    // The count comes from the ids alone, so bandNames needs at least as many entries, or the loop
    // reads past its end.
    for (size_t band = 0; band < std::size (bandIds); ++band)
        layout.add (makeFloat (bandIds[band], bandNames[band], -12.0f, 12.0f, 0.1f, 0.0f));

    layout.add (std::make_unique<juce::AudioParameterInt> (
        id ("transpose"), "Transpose", -12, 12, 0, juce::AudioParameterIntAttributes().withLabel ("st").withStringFromValueFunction (transposeText)));
    layout.add (makeSwitch ("transposeon", "Transpose On", false));
    layout.add (makeInt ("pedalSlots", "Pedal Slots", 0, 624, 1));

    layout.add (makeInt ("pedalBoard", "Pedal Board", 0, 2400, 1));
    addPedal (layout, "p5On", "Merciless On",
              { { "p5Drive", "Merciless Drive", 0.5f }, { "p5Tone", "Merciless Tone", 0.5f },
                { "p5Level", "Merciless Level", 0.75f } });
    addPedal (layout, "p6On", "OD-X On",
              { { "p6Drive", "OD-X Drive", 0.5f }, { "p6Tone", "OD-X Tone", 0.5f }, { "p6Level", "OD-X Level", 0.75f },
                { "p6Bass", "OD-X 100Hz", 0.5f } },
              "p6Push", "OD-X Push");

    // updatePedalParameters clamps to the same 0..65535, so a wider range here would be cut there.
    layout.add (makeInt ("pedalChain", "Pedal Chain", 0, 65535, 1));
    addPedal (layout, "p7On", "Swole On",
              { { "p7Loudness", "Swole Loudness", 0.75f }, { "p7Filter", "Swole Filter", 0.5f },
                { "p7Sustain", "Swole Sustain", 0.5f }, { "p7Mix", "Swole Mix", 0.66f } },
              "p7Crunch", "Swole Crunch");
    // addPedal takes a single mode switch, so this second one is added by hand. It starts on and
    // is read from the last column of pedalRowIds.
    layout.add (makeSwitch ("p7Scoop", "Swole Scoop", true));

    layout.add (makeSwitch ("fxStereo", "Stereo FX", true));
    layout.add (makeSwitch ("fxEchoStereo", "Echo Stereo", true));
    layout.add (makeSwitch ("fxChamberStereo", "Chamber Stereo", true));
    layout.add (makeSwitch ("fx1Sync", "Echo Sync", false));
    layout.add (makeSwitch ("fx1PingPong", "Echo Ping Pong", true));
    layout.add (makeSwitch ("fx2Shimmer", "Chamber Shimmer", false));

    return layout;
}
