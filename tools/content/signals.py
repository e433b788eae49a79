"""Guitar-like test signals, synthesised: how guitars are played (single notes across the neck
and up it, bends, strummed chords, rung-out and palm-muted power chords, sustained low notes,
chugs and riffs), steady sines and two-tones, sine sweeps and noise bursts, each separated by
short pauses, at levels from -40 dBFS RMS to -1 dBFS peak.

A plucked string is a sum of slightly inharmonic partials whose amplitudes follow the pluck and
pickup positions and whose decay quickens with frequency, plus a short pick transient; a
magnetic pickup's resonance shapes the result. The training and validation signals come from
different seeds, so the validation notes, chords and levels are not in the training signal; the
check (check_goals.py) plays phrases and tones of its own seed and frequencies.
"""

import numpy as np
from scipy import signal as sps

SAMPLE_RATE = 48000
OPEN_STRINGS_HZ = [82.41, 110.0, 146.83, 196.0, 246.94, 329.63]
CHORD_SHAPES = [  # frets per string, None = not played
    [0, 2, 2, 1, 0, 0], [None, 0, 2, 2, 2, 0], [None, None, 0, 2, 3, 2], [3, 2, 0, 0, 0, 3],
    [0, 2, 2, 0, 0, 0], [None, 3, 2, 0, 1, 0], [1, 3, 3, 2, 1, 1], [None, 0, 2, 2, 1, 0],
    [0, 2, 2, None, None, None], [5, 7, 7, None, None, None], [3, 5, 5, None, None, None],
    [None, 5, 7, 7, 7, 5], [8, 10, 10, 9, 8, 8], [None, None, 7, 9, 10, 9],
]
MAX_PARTIAL_HZ = 14000.0


def _resonant_lowpass(fc, q):
    """Magnetic pickup: a resonant second-order low-pass."""
    w = 2 * np.pi * fc / SAMPLE_RATE
    alpha = np.sin(w) / (2 * q)
    b = np.array([(1 - np.cos(w)) / 2, 1 - np.cos(w), (1 - np.cos(w)) / 2])
    a = np.array([1 + alpha, -2 * np.cos(w), 1 - alpha])
    return sps.tf2sos(b / a[0], a / a[0])


PICKUP_SOS = _resonant_lowpass(3500.0, 2.2)


def _pitch_track(n, bend):
    """Time warp of a note whose pitch moves: the integral of the frequency ratio, in seconds.
    bend = (semitones, start s, rise s, hold s): a smooth rise to the bent pitch and back."""
    if bend is None:
        return np.arange(n) / SAMPLE_RATE
    semitones, start_s, rise_s, hold_s = bend
    t = np.arange(n) / SAMPLE_RATE
    up = np.clip((t - start_s) / rise_s, 0.0, 1.0)
    down = np.clip((t - start_s - rise_s - hold_s) / rise_s, 0.0, 1.0)
    amount = 0.5 - 0.5 * np.cos(np.pi * up) - (0.5 - 0.5 * np.cos(np.pi * down))
    ratio = 2.0 ** (semitones * amount / 12.0)
    return np.concatenate([[0.0], np.cumsum(ratio[:-1])]) / SAMPLE_RATE


