/*
 * Brings a parameter tree in an older layout up to the current parameter set and cleans its stored
 * values. The helpers look a child up by its "id" and read its number through readStoredNumber, so
 * text and numeric properties are treated alike. migratePedalParameters hands back either the tree
 * it was given or a changed copy, while the other steps edit their tree in place. Pedal parameters
 * have to be migrated before pedal routing, because routing falls back on the "p1On" to "p4On"
 * flags written there.
 */
#include "engine/PluginProcessor.h"

#include "dsp/board/PedalChain.h"
#include "engine/StoredNumbers.h"

#include <cmath>
#include <limits>

// Older states name the pedals and effects with parameters that the current set keeps only for
// compatibility: one pedal chosen by "pedalProfile" with a shared "pedalMix" and "tone"; a pedal
// order in "pedalOrder" with "p1On" to "p4On", later "pedalSlots" (base 5) and "pedalBoard"
// (base 7); one "fxStereo" switch for both stereo effects; a fifth chamber type. A value that is
// missing or not a finite number counts as absent throughout.
namespace
{
const juce::Identifier paramType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

// Whether a lookup accepts a child of whatever type that carries the id, or only "PARAM" children.
enum class Match
{
    anyChild,
    paramChildOnly
};

// Gives the first match in child order, so a later duplicate of an id is ignored. A ValueTree is a
// shared handle: setting a property on the result changes the state itself.
juce::ValueTree findParamElement (const juce::ValueTree& state, const char* id, Match match)
{
    for (const auto& child : state)
        if ((match == Match::anyChild || child.hasType (paramType)) && child[idProperty].toString() == id)
            return child;
    return {};
}

// An element whose value is unusable gives the same empty result as a missing element. Callers
// that must tell the two apart ask findParamElement as well.
std::optional<double> findValue (const juce::ValueTree& state, const char* id, Match match)
{
    const auto element = findParamElement (state, id, match);
    return element.isValid() ? readStoredNumber (element[valueProperty]) : std::nullopt;
}

double getParamValue (const juce::ValueTree& state, const char* id, Match match)
{
    return findValue (state, id, match).value_or (0.0);
}

// Overwrites the first matching element or appends a new "PARAM", so calling it again for an id
// adds no second element. The null arguments mean that no undo step is recorded.
void setParamValue (juce::ValueTree& state, const char* id, double value, Match match)
{
    auto element = findParamElement (state, id, match);
    if (! element.isValid())
    {
        element = juce::ValueTree (paramType);
        element.setProperty (idProperty, id, nullptr);
        state.appendChild (element, nullptr);
    }
    element.setProperty (valueProperty, value, nullptr);
}

// Fills a gap without touching a usable stored value. An element that exists but holds an
// unreadable value is overwritten.
void ensureParamValue (juce::ValueTree& state, const char* id, double value)
{
    if (! findValue (state, id, Match::paramChildOnly))
        setParamValue (state, id, value, Match::paramChildOnly);
}

// Rounds half away from zero and limits to minimum..maximum.
int roundAndLimit (double value, int minimum, int maximum)
{
    // Limiting comes before the cast, since a huge finite value such as 1e300 would not fit an
    // int. With limits 1 and 4 it becomes 4.
    return (int) std::round (juce::jlimit ((double) minimum, (double) maximum, value));
}

double limitToUnit (double value) { return juce::jlimit (0.0, 1.0, value); }

// Four bits per slot with the first slot lowest, holding pedal + 1 so that 0 means empty. Pedals 4
// and 0 in the first two slots give 5 + (1 << 4) = 21. A pedal number above 14 would spill into
// the next slot.
int packSlots (const brekka::dsp::PedalSlots& slots)
{
    int packed = 0;
    for (size_t slot = 0; slot < slots.size(); ++slot)
        if (slots[slot] >= 0)
            packed |= (slots[slot] + 1) << (4 * (int) slot);
    return packed;
}

// The slot list as an older packed value of the given base: pedals it cannot name count as empty.
int packInBase (const brekka::dsp::PedalSlots& slots, int base)
{
    int packed = 0;
    int weight = 1;
    for (const int pedal : slots)
    {
        // For pedals 4 and 0 in the first two slots, base 7 gives 5 + 1 * 7 = 12. Base 5 has no
        // digit for pedal 4 and gives 0 + 1 * 5 = 5.
        if (pedal >= 0 && pedal + 1 < base)
            packed += (pedal + 1) * weight;
        // The weight also advances past an empty or unnameable slot, so the pedals after it keep
        // their positions.
        weight *= base;
    }
    return packed;
}
} // namespace

