"""The eighteen captures: file names, reference-amplifier settings, built-in latency and the
output loudness each one is levelled to.

Latency: the processor delays each capture's output by a fixed number of samples (its
capture alignment table) before it blends two neighbours. Each capture carries the complement
of that delay, so every capture of a bank arrives at the same total delay and blending two
neighbours never combs.

Loudness: the processor follows the "Gain" knob with a fixed amp level compensation. The
captures are levelled so that what the player hears after that compensation rises smoothly and
moderately with gain: 3 dB over bank 0 (clean to crunch) and 2 dB more over bank 1 (crunch to
high gain), bank 1 starting where bank 0 ends. Capture 1 of bank 0 sits 1 dB above the input's
loudness. So a capture's own loudness is the heard target minus the compensation at its
position.
"""

import numpy as np

import measure
import refamp

# Processor: alignment delay (samples) per capture index 1..9, and the amp level compensation
# (dB, including the bank offset and the fixed -7.64 dB) at the whole knob positions 1..9, to
# within 0.01 dB (the levels the documents were made with).
ALIGNMENT_DELAY_SAMPLES = {0: [3, 1, 2, 0, 2, 2, 2, 1, 1], 1: [2, 0, 1, 1, 2, 2, 2, 0, 1]}
AMP_COMPENSATION_DB = {
    0: [-11.686, -8.547, -7.425, -6.629, -7.036, -5.698, -6.030, -5.787, -4.910],
    1: [-8.119, -8.724, -7.824, -8.983, -12.167, -13.336, -14.110, -14.070, -13.175],
}
BANK_RISE_DB = {0: 3.0, 1: 2.0}
FIRST_CAPTURE_ABOVE_INPUT_DB = 1.0


def file_name(bank, index):
    return ("bamp%02d.nam" if bank else "amp%02d.nam") % index


def latency_samples(bank, index):
    delays = ALIGNMENT_DELAY_SAMPLES[bank]
    return max(delays) - delays[index - 1]


def heard_level_db(bank, index, input_loudness_db):
    """Loudness after the processor's amp compensation that capture (bank, index) is aimed at."""
    start = input_loudness_db + FIRST_CAPTURE_ABOVE_INPUT_DB + AMP_COMPENSATION_DB[0][0]
    if bank == 1:
        start += BANK_RISE_DB[0]
    return start + BANK_RISE_DB[bank] * (index - 1) / 8.0


def target_loudness_db(bank, index, input_loudness_db):
    """The capture's own output loudness (K-weighted, on the validation signal)."""
    return heard_level_db(bank, index, input_loudness_db) - AMP_COMPENSATION_DB[bank][index - 1]


def all_captures():
    return [(bank, index) for bank in (0, 1) for index in range(1, 10)]


def setting(index):
    return refamp.gain_setting(index)


def output_gain(bank, index, x_val):
    """Linear output level of the reference amplifier that gives the capture its loudness."""
    unity = refamp.process(x_val, bank, setting(index))
    target_db = target_loudness_db(bank, index, measure.loudness_db(x_val))
    return 10.0 ** ((target_db - measure.loudness_db(unity)) / 20.0)


def reference_output(x, bank, index, gain):
    """What capture (bank, index) is trained to reproduce: the levelled, delayed reference amp."""
    y = refamp.process(x, bank, setting(index), gain)
    return measure.delay(y, latency_samples(bank, index))