def pluck(rng, f0, duration_s, muted=False, brightness=1.0, bend=None, sustain=1.0):
    """One plucked note, peak-normalised to 1. bend: see _pitch_track; sustain lengthens the
    decay (held low notes and power chords ring for seconds)."""
    n = int(duration_s * SAMPLE_RATE)
    t = np.arange(n) / SAMPLE_RATE
    warp = _pitch_track(n, bend)
    top_ratio = 2.0 ** (max(0.0, bend[0]) / 12.0) if bend else 1.0
    pluck_pos = rng.uniform(0.08, 0.3)
    pickup_pos = rng.uniform(0.1, 0.25)
    inharmonicity = rng.uniform(0.5e-4, 2e-4)
    base_decay_s = rng.uniform(1.5, 4.0) * (110.0 / f0) ** 0.3 * sustain
    if muted:
        base_decay_s = rng.uniform(0.04, 0.12)
    out = np.zeros(n)
    k = 1
    while True:
        fk = k * f0 * np.sqrt(1 + inharmonicity * k * k)
        if fk * top_ratio > MAX_PARTIAL_HZ:
            break
        amp = np.sin(k * np.pi * pluck_pos) * np.sin(k * np.pi * pickup_pos) / k ** (1.2 / brightness)
        if muted:
            amp *= 1.0 / (1.0 + (fk / 900.0) ** 2)
        tau = base_decay_s / (1.0 + (fk / 1500.0) ** 1.5)
        m = min(n, int(tau * 6 * SAMPLE_RATE) + 1)
        out[:m] += amp * np.exp(-t[:m] / tau) * np.sin(2 * np.pi * fk * warp[:m] + rng.uniform(0, 0.3))
        k += 1
    transient_n = min(n, int(0.004 * SAMPLE_RATE))
    out[:transient_n] += 0.3 * rng.standard_normal(transient_n) * np.exp(-np.arange(transient_n) / 40.0)
    attack = np.minimum(1.0, np.arange(n) / (0.0008 * SAMPLE_RATE))
    fade = np.ones(n)
    tail = min(n, int(0.01 * SAMPLE_RATE))
    fade[n - tail:] = np.linspace(1, 0, tail)
    out = sps.sosfilt(PICKUP_SOS, out * attack) * fade
    return out / (np.max(np.abs(out)) + 1e-12)


def _place(buffer, pos, sound):
    end = min(len(buffer), pos + len(sound))
    buffer[pos:end] += sound[:end - pos]


def strum(rng, shape, duration_s, muted=False, sustain=1.0):
    n = int(duration_s * SAMPLE_RATE)
    out = np.zeros(n)
    strings = [s for s in range(6) if shape[s] is not None]
    if rng.uniform() < 0.3:
        strings = strings[::-1]  # upstroke
    spacing = rng.uniform(0.004, 0.025)
    capo = int(rng.integers(0, 3))
    for order, s in enumerate(strings):
        f0 = OPEN_STRINGS_HZ[s] * 2 ** ((shape[s] + capo) / 12)
        start = int(order * spacing * SAMPLE_RATE)
        note = pluck(rng, f0, duration_s - order * spacing, muted=muted, brightness=rng.uniform(0.8, 1.3),
                     sustain=sustain)
        _place(out, start, note * rng.uniform(0.6, 1.0))
    return out / (np.max(np.abs(out)) + 1e-12)


def power_chord(rng, duration_s, muted=False, sustain=2.5):
    """Root, fifth and octave on the lowest strings, rung out or palm-muted."""
    root_string = int(rng.integers(0, 2))
    fret = int(rng.integers(0, 10))
    shape = [None] * 6
    shape[root_string], shape[root_string + 1], shape[root_string + 2] = fret, fret + 2, fret + 2
    return strum(rng, shape, duration_s, muted=muted, sustain=sustain)


def tones(rng, frequencies_hz, duration_s):
    """Steady sines of equal amplitude with soft edges, peak-normalised."""
    t = np.arange(int(duration_s * SAMPLE_RATE)) / SAMPLE_RATE
    out = sum(np.sin(2 * np.pi * f * t + rng.uniform(0, 2 * np.pi)) for f in frequencies_hz)
    env = np.minimum(1.0, np.minimum(t, duration_s - t) / 0.03)
    out = out * env
    return out / (np.max(np.abs(out)) + 1e-12)


def sweep(duration_s, f_lo=30.0, f_hi=12000.0):
    t = np.arange(int(duration_s * SAMPLE_RATE)) / SAMPLE_RATE
    k = np.log(f_hi / f_lo)
    phase = 2 * np.pi * f_lo * duration_s / k * (np.exp(t / duration_s * k) - 1)
    env = np.minimum(1.0, np.minimum(t, duration_s - t) / 0.02)
    return np.sin(phase) * env


