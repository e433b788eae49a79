// The factory presets built in code from lists of plain values. They name neither the pedal order
// nor the slots: the migration derives the slots from "p1On" to "p4On" when one is applied.
#include "editor/presets/FactoryPreset.h"

#include <iterator>

namespace
{
// Values are plain, not fractions of 0 to 1: the gate is -66.6 dB and the profile sits at 8.649 on
// its 1 to 9 scale. fromParameters writes one child per entry in this order and does not look for
// repeats, so an ID listed twice would give the tree two children. An ID left out, such as "fx1On"
// here, gets no child at all.
const std::vector<PresetParameter> dirtyBrit{
    {"ampBank", 1.0f},     {"ampProfile", 8.649f}, {"ampbypass", 0.0f},  {"bypass", 0.0f},
    {"depth", 0.5f},       {"eq_high", 0.0f},      {"eq_low", 0.0f},     {"eq_mid", 0.0f},
    {"gate", -66.6f},      {"gatebypass", 0.0f},   {"input", 0.0f},      {"irChoice", 3.0f},
    {"irenable", 1.0f},    {"output", 0.0f},       {"pedalMix", 1.0f},   {"pedalProfile", 4.0f},
    {"pedalbypass", 0.0f}, {"pre", 0.0f},          {"presence", 0.0f},   {"stereo", 0.0f},
    {"tame", 0.0f},        {"tight", 0.4043f},     {"tone", 0.6000001f}, {"p1On", 1.0f},
    {"p2On", 0.0f},        {"p3On", 0.0f},         {"p4On", 0.0f},       {"p4Mix", 1.0f},
    {"p4Low", 0.8000001f}, {"p4High", 0.8000001f}, {"fx2Type", 1.0f},    {"fx3b125", 0.0f},
    {"fx3b1k", 0.0f},      {"p1Drive", 1.0f},      {"p1Level", 1.0f},    {"p1Mix", 0.66f},
    {"p1Mode", 0.0f},      {"p1Tone", 0.5f},       {"p2Dist", 0.5f},     {"p2Level", 0.75f},
    {"p2Mix", 0.66f},      {"p2Mode", 0.0f},       {"p2Tone", 0.5f},     {"p3Fuzz", 0.5f},
    {"p3Mix", 0.66f},      {"p3Mode", 0.0f},       {"p3Tone", 0.5f},     {"p4Dist", 0.5f},
    {"p4Level", 0.75f},
};

// Has "p1On" as its one pedal switch at 1, like the list above, and again gives "pedalMix" and
// "p4Mix" the same number, here 0.7956, although "p4On" is 0. It carries no effect IDs and neither
// "p1Mode" nor "p3Tone", so the tree built from it says nothing about those.
const std::vector<PresetParameter> britsNGrits{
    {"ampBank", 1.0f},     {"ampProfile", 9.0f},   {"ampbypass", 0.0f},    {"bypass", 0.0f},
    {"depth", 0.5f},       {"eq_high", 0.0f},      {"eq_low", 1.3199998f}, {"eq_mid", 0.0f},
    {"gate", -66.6f},      {"gatebypass", 0.0f},   {"input", 0.0f},        {"irChoice", 1.0f},
    {"irenable", 1.0f},    {"output", 0.0f},       {"pedalMix", 0.7956f},  {"pedalProfile", 4.0f},
    {"pedalbypass", 0.0f}, {"pre", 0.0f},          {"presence", 0.0f},     {"stereo", 0.0f},
    {"tame", 0.6131f},     {"tight", 0.0f},        {"tone", 0.6000001f},   {"p1On", 1.0f},
    {"p2On", 0.0f},        {"p3On", 0.0f},         {"p4On", 0.0f},         {"p4Mix", 0.7956f},
    {"p4Low", 0.8000001f}, {"p4High", 0.8000001f}, {"p1Drive", 0.5f},      {"p1Level", 0.75f},
    {"p1Mix", 0.66f},      {"p1Tone", 0.5f},       {"p2Dist", 0.5f},       {"p2Level", 1.0f},
    {"p2Mix", 0.66f},      {"p2Mode", 0.0f},       {"p2Tone", 0.5f},       {"p3Fuzz", 0.5f},
    {"p3Mix", 0.66f},      {"p3Mode", 0.0f},       {"p4Dist", 0.5f},       {"p4Level", 0.75f},
};

// Here "pedalProfile" is 2 and the pairs that agree are "pedalMix" with "p2Mix" (0) and "tone"
// with "p2Tone" (1), as in the next list. The three effect switches are written out as 0, and
// "fx2Type" still stores choice index 4 beside its switch.
const std::vector<PresetParameter> lofiMassacre{
    {"ampBank", 0.0f},     {"ampProfile", 4.972f}, {"ampbypass", 0.0f},   {"bypass", 0.0f},
    {"depth", 0.5f},       {"eq_high", 0.0f},      {"eq_low", 0.0f},      {"eq_mid", 0.0f},
    {"gate", -66.6f},      {"gatebypass", 0.0f},   {"input", 0.0f},       {"irChoice", 1.0f},
    {"irenable", 1.0f},    {"output", 0.0f},       {"pedalMix", 0.0f},    {"pedalProfile", 2.0f},
    {"pedalbypass", 0.0f}, {"pre", 0.0f},          {"presence", 0.0f},    {"stereo", 0.0f},
    {"tame", 0.17909999f}, {"tight", 0.7926f},     {"tone", 1.0f},        {"p1On", 1.0f},
    {"p2On", 0.0f},        {"p3On", 0.0f},         {"p4On", 0.0f},        {"p2Mix", 0.0f},
    {"p2Tone", 1.0f},      {"fx1On", 0.0f},        {"fx2On", 0.0f},       {"fx2Tone", 0.5f},
    {"fx2Type", 4.0f},     {"fx3On", 0.0f},        {"fx3b125", 0.0f},     {"fx3b250", 0.0f},
    {"fx3b31", 0.0f},      {"fx3b62", 0.0f},       {"p1Drive", 0.19225f}, {"p1Level", 0.75f},
    {"p1Mix", 0.66f},      {"p1Mode", 0.0f},       {"p1Tone", 0.5f},      {"p2Level", 0.75f},
    {"p3Fuzz", 0.5f},      {"p3Mode", 0.0f},       {"p3Tone", 0.5f},      {"p4High", 0.5f},
    {"p4Low", 0.5f},       {"p4Mix", 0.66f},
};

// The one list that turns on "p3On" instead of "p1On", and the one with "p3Burn" and "fx3b16k".
// The "p1" values are stored even though that switch is 0, so editing them changes the tree but
// not which pedal is on.
const std::vector<PresetParameter> sonicWreckage{
    {"ampBank", 0.0f},        {"ampProfile", 6.0f},  {"ampbypass", 0.0f},
    {"bypass", 0.0f},         {"depth", 0.5f},       {"eq_high", 0.86999965f},
    {"eq_low", 0.0f},         {"eq_mid", 0.0f},      {"gate", -66.6f},
    {"gatebypass", 0.0f},     {"input", 0.0f},       {"irChoice", 1.0f},
    {"irenable", 1.0f},       {"output", 0.0f},      {"pedalMix", 0.0f},
    {"pedalProfile", 2.0f},   {"pedalbypass", 0.0f}, {"pre", 0.0f},
    {"presence", 0.6899997f}, {"stereo", 0.0f},      {"tame", 0.0f},
    {"tight", 0.0f},          {"tone", 1.0f},        {"p1On", 0.0f},
    {"p2On", 0.0f},           {"p3On", 1.0f},        {"p4On", 0.0f},
    {"p2Mix", 0.0f},          {"p2Tone", 1.0f},      {"fx1On", 0.0f},
    {"fx2On", 0.0f},          {"fx2Tone", 0.5f},     {"fx2Type", 4.0f},
    {"fx3On", 0.0f},          {"fx3b125", 0.0f},     {"fx3b16k", 0.0f},
    {"fx3b1k", 0.0f},         {"fx3b250", 0.0f},     {"fx3b31", 0.0f},
    {"fx3b62", 0.0f},         {"p1Drive", 0.0f},     {"p1Level", 1.0f},
    {"p1Mix", 0.4877188f},    {"p1Mode", 1.0f},      {"p1Tone", 0.0f},
    {"p2Level", 0.75f},       {"p3Burn", 0.0f},      {"p3Fuzz", 0.22907813f},
    {"p3Mode", 1.0f},         {"p3Tone", 1.0f},      {"p4High", 0.5f},
    {"p4Low", 0.5f},          {"p4Mix", 0.66f},
};
} // namespace

namespace factory_presets
{
// Each row points at its list instead of copying it, so the lists need static storage. They are
// filled while this file's globals are initialised, which means that a global initialiser in
// another file could still find them empty. Row order matters: factorySet adds these presets in
// this order, ahead of the table rows.
const CodePreset codePresets[] = {
    {"DIRTY BRIT", &dirtyBrit},
    {"BRITS N GRITS", &britsNGrits},
    {"LOFI MASSACRE", &lofiMassacre},
    {"SONIC WRECKAGE", &sonicWreckage},
};
// Counted here because the header declares the array without a length, so std::size cannot work on
// it elsewhere. Four rows give 4 and factorySet runs i from 0 to 3; an added row is picked up
// without another edit.
const int numCodePresets = (int)std::size (codePresets);
} // namespace factory_presets
