"""The eighteen captures: file names, reference-amplifier settings, built-in latency and the
level each one is set to.

Latency: the processor delays each capture's output by a fixed number of samples (its
capture alignment table) before it blends two neighbours. Each capture carries the complement
of that delay, so every capture of a bank arrives at the same total delay and blending two
neighbours never combs.

Level: the processor follows the "Gain" knob with a fixed amp level compensation and a fixed
cabinet level compensation with per-bank trims (compensation.py). The captures are levelled for
what the player hears through CAB1, everything the processor adds included: on a guitar phrase
at -25 dBFS RMS, the heard level rises steadily with the knob, by BANK_RISE_DB over bank 0 (clean
to crunch), by BANK_CHANGE_DB from the top of bank 0 to the bottom of bank 1, and by BANK_RISE_DB
over bank 1 (crunch to high gain); capture 1 of bank 0 sits FIRST_CAPTURE_TO_INPUT_DB from the
phrase's own loudness. So a capture's own output level is that heard target minus the
compensation and minus what CAB1 adds at its position.
"""

import functools
import os

import numpy as np

import compensation
import measure
import refamp
import signals
import wavio

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELLING_CABINET = os.path.join(HERE, "..", "..", "resources", "cabinets", "CAB1.wav")
LEVELLING_CABINET_INDEX = 1
LEVELLING_RMS_DB = -25.0
LEVELLING_SECONDS = 60.0

# Processor: alignment delay (samples) per capture index 1..9.
ALIGNMENT_DELAY_SAMPLES = {0: [3, 1, 2, 0, 2, 2, 2, 1, 1], 1: [2, 0, 1, 1, 2, 2, 2, 0, 1]}
BANK_RISE_DB = {0: 3.0, 1: 2.0}
BANK_CHANGE_DB = 0.25
FIRST_CAPTURE_TO_INPUT_DB = -3.0


def file_name(bank, index):
    return ("bamp%02d.nam" if bank else "amp%02d.nam") % index


def latency_samples(bank, index):
    delays = ALIGNMENT_DELAY_SAMPLES[bank]
    return max(delays) - delays[index - 1]


def all_captures():
    return [(bank, index) for bank in (0, 1) for index in range(1, 10)]


def setting(index):
    return refamp.gain_setting(index)


@functools.lru_cache(maxsize=1)
def levelling_phrase():
    """The guitar phrase the levels are set on (its own seed: neither training nor the check plays it)."""
    x = signals.phrase(signals.LEVELLING_SEED, LEVELLING_SECONDS)
    return x * 10 ** (LEVELLING_RMS_DB / 20) / np.sqrt(np.mean(x ** 2))


@functools.lru_cache(maxsize=1)
def levelling_cabinet():
    return wavio.read_wav(LEVELLING_CABINET)[0]


def heard_loudness_db(y, bank, index, cabinet=None, k=LEVELLING_CABINET_INDEX):
    """What the player hears from capture output y: K-weighted loudness through the cabinet (mean
    power of its two microphones) plus everything the processor adds at the capture's position."""
    if k == 0:
        return measure.loudness_db(y) + compensation.total_db(0, bank, index)
    cabinet = levelling_cabinet() if cabinet is None else cabinet
    return measure.loudness_through_db(y, cabinet) + compensation.total_db(k, bank, index)


def heard_target_db(bank, index):
    """The heard level (with CAB1) that capture (bank, index) is set to, on the levelling phrase."""
    start = measure.loudness_db(levelling_phrase()) + FIRST_CAPTURE_TO_INPUT_DB
    if bank == 1:
        start += BANK_RISE_DB[0] + BANK_CHANGE_DB
    return start + BANK_RISE_DB[bank] * (index - 1) / 8.0


def output_gain(bank, index):
    """Linear output level of the reference amplifier that gives the capture its heard level."""
    unity = refamp.process(levelling_phrase(), bank, setting(index))
    return 10.0 ** ((heard_target_db(bank, index) - heard_loudness_db(unity, bank, index)) / 20.0)


def reference_output(x, bank, index, gain):
    """What capture (bank, index) is trained to reproduce: the levelled, delayed reference amp."""
    y = refamp.process(x, bank, setting(index), gain)
    return measure.delay(y, latency_samples(bank, index))
