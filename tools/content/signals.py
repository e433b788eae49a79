"""Guitar-like test signals, synthesised: plucked single notes and strummed chords at several
dynamics, palm-muted notes, sine sweeps and noise bursts, each separated by short pauses.

A plucked string is a sum of slightly inharmonic partials whose amplitudes follow the pluck and
pickup positions and whose decay quickens with frequency, plus a short pick transient; a
magnetic pickup's resonance shapes the result. The training and validation signals come from
different seeds, so the validation notes, chords and levels are not in the training signal.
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


def pluck(rng, f0, duration_s, muted=False, brightness=1.0):
    """One plucked note, peak-normalised to 1."""
    n = int(duration_s * SAMPLE_RATE)
    t = np.arange(n) / SAMPLE_RATE
    pluck_pos = rng.uniform(0.08, 0.3)
    pickup_pos = rng.uniform(0.1, 0.25)
    inharmonicity = rng.uniform(0.5e-4, 2e-4)
    base_decay_s = rng.uniform(1.5, 4.0) * (110.0 / f0) ** 0.3
    if muted:
        base_decay_s = rng.uniform(0.04, 0.12)
    out = np.zeros(n)
    k = 1
    while True:
        fk = k * f0 * np.sqrt(1 + inharmonicity * k * k)
        if fk > MAX_PARTIAL_HZ:
            break
        amp = np.sin(k * np.pi * pluck_pos) * np.sin(k * np.pi * pickup_pos) / k ** (1.2 / brightness)
        if muted:
            amp *= 1.0 / (1.0 + (fk / 900.0) ** 2)
        tau = base_decay_s / (1.0 + (fk / 1500.0) ** 1.5)
        if tau * 6 * SAMPLE_RATE < n:
            m = int(tau * 6 * SAMPLE_RATE) + 1
            out[:m] += amp * np.exp(-t[:m] / tau) * np.sin(2 * np.pi * fk * t[:m] + rng.uniform(0, 0.3))
        else:
            out += amp * np.exp(-t / tau) * np.sin(2 * np.pi * fk * t + rng.uniform(0, 0.3))
        k += 1
    transient_n = int(0.004 * SAMPLE_RATE)
    out[:transient_n] += 0.3 * rng.standard_normal(transient_n) * np.exp(-np.arange(transient_n) / 40.0)
    attack = np.minimum(1.0, np.arange(n) / (0.0008 * SAMPLE_RATE))
    fade = np.ones(n)
    tail = int(0.01 * SAMPLE_RATE)
    fade[-tail:] = np.linspace(1, 0, tail)
    out = sps.sosfilt(PICKUP_SOS, out * attack) * fade
    return out / (np.max(np.abs(out)) + 1e-12)


def _place(buffer, pos, sound):
    end = min(len(buffer), pos + len(sound))
    buffer[pos:end] += sound[:end - pos]


def strum(rng, shape, duration_s, muted=False):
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
        note = pluck(rng, f0, duration_s - order * spacing, muted=muted, brightness=rng.uniform(0.8, 1.3))
        _place(out, start, note * rng.uniform(0.6, 1.0))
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


def make_signal(seed, duration_s):
    """A mixture of playing, sweeps and noise of the given length, peaks from about -40 to -1 dBFS."""
    rng = np.random.default_rng(seed)
    n = int(duration_s * SAMPLE_RATE)
    out = np.zeros(n)
    pos = int(0.1 * SAMPLE_RATE)
    while pos < n:
        kind = rng.choice(["note", "chord", "chord", "muted", "riff", "sweep", "noise"],
                          p=[0.22, 0.22, 0.12, 0.14, 0.16, 0.07, 0.07])
        if kind == "note":
            dur = rng.uniform(0.6, 2.5)
            s = rng.integers(0, 6)
            f0 = OPEN_STRINGS_HZ[s] * 2 ** (rng.integers(0, 15) / 12)
            sound = pluck(rng, f0, dur, brightness=rng.uniform(0.8, 1.3)) * level(rng, -40, -1)
        elif kind == "chord":
            dur = rng.uniform(0.8, 3.0)
            shape = CHORD_SHAPES[rng.integers(0, len(CHORD_SHAPES))]
            sound = strum(rng, shape, dur) * level(rng, -36, -1)
        elif kind == "muted":
            dur = rng.uniform(0.8, 2.0)
            sound = np.zeros(int(dur * SAMPLE_RATE))
            step = rng.uniform(0.09, 0.25)
            gain = level(rng, -30, -3)
            f0 = OPEN_STRINGS_HZ[rng.integers(0, 3)] * 2 ** (rng.integers(0, 8) / 12)
            for i in range(int(dur / step)):
                note = pluck(rng, f0, 0.5, muted=True) * gain * rng.uniform(0.6, 1.0)
                if rng.uniform() < 0.4:
                    note = strum(rng, [0, 2, 2, None, None, None], 0.4, muted=True) * gain
                _place(sound, int(i * step * SAMPLE_RATE), note)
        elif kind == "riff":
            dur = rng.uniform(1.0, 3.0)
            sound = np.zeros(int(dur * SAMPLE_RATE))
            step = rng.uniform(0.12, 0.4)
            gain = level(rng, -36, -3)
            for i in range(int(dur / step)):
                s = rng.integers(0, 6)
                f0 = OPEN_STRINGS_HZ[s] * 2 ** (rng.integers(0, 13) / 12)
                note = pluck(rng, f0, step * rng.uniform(1.0, 3.0)) * gain * rng.uniform(0.5, 1.0)
                _place(sound, int(i * step * SAMPLE_RATE), note)
        elif kind == "sweep":
            dur = rng.uniform(1.0, 3.0)
            sound = sweep(dur) * level(rng, -36, -3)
        else:
            dur = rng.uniform(0.3, 1.5)
            sound = noise_burst(rng, dur) * level(rng, -40, -6)
        _place(out, pos, sound)
        pos += len(sound) + int(rng.uniform(0.02, 0.4) * SAMPLE_RATE)
    peak = np.max(np.abs(out))
    if peak > 0.95:
        out *= 0.95 / peak
    return out


TRAINING_SEED = 20261
VALIDATION_SEED = 90417


def training_signal(duration_s):
    return make_signal(TRAINING_SEED, duration_s)


def validation_signal(duration_s):
    return make_signal(VALIDATION_SEED, duration_s)
