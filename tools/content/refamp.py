"""The reference amplifier the captures are trained on: a two-channel valve-style amplifier.

Signal path (48 kHz in and out, everything after the input coupling at eight times the rate, so
the clipping stages' harmonics fold back at least 80 dB down): input coupling -> gain stages
(each: gain, asymmetric triode-like soft clip, inversion, then coupling high-pass, cathode shelf
and Miller low-pass) -> fixed passive tone stage -> power stage (push-pull soft clip with a little
asymmetry, output transformer band limits) -> a steep low-pass at 20 kHz (the band-limited output)
-> output level. Bank 0 is a clean-to-crunch channel with two gain stages, bank 1 a
crunch-to-high-gain channel with four. The "gain" setting (0..1) moves the drive in equal decibel
steps, so neighbouring settings are close enough to blend: in bank 0 into the first stage; in
bank 1 half into the first and half into the third stage, so the later stages keep clipping
harder as the knob goes up instead of passing on a first stage that is already saturated, while
the channel's power stage is driven less, the way a player turns the master down as the gain goes
up. Either way the distortion of every tone and level rises with the setting.

The signal runs in pieces with every filter's state carried over, so long signals need little
memory and give the same samples as one piece would.
"""

import numpy as np
from scipy import signal as sps

SAMPLE_RATE = 48000
OVERSAMPLING = 8
INNER_RATE = SAMPLE_RATE * OVERSAMPLING
BAND_LIMIT_SOS = sps.ellip(12, 0.05, 110, 20000, btype="lowpass", output="sos", fs=INNER_RATE)
PIECE_SAMPLES = 1 << 17

# Per bank: the knob's drive range (dB at gain 0 and 1), the share of it each stage gets, the
# stages, and the power stage drive (dB at gain 0 and 1). A stage is (gain dB, positive knee,
# negative knee, bias, coupling high-pass Hz, cathode shelf (Hz, dB), Miller low-pass Hz).
CHANNELS = {
    0: {
        "drive_db": (-4.0, 22.0),
        "knob_share": (1.0, 0.0),
        "input_highpass_hz": 20.0,
        "stages": [
            (0.0, 1.0, 0.55, 0.25, 30.0, (250.0, -4.0), 12000.0),
            (12.0, 1.0, 0.6, 0.3, 60.0, (350.0, -3.0), 9000.0),
        ],
        "power_drive_db": (-6.0, -6.0),
    },
    1: {
        "drive_db": (2.0, 30.0),
        "knob_share": (0.5, 0.0, 0.5, 0.0),
        "input_highpass_hz": 40.0,
        "stages": [
            (0.0, 1.0, 0.55, 0.25, 60.0, (400.0, -6.0), 11000.0),
            (16.0, 1.0, 0.6, 0.3, 90.0, (500.0, -4.0), 10000.0),
            (14.0, 1.0, 0.6, 0.35, 70.0, (300.0, -3.0), 9000.0),
            (10.0, 1.0, 0.65, 0.3, 50.0, (250.0, -2.0), 8000.0),
        ],
        "power_drive_db": (5.0, -10.0),
    },
}
SETTINGS_PER_BANK = 9


def gain_setting(index):
    """The setting 0..1 of capture index 1..9."""
    return (index - 1) / (SETTINGS_PER_BANK - 1)


def _triode(u, positive_knee, negative_knee, bias):
    """Asymmetric soft clip, slope 1 at rest: grid conduction flattens the positive side early,
    cut-off rounds the negative side later; the bias shifts the rest point."""
    def curve(v):
        return np.where(v >= 0.0, np.tanh(v * positive_knee) / positive_knee,
                        np.tanh(v * negative_knee) / negative_knee)
    return curve(u + bias) - curve(np.array(bias))


def _one_pole_highpass(fc, fs):
    return sps.butter(1, fc, btype="highpass", output="sos", fs=fs)


def _one_pole_lowpass(fc, fs):
    return sps.butter(1, fc, btype="lowpass", output="sos", fs=fs)


