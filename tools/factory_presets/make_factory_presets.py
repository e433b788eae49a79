#!/usr/bin/python3
"""Writes editor/presets/FactoryPresetTable.cpp: the factory presets stored as parameter documents.

Each preset is the parameter set of its generation with the defaults below, changed by the values
listed for it. The maker's presets ("Pellan Sound") carry the current set without "fxbypass",
"uiPage", "transpose" and "transposeon"; the contributors' presets carry the older set of 71, whose
pedal slots come from "pedalOrder" with "p1On" to "p4On". Values are stored as single-precision
numbers written out in double precision, as the processor writes its state.

    /usr/bin/python3 tools/factory_presets/make_factory_presets.py editor/presets/FactoryPresetTable.cpp
"""

import struct
import sys

# Every parameter with its default, in the processor's order.
DEFAULTS = [
    ("input", 0), ("pre", 0), ("gatebypass", 0), ("gate", -66.6), ("tone", 0), ("stereo", 0),
    ("pedalbypass", 0), ("ampbypass", 0), ("ampBank", 1), ("eq_low", 0), ("eq_mid", 0), ("eq_high", 0),
    ("tight", 0), ("tame", 0), ("presence", 0), ("depth", 0.5), ("pedalMix", 0.3), ("output", 0),
    ("ampProfile", 6), ("pedalProfile", 1), ("irChoice", 1), ("irenable", 1), ("bypass", 0), ("fxbypass", 0),
    ("uiPage", 1), ("pedalOrder", 0),
    ("p1On", 0), ("p1Drive", 0.5), ("p1Tone", 0.5), ("p1Level", 0.75), ("p1Mix", 0.66), ("p1Mode", 0),
    ("p2On", 0), ("p2Dist", 0.5), ("p2Tone", 0.5), ("p2Level", 0.75), ("p2Mix", 0.66), ("p2Mode", 0),
    ("p3On", 0), ("p3Fuzz", 0.5), ("p3Tone", 0.5), ("p3Burn", 0), ("p3Mix", 0.66), ("p3Mode", 0),
    ("p4On", 0), ("p4Dist", 0.5), ("p4Low", 0.5), ("p4High", 0.5), ("p4Level", 0.75), ("p4Mix", 0.66),
    ("p4Mode", 0),
    ("fx1On", 0), ("fx1Time", 0.35), ("fx1Feedback", 0.35), ("fx1Tone", 0.5), ("fx1Mix", 0.3),
    ("fx2On", 0), ("fx2Decay", 0.5), ("fx2Tone", 0.5), ("fx2Blend", 0.5), ("fx2Type", 1), ("fx3On", 0),
    ("fx3b31", 0), ("fx3b62", 0), ("fx3b125", 0), ("fx3b250", 0), ("fx3b500", 0), ("fx3b1k", 0),
    ("fx3b2k", 0), ("fx3b4k", 0), ("fx3b8k", 0), ("fx3b16k", 0),
    ("transpose", 0), ("transposeon", 0), ("pedalSlots", 1), ("pedalBoard", 1),
    ("p5On", 0), ("p5Drive", 0.5), ("p5Tone", 0.5), ("p5Level", 0.75),
    ("p6On", 0), ("p6Drive", 0.5), ("p6Tone", 0.5), ("p6Level", 0.75), ("p6Bass", 0.5), ("p6Push", 0),
    ("pedalChain", 1),
    ("p7On", 0), ("p7Loudness", 0.75), ("p7Filter", 0.5), ("p7Sustain", 0.5), ("p7Mix", 0.66),
    ("p7Crunch", 0), ("p7Scoop", 1),
    ("fxStereo", 1), ("fxEchoStereo", 1), ("fxChamberStereo", 1), ("fx1Sync", 0), ("fx1PingPong", 1),
    ("fx2Shimmer", 0),
]
assert len(DEFAULTS) == 100

CURRENT_LEFT_OUT = {"fxbypass", "uiPage", "transpose", "transposeon"}
OLDER_LEFT_OUT = {"uiPage", "transpose", "transposeon", "pedalSlots", "pedalBoard", "pedalChain", "fxStereo",
                  "fxEchoStereo", "fxChamberStereo", "fx1Sync", "fx1PingPong", "fx2Shimmer"}
OLDER_LEFT_OUT |= {name for name, _ in DEFAULTS if name[:2] in ("p5", "p6", "p7")}


def chain(*pedals):
    """The packed slot value of pedals 1..7 in slot order."""
    return sum(p << (4 * i) for i, p in enumerate(pedals))