juce::ValueTree VORTELUXAudioProcessor::migratePedalParameters (const juce::ValueTree& state)
{
    if (! state.isValid())
        return {};
    // The presence of "p1On" marks a state that already has separate pedals, even if its value is
    // unreadable. Going on would overwrite its switches.
    if (findParamElement (state, "p1On", Match::anyChild).isValid())
        return state;

    const auto profileElement = findParamElement (state, "pedalProfile", Match::anyChild);
    const auto mixElement = findParamElement (state, "pedalMix", Match::anyChild);
    const auto toneElement = findParamElement (state, "tone", Match::anyChild);
    if (! profileElement.isValid() && ! mixElement.isValid() && ! toneElement.isValid())
        return state;

    const auto storedProfile = findValue (state, "pedalProfile", Match::anyChild);
    // A missing or unreadable profile ends up as pedal 1, and a stored 7 becomes 4. The result
    // indexes the id tables below, so it must stay within 1..4.
    const int profile = profileElement.isValid() ? roundAndLimit (storedProfile.value_or (0.0), 1, 4) : 1;
    const double mix = limitToUnit (getParamValue (state, "pedalMix", Match::anyChild));
    const auto storedTone = findValue (state, "tone", Match::anyChild);
    // Maps the old tone range -1..1 onto 0..1: -1 gives 0, 0 gives 0.5 and 0.5 gives 0.75. A
    // missing or unreadable tone lands in the middle.
    const double tone = toneElement.isValid() ? limitToUnit ((storedTone.value_or (0.0) + 1.0) * 0.5) : 0.5;

    // Assigning the tree would only share it, and the writes below would then change the caller's
    // state.
    auto copy = state.createCopy();
    static constexpr const char* onIds[] = { "p1On", "p2On", "p3On", "p4On" };
    for (int pedal = 1; pedal <= 4; ++pedal)
        setParamValue (copy, onIds[pedal - 1], pedal == profile ? 1.0 : 0.0, Match::anyChild);

    static constexpr const char* mixIds[] = { "p1Mix", "p2Mix", "p3Mix", "p4Mix" };
    setParamValue (copy, mixIds[profile - 1], mix, Match::anyChild);
    // The fourth pedal takes the single old tone in two parameters, low and high.
    if (profile == 4)
    {
        setParamValue (copy, "p4Low", tone, Match::anyChild);
        setParamValue (copy, "p4High", tone, Match::anyChild);
    }
    else
    {
        static constexpr const char* toneIds[] = { "p1Tone", "p2Tone", "p3Tone" };
        setParamValue (copy, toneIds[profile - 1], tone, Match::anyChild);
    }
    return copy;
}

// Does nothing once a readable "pedalChain" exists, so a second call leaves the tree alone.
void VORTELUXAudioProcessor::migratePedalRouting (juce::ValueTree& state)
{
    if (! state.isValid() || findValue (state, "pedalChain", Match::paramChildOnly))
        return;

    using brekka::dsp::decodePedalChain;
    int chain = 1;
    // The newest form present wins, because base 7 can name pedals that base 5 had to leave out.
    // The limits are the largest four-digit values of each base: 7^4 - 1 = 2400 and 5^4 - 1 = 624.
    if (const auto board = findValue (state, "pedalBoard", Match::paramChildOnly))
        chain = packSlots (decodePedalChain (roundAndLimit (*board, 0, 2400), 7));
    else if (const auto slots = findValue (state, "pedalSlots", Match::paramChildOnly))
        chain = packSlots (decodePedalChain (roundAndLimit (*slots, 0, 624), 5));
    else
    {
        // Missing flags count as off and a missing order as 0.
        const bool onFlags[4] = { getParamValue (state, "p1On", Match::paramChildOnly) > 0.5,
                                  getParamValue (state, "p2On", Match::paramChildOnly) > 0.5,
                                  getParamValue (state, "p3On", Match::paramChildOnly) > 0.5,
                                  getParamValue (state, "p4On", Match::paramChildOnly) > 0.5 };
        const int order = roundAndLimit (getParamValue (state, "pedalOrder", Match::paramChildOnly), 0, 23);
        chain = brekka::dsp::packLegacyPedalOrder (onFlags, order);
    }

    setParamValue (state, "pedalChain", chain, Match::paramChildOnly);

    // The older values are written again from the chain, so that the three describe the same board
    // as far as each base can.
    const auto slots = decodePedalChain (chain, 16);
    setParamValue (state, "pedalBoard", packInBase (slots, 7), Match::paramChildOnly);
    setParamValue (state, "pedalSlots", packInBase (slots, 5), Match::paramChildOnly);
}

void VORTELUXAudioProcessor::migrateFxStereo (juce::ValueTree& state)
{
    if (! state.isValid())
        return;

    // The shared switch is settled first because its value seeds the two separate ones. A separate
    // switch that already has a usable value keeps it.
    ensureParamValue (state, "fxStereo", 0.0);
    const double stereo = getParamValue (state, "fxStereo", Match::paramChildOnly) > 0.5 ? 1.0 : 0.0;
    ensureParamValue (state, "fxEchoStereo", stereo);
    ensureParamValue (state, "fxChamberStereo", stereo);

    // The fifth chamber type of older states is the hall with shimmer.
    double shimmer = 0.0;
    // Types count from 0, so the fifth is stored as 4. It becomes type 2 with shimmer 1, unless
    // the state already holds a usable "fx2Shimmer", which stays. On a second call the type is 2
    // and nothing changes.
    if (getParamValue (state, "fx2Type", Match::paramChildOnly) > 3.5)
    {
        setParamValue (state, "fx2Type", 2.0, Match::paramChildOnly);
        shimmer = 1.0;
    }
    ensureParamValue (state, "fx2Shimmer", shimmer);
    ensureParamValue (state, "fx1Sync", 0.0);
    ensureParamValue (state, "fx1PingPong", 1.0);
}

void VORTELUXAudioProcessor::sanitiseParameterValues (juce::ValueTree& state)
{
    // A finite double such as 1e39 would still turn infinite as a float, so the limit is the float
    // range.
    constexpr double largestFloat = std::numeric_limits<float>::max();

    // The framework takes a parameter's value from any child that carries its "id", whatever the
    // child's type, so every such child is read here.
    for (auto child : state)
    {
        if (! child.hasProperty (idProperty) || ! child.hasProperty (valueProperty))
            continue;
        const auto number = readStoredNumber (child[valueProperty]);
        // A usable text value is replaced by its number. Otherwise only the value goes and the
        // child keeps its id, so the parameter counts as having no stored value.
        if (number && std::abs (*number) <= largestFloat)
            child.setProperty (valueProperty, *number, nullptr);
        else
            child.removeProperty (valueProperty, nullptr);
    }
}