def _low_shelf(fc, gain_db, fs):
    """First-order low shelf (bilinear): gain_db below fc, 0 dB above."""
    g = 10.0 ** (gain_db / 20.0)
    wc = 2.0 * fs * np.tan(np.pi * fc / fs)
    # H(s) = (s + wc g) / (s + wc)
    b, a = sps.bilinear([1.0, wc * g], [1.0, wc], fs)
    return sps.tf2sos(b, a)


def _peaking(fc, gain_db, q, fs):
    a_gain = 10.0 ** (gain_db / 40.0)
    w = 2.0 * np.pi * fc / fs
    alpha = np.sin(w) / (2.0 * q)
    b = [1 + alpha * a_gain, -2 * np.cos(w), 1 - alpha * a_gain]
    a = [1 + alpha / a_gain, -2 * np.cos(w), 1 - alpha / a_gain]
    return sps.tf2sos(b, a)


def _tone_stage(fs):
    """The fixed passive tone stage: a broad mid scoop with softened bass and a treble lift."""
    return np.vstack([_peaking(550.0, -6.0, 0.6, fs), _low_shelf(120.0, -2.0, fs),
                      _peaking(3200.0, 2.5, 0.8, fs)])


class _Filter:
    """A cascade of second-order sections that keeps its state from one piece to the next."""

    def __init__(self, sos):
        self.sos = sos
        self.state = np.zeros((sos.shape[0], 2))

    def __call__(self, x):
        y, self.state = sps.sosfilt(self.sos, x, zi=self.state)
        return y


def _stages(bank, setting):
    """The gain stages at a setting: (stage gain, knees, bias, the stage's filter after it)."""
    channel = CHANNELS[bank]
    lo_db, hi_db = channel["drive_db"]
    knob_db = lo_db + (hi_db - lo_db) * setting
    out = []
    for i, (gain_db, pos_knee, neg_knee, bias, hp_hz, (shelf_hz, shelf_db), lp_hz) in enumerate(channel["stages"]):
        gain = 10.0 ** ((gain_db + channel["knob_share"][i] * knob_db) / 20.0)
        filt = _Filter(np.vstack([_one_pole_highpass(hp_hz, INNER_RATE), _low_shelf(shelf_hz, shelf_db, INNER_RATE),
                                  _one_pole_lowpass(lp_hz, INNER_RATE)]))
        out.append((gain, pos_knee, neg_knee, bias, filt))
    return out


def process(x, bank, setting, output_gain=1.0):
    """Runs the amplifier (bank 0 or 1, setting 0..1) over a 48 kHz mono signal."""
    channel = CHANNELS[bank]
    x = np.asarray(x, float)
    input_coupling = _Filter(_one_pole_highpass(channel["input_highpass_hz"], SAMPLE_RATE))
    upsampling, downsampling = _Filter(BAND_LIMIT_SOS), _Filter(BAND_LIMIT_SOS)
    stages = _stages(bank, setting)
    tone = _Filter(_tone_stage(INNER_RATE))
    transformer = _Filter(np.vstack([_one_pole_highpass(45.0, INNER_RATE),
                                     sps.butter(2, 11000.0, btype="lowpass", output="sos", fs=INNER_RATE)]))
    p_lo, p_hi = channel["power_drive_db"]
    p = 10.0 ** ((p_lo + (p_hi - p_lo) * setting) / 20.0)
    out = np.empty(len(x))
    for start in range(0, len(x), PIECE_SAMPLES):
        piece = input_coupling(x[start:start + PIECE_SAMPLES])
        v = np.zeros(len(piece) * OVERSAMPLING)
        v[::OVERSAMPLING] = piece * OVERSAMPLING
        v = upsampling(v)
        for gain, pos_knee, neg_knee, bias, filt in stages:
            v = filt(-_triode(v * gain, pos_knee, neg_knee, bias))
        v = tone(v)
        v = transformer(np.tanh(p * v + 0.05) / p - np.tanh(0.05) / p)
        out[start:start + len(piece)] = downsampling(v)[::OVERSAMPLING]
    return out * output_gain