def in_base(pedals, base):
    return sum((p if p < base else 0) * base ** i for i, p in enumerate(pedals))


def current(name, pedals, **values):
    values.update(pedalChain=chain(*pedals), pedalBoard=in_base(pedals, 7), pedalSlots=in_base(pedals, 5))
    for pedal in range(1, 8):
        values.setdefault("p%dOn" % pedal, 1 if pedal in pedals else 0)
    return ("Pellan Sound", name, CURRENT_LEFT_OUT, values)


def older(category, name, pedals_on, order=0, **values):
    values["pedalOrder"] = order
    for pedal in range(1, 5):
        values["p%dOn" % pedal] = 1 if pedal in pedals_on else 0
    return (category, name, OLDER_LEFT_OUT, values)


PRESETS = [
    current("Almost Clean", [2], ampBank=1, ampProfile=4.528, irChoice=2, p2Dist=0.692, p2Level=0.57, p2Mix=1,
            p2Tone=0.54, eq_low=1.34, eq_mid=0.96, eq_high=2.21, presence=1.92, depth=0.612, tame=0.276,
            tight=0.112),
    current("Doomer Dream", [7], ampBank=1, ampProfile=9, irChoice=3, p7Crunch=1, p7Scoop=0, p7Filter=0.276,
            p7Loudness=0.394, p7Sustain=0.328, p7Mix=0.864, eq_low=-0.32, eq_mid=4.46, eq_high=-5.04,
            presence=1.54, depth=0.068, tight=0.352, fx2On=1, fx2Type=2, fx2Decay=0.62, fx2Tone=0.42,
            fx2Blend=0.22),
    current("Fuzz On Fuzz Strong", [3, 7], ampBank=1, ampProfile=6.4, pre=-4.2, irChoice=1, p3Fuzz=0.82,
            p3Tone=0.44, p3Burn=0.36, p3Mix=0.9, p7Loudness=0.62, p7Filter=0.58, p7Sustain=0.74, p7Mix=0.7,
            tight=0.5, eq_mid=1.2, eq_high=-1.1),
    current("Modern Mid Delete", [6], ampBank=1, ampProfile=8.2, irChoice=3, p6Drive=0.18, p6Tone=0.62,
            p6Level=0.86, p6Bass=0.32, eq_low=2.4, eq_mid=-7.2, eq_high=1.8, presence=2.6, depth=0.71,
            tight=0.64, gate=-66.6, fx3On=1, fx3b500=-3, fx3b1k=-2.4, fx3b2k=-0.8),
    current("Ocean Waves", [], ampBank=1, ampProfile=5.029, pre=-6.76, irChoice=3, fx1On=1, fx1Time=0.294,
            fx1Feedback=0.398, fx1Tone=0.356, fx1Mix=0.556, fx1PingPong=0, fxEchoStereo=0, fx2On=1, fx2Type=0,
            fx2Shimmer=1, fx2Decay=0.396, fx2Tone=0.376, fx2Blend=0.348, fxChamberStereo=0, eq_mid=-3.26,
            presence=-5.86, tame=0.704),
    current("Scoop On", [1], ampBank=1, ampProfile=7.3, irChoice=1, p1Drive=0.3, p1Tone=0.55, p1Level=0.9,
            p1Mix=0.8, eq_low=3.1, eq_mid=-5.4, eq_high=2.7, presence=1.1, depth=0.8, tight=0.46),
    current("Shimmer Me Timbers", [2], ampBank=0, ampProfile=2.6, irChoice=2, p2Dist=0.22, p2Tone=0.62,
            p2Level=0.7, p2Mix=0.5, eq_high=1.6, presence=0.8, fx1On=1, fx1Time=0.46, fx1Feedback=0.32,
            fx1Mix=0.24, fx1Tone=0.44, fx2On=1, fx2Type=2, fx2Shimmer=1, fx2Decay=0.78, fx2Tone=0.58,
            fx2Blend=0.42),
    current("Swede", [4, 1], ampBank=0, ampProfile=5.136, irChoice=2, p4Dist=0.472, p4Low=0.93, p4High=0.83,
            p4Mix=0.241, p1Drive=0, p1Tone=0.648, p1Mix=0.32, p1Level=0.82, eq_low=2.21, eq_mid=2.11,
            eq_high=-1.73, presence=3.36, tight=0.42),
    current("Yeah Thats Nice", [5], ampBank=1, ampProfile=6.8, irChoice=1, p5Drive=0.42, p5Tone=0.57,
            p5Level=0.8, eq_mid=1.4, presence=1.2, depth=0.56, fx1On=1, fx1Time=0.3, fx1Feedback=0.22,
            fx1Mix=0.16, fx2On=1, fx2Type=0, fx2Decay=0.3, fx2Blend=0.12),
    current("Yeah Thats Not Nice", [4, 3], ampBank=1, ampProfile=9, pre=3.2, irChoice=3, p4Dist=0.9, p4Mode=1,
            p4Mix=0.8, p4Low=0.6, p4High=0.7, p3Fuzz=0.95, p3Burn=0.7, p3Mode=1, p3Mix=1, tight=0.8,
            fx3On=1, fx3b8k=-4, fx3b16k=-6),

    older("Grindmoor", "bloody pulp", [1, 2], 0, ampBank=0, ampProfile=6, pre=-3.78, irChoice=2, fx3On=1,
          fx3b250=-2.7, fx3b500=-4.5, fx3b1k=-2, fx3b2k=-0.3, eq_mid=-6.48, tight=0.128, p1Drive=0.1,
          p1Level=1, p2Dist=0.34, p2Mix=0.72, gate=-58.2),
    older("Grindmoor", "chugged out plexi", [1], 0, ampBank=0, ampProfile=7.1, irChoice=1, gate=-52.42,
          p1Drive=0.12, p1Tone=0.62, p1Level=1, p1Mix=1, eq_low=1.5, eq_mid=2.4, tight=0.52),
    older("Grindmoor", "Chugged Out plexi I", [1], 0, ampBank=0, ampProfile=7.6, irChoice=1, gate=-52.42,
          p1Drive=0.08, p1Tone=0.66, p1Level=1, p1Mix=1, p1Mode=1, eq_low=1.2, eq_mid=2.1, eq_high=1.2,
          tight=0.55),
    older("Grindmoor", "chugged out plexi II", [4], 0, ampBank=0, ampProfile=8.3, irChoice=2, gate=-52.42,
          p4Dist=0.2, p4Mix=0.5, p4Level=0.9, eq_mid=1.6, tight=0.7, presence=1.4),
    older("Grindmoor", "Grindmoor Chugged Out", [1], 0, ampBank=1, ampProfile=8.8, irChoice=3, gate=-50,
          p1Drive=0, p1Tone=0.7, p1Level=1, p1Mix=1, eq_mid=3.3, presence=2, tight=0.62, depth=0.6),
    older("Grindmoor", "cold school dm", [3], 0, ampBank=0, ampProfile=3.4, irChoice=2, gate=-60, p3Fuzz=0.64,
          p3Tone=0.4, p3Mix=0.8, fx2On=1, fx2Type=2, fx2Decay=0.7, fx2Blend=0.3, eq_high=-1.5),
    older("Grindmoor", "cruel world", [2], 0, ampBank=1, ampProfile=9, irChoice=1, gate=-55, p2Dist=0.76,
          p2Mode=1, p2Level=0.86, p2Mix=0.9, eq_low=2.6, eq_mid=-4.2, tight=0.66, depth=0.64),
    older("Grindmoor", "ejaculatia", [1, 3], 3, ampBank=1, ampProfile=8.4, pre=2.2, irChoice=3, gate=-54,
          p1Drive=0.2, p1Level=0.95, p3Fuzz=0.58, p3Mix=0.44, eq_high=2.2, tight=0.5),
    older("Grindmoor", "ejaculatia 2", [1, 4], 1, ampBank=1, ampProfile=8.9, pre=1.4, irChoice=3, gate=-54,
          p1Drive=0.16, p1Level=0.95, p4Dist=0.44, p4Mix=0.38, eq_high=1.9, tight=0.56),
    older("Grindmoor", "modern cannibal", [1], 0, ampBank=1, ampProfile=8.7, irChoice=1, gate=-56, p1Drive=0,
          p1Tone=0.58, p1Level=1, p1Mix=1, eq_low=1.8, eq_mid=-3.1, presence=3.4, depth=0.74, tight=0.58,
          fx3On=1, fx3b62=-2, fx3b4k=1.5),
    older("Grindmoor", "mushroom stamp", [3], 0, ampBank=0, ampProfile=5.5, irChoice=2, p3Fuzz=0.88,
          p3Burn=0.5, p3Mix=0.92, fx1On=1, fx1Time=0.5, fx1Feedback=0.45, fx1Mix=0.28, fx1Tone=0.38),
    older("Grindmoor", "stab wound", [2, 4], 5, ampBank=1, ampProfile=9, irChoice=3, gate=-45, p2Dist=0.6,
          p4Dist=0.66, p4Mode=1, p4Mix=0.6, eq_mid=1.7, tight=0.72),

    older("K.L.", "ROSS BAY KVLT ETERNAL", [3], 0, ampBank=0, ampProfile=7.8, irChoice=2, gate=-62, p3Fuzz=0.4,
          p3Tone=0.8, p3Mix=0.7, eq_low=-4, eq_high=4.5, presence=4, tame=0.2, fx2On=1, fx2Type=2,
          fx2Decay=0.88, fx2Blend=0.36, fx2Tone=0.7),
    older("K.L.", "ROSS BAY MID KVLT", [1], 0, ampBank=0, ampProfile=7.2, irChoice=2, gate=-62, p1Drive=0.6,
          p1Tone=0.7, p1Mix=0.8, eq_mid=5.2, eq_low=-2, fx2On=1, fx2Type=1, fx2Decay=0.6, fx2Blend=0.25),

    older("MOTHVALLEY", "clean", [], 0, ampBank=0, ampProfile=1.6, irChoice=1, eq_high=1.4, presence=0.6,
          fx2On=1, fx2Type=0, fx2Decay=0.35, fx2Blend=0.2, fx1On=1, fx1Time=0.38, fx1Feedback=0.25,
          fx1Mix=0.15),
    older("MOTHVALLEY", "crashingwaves", [2], 0, ampBank=0, ampProfile=2.8, irChoice=2, p2Dist=0.3, p2Mix=0.6,
          fx1On=1, fx1Time=0.62, fx1Feedback=0.58, fx1Mix=0.34, fx1Tone=0.4, fx2On=1, fx2Type=2,
          fx2Decay=0.82, fx2Blend=0.44),
    older("MOTHVALLEY", "thumpfastkid1", [1], 0, ampBank=1, ampProfile=7.9, irChoice=1, gate=-54,
          p1Drive=0.08, p1Tone=0.52, p1Level=0.96, p1Mix=1, tight=0.6, depth=0.66),
    older("MOTHVALLEY", "thumpfastkid2", [4], 0, ampBank=1, ampProfile=8.5, irChoice=1, gate=-54,
          p4Dist=0.34, p4Mix=0.46, tight=0.7, depth=0.62),
    older("MOTHVALLEY", "thumpfastkid3", [1, 2], 0, ampBank=1, ampProfile=9, irChoice=3, gate=-50,
          p1Drive=0.1, p2Dist=0.4, eq_mid=-2.4, tight=0.74),
]