def noise_burst(rng, duration_s):
    n = int(duration_s * SAMPLE_RATE)
    white = rng.standard_normal(n)
    # Roughly pink: -3 dB per octave from a few first-order stages.
    sos = np.vstack([sps.butter(1, fc, output="sos", fs=SAMPLE_RATE) for fc in (150.0, 1200.0)])
    pinkish = 0.5 * white + sps.sosfilt(sos, white) * 4.0
    env = np.minimum(1.0, np.arange(n) / (0.01 * SAMPLE_RATE)) * np.exp(-np.arange(n) / (n * rng.uniform(0.3, 2.0)))
    out = pinkish * env
    return out / (np.max(np.abs(out)) + 1e-12)


def level(rng, lo_db, hi_db):
    return 10 ** (rng.uniform(lo_db, hi_db) / 20)


def scaled_to_playing_level(rng, sound):
    """A level between -40 dBFS RMS and -1 dBFS peak: a third of the sounds quiet (set by RMS),
    the rest from moderate to as loud as the input goes (set by peak)."""
    if rng.uniform() < 0.33:
        rms = np.sqrt(np.mean(sound ** 2)) + 1e-12
        return sound * 10 ** (rng.uniform(-40.0, -20.0) / 20) / rms
    return sound * 10 ** (rng.uniform(-24.0, -1.0) / 20) / (np.max(np.abs(sound)) + 1e-12)


def _note_up_the_neck(rng):
    string = int(rng.integers(3, 6))
    return OPEN_STRINGS_HZ[string] * 2 ** (rng.integers(5, 25) / 12)


def _chugs(rng, dur):
    sound = np.zeros(int(dur * SAMPLE_RATE))
    step = rng.uniform(0.09, 0.25)
    for i in range(int(dur / step)):
        if rng.uniform() < 0.5:
            note = power_chord(rng, 0.4, muted=True)
        else:
            f0 = OPEN_STRINGS_HZ[rng.integers(0, 3)] * 2 ** (rng.integers(0, 8) / 12)
            note = pluck(rng, f0, 0.5, muted=True)
        _place(sound, int(i * step * SAMPLE_RATE), note * rng.uniform(0.6, 1.0))
    return sound


def _riff(rng, dur, low=0, high=6, frets=13):
    sound = np.zeros(int(dur * SAMPLE_RATE))
    step = rng.uniform(0.12, 0.4)
    for i in range(int(dur / step)):
        s = rng.integers(low, high)
        f0 = OPEN_STRINGS_HZ[s] * 2 ** (rng.integers(0, frets) / 12)
        note = pluck(rng, f0, step * rng.uniform(1.0, 3.0))
        _place(sound, int(i * step * SAMPLE_RATE), note * rng.uniform(0.5, 1.0))
    return sound


def _bent_note(rng, dur):
    f0 = _note_up_the_neck(rng) if rng.uniform() < 0.7 else OPEN_STRINGS_HZ[rng.integers(1, 4)] * 2 ** (
        rng.integers(2, 10) / 12)
    bend = (rng.choice([1.0, 2.0, 2.0, 3.0]), rng.uniform(0.05, 0.4), rng.uniform(0.08, 0.3),
            rng.uniform(0.1, 1.0))
    return pluck(rng, f0, dur, bend=bend, sustain=1.5)