def stored(value):
    """A value as the processor stores it: the single-precision number in double precision."""
    single = struct.unpack("f", struct.pack("f", float(value)))[0]
    return repr(single)


def document(name, left_out, values):
    names = {n for n, _ in DEFAULTS}
    unknown = set(values) - names
    assert not unknown, (name, unknown)
    assert not (set(values) & left_out), (name, set(values) & left_out)
    defaults = dict(DEFAULTS)
    listed = sorted(n for n in defaults if n not in left_out)
    parts = ['<PARAMS vorteLuxCurrentPresetName="%s">' % name]
    for n in listed:
        parts.append('<PARAM id="%s" value="%s" />' % (n, stored(values.get(n, defaults[n]))))
    parts.append("</PARAMS>")
    return parts, len(listed)


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write(path):
    lines = ["// The factory presets stored as parameter documents, one line each; written by",
             "// tools/factory_presets/make_factory_presets.py.",
             '#include "editor/presets/FactoryPreset.h"', "", "#include <iterator>", "",
             "namespace factory_presets", "{", "const FactoryPresetRecord records[] = {"]
    for category, name, left_out, values in PRESETS:
        parts, count = document(name, left_out, values)
        assert count == (96 if category == "Pellan Sound" else 71), (name, count)
        lines.append("    {%s, %s," % (cpp_string(category), cpp_string(name)))
        for i, part in enumerate(parts):
            lines.append("     " + cpp_string(part) + ("}," if i == len(parts) - 1 else ""))
    lines += ["};", "", "const int numRecords = (int)std::size (records);", "} // namespace factory_presets", ""]
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    assert len(PRESETS) == 29
    write(sys.argv[1] if len(sys.argv) > 1 else "FactoryPresetTable.cpp")