def one_sound(rng, kind):
    """One sound of the given kind, peak-normalised to 1."""
    if kind == "note":
        f0 = OPEN_STRINGS_HZ[rng.integers(0, 6)] * 2 ** (rng.integers(0, 15) / 12)
        return pluck(rng, f0, rng.uniform(0.6, 2.5), brightness=rng.uniform(0.8, 1.3))
    if kind == "high note":
        return pluck(rng, _note_up_the_neck(rng), rng.uniform(0.4, 2.0), brightness=rng.uniform(0.8, 1.3))
    if kind == "bend":
        return _bent_note(rng, rng.uniform(1.0, 2.5))
    if kind == "chord":
        shape = CHORD_SHAPES[rng.integers(0, len(CHORD_SHAPES))]
        return strum(rng, shape, rng.uniform(0.8, 3.0))
    if kind == "power chord":
        return power_chord(rng, rng.uniform(1.5, 4.0))
    if kind == "low note":
        f0 = OPEN_STRINGS_HZ[rng.integers(0, 2)] * 2 ** (rng.integers(0, 6) / 12)
        return pluck(rng, f0, rng.uniform(1.5, 4.0), sustain=rng.uniform(2.0, 3.0))
    if kind == "chugs":
        return _chugs(rng, rng.uniform(0.8, 2.5))
    if kind == "riff":
        return _riff(rng, rng.uniform(1.0, 3.0))
    if kind == "two-tone":
        f1 = OPEN_STRINGS_HZ[rng.integers(0, 3)] * 2 ** (rng.uniform(-1, 7) / 12)
        return tones(rng, [f1, f1 * rng.uniform(1.3, 3.2)], rng.uniform(0.8, 2.0))
    if kind == "sine":
        return tones(rng, [np.exp(rng.uniform(np.log(50.0), np.log(3000.0)))], rng.uniform(0.5, 1.5))
    if kind == "sweep":
        return sweep(rng.uniform(1.0, 3.0))
    return noise_burst(rng, rng.uniform(0.3, 1.5))


SOUND_MIX = {"note": 0.11, "high note": 0.10, "bend": 0.08, "chord": 0.11, "power chord": 0.12,
             "low note": 0.08, "chugs": 0.12, "riff": 0.08, "two-tone": 0.07, "sine": 0.07, "sweep": 0.03,
             "noise": 0.03}


def make_signal(seed, duration_s):
    """A mixture of playing, steady tones, sweeps and noise of the given length, each sound at a
    level from -40 dBFS RMS to -1 dBFS peak, separated by short pauses."""
    rng = np.random.default_rng(seed)
    n = int(duration_s * SAMPLE_RATE)
    out = np.zeros(n)
    pos = int(0.1 * SAMPLE_RATE)
    kinds, weights = list(SOUND_MIX), np.array(list(SOUND_MIX.values()))
    while pos < n:
        sound = scaled_to_playing_level(rng, one_sound(rng, rng.choice(kinds, p=weights / weights.sum())))
        _place(out, pos, sound)
        pos += len(sound) + int(rng.uniform(0.02, 0.4) * SAMPLE_RATE)
    return out


PHRASE_KINDS = ["power chord", "chugs", "chord", "riff", "high note", "bend", "low note"]


def phrase(seed, duration_s):
    """Guitar playing at an even touch (every sound within 4 dB of the loudest), the kinds of
    playing in turn so that phrases of different seeds differ in their notes but not in their
    mix, for measuring a capture at one playing level: the caller scales the whole phrase."""
    rng = np.random.default_rng(seed)
    n = int(duration_s * SAMPLE_RATE)
    out = np.zeros(n)
    pos = int(0.05 * SAMPLE_RATE)
    turn = 0
    while pos < n:
        sound = one_sound(rng, PHRASE_KINDS[turn % len(PHRASE_KINDS)]) * level(rng, -4.0, 0.0)
        turn += 1
        _place(out, pos, sound)
        pos += len(sound) + int(rng.uniform(0.02, 0.2) * SAMPLE_RATE)
    return out / np.max(np.abs(out))


TRAINING_SEED = 20261
VALIDATION_SEED = 90417
CHECK_SEED = 55103
LEVELLING_SEED = 31337


def training_signal(duration_s):
    return make_signal(TRAINING_SEED, duration_s)


def validation_signal(duration_s):
    return make_signal(VALIDATION_SEED, duration_s)
