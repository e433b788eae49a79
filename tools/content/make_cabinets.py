#!/usr/bin/python3
"""Designs the three built-in cabinet impulse responses and writes resources/cabinets/CAB1..3.wav.

Each cabinet is a designed magnitude response (speaker resonance and low cut, midrange shape,
presence region, cone roll-off above about 5 kHz), turned into a minimum-phase impulse response
through the real cepstrum, given the cone's dispersion (a few gentle all-pass sections, so the
high frequencies arrive a fraction of a millisecond apart instead of in one spike), cut to its
frame count with a raised-cosine fade to zero, and levelled for the processor's cabinet level
compensation: that compensation, with its trims, takes a built-in cabinet to be as loud as
"irenable" off (on the amplifier's output), so each cabinet gets the gain that makes it raise the
loudness of the reference amplifier's output, over all eighteen settings, by what the compensation
takes away. Left and right are two microphone positions: the right one sits further off the cone
axis, so its presence is softer and its roll-off lower. Nothing is random, so every run writes
the same bytes.
"""

import argparse
import os

import numpy as np
from scipy import signal as sps

import captures
import compensation
import measure
import refamp
import wavio

SAMPLE_RATE = 48000
DESIGN_FFT_SIZE = 1 << 16
FLOOR_DB = -90.0
FADE_FRACTION = 0.35
PEAK_LIMIT = 0.95
DISPERSION = [(1200.0, 0.5), (2500.0, 0.6), (5000.0, 0.7)]  # all-pass sections (Hz, Q)

# Shape of one microphone position. Bells are (centre Hz, gain dB, width in octaves); the broad
# ones shape the box and the midrange, the narrow "breakup" ones are the cone's own modes.
CABINETS = {
    "CAB1.wav": {
        "title": "closed-back 4x12",
        "frames": 3361,
        "mics": [
            {"resonance_hz": 92.0, "resonance_q": 1.6, "extra_lowcut_hz": 55.0,
             "bells": [(220.0, 1.5, 1.0), (480.0, -4.0, 1.2), (1250.0, 1.5, 0.8), (2600.0, 5.5, 0.7),
                       (3400.0, -3.5, 0.25), (4200.0, 3.5, 0.35)],
             "breakup": [(1650.0, -1.5, 0.12), (2150.0, 2.0, 0.1), (2900.0, 1.5, 0.08),
                         (3750.0, -2.5, 0.1), (4700.0, 2.0, 0.12), (5600.0, -3.0, 0.12)],
             "rolloff_hz": 5200.0, "rolloff_order": 6},
            {"resonance_hz": 90.0, "resonance_q": 1.5, "extra_lowcut_hz": 55.0,
             "bells": [(230.0, 2.0, 1.0), (500.0, -3.5, 1.2), (1200.0, 1.0, 0.8), (2450.0, 4.0, 0.7),
                       (3250.0, -4.5, 0.3), (4000.0, 2.0, 0.35)],
             "breakup": [(1550.0, -2.0, 0.12), (2050.0, 1.5, 0.1), (2800.0, 2.0, 0.08),
                         (3600.0, -2.0, 0.1), (4500.0, 1.5, 0.12), (5300.0, -3.5, 0.12)],
             "rolloff_hz": 4500.0, "rolloff_order": 6},
        ],
    },
    "CAB2.wav": {
        "title": "open-back 2x12",
        "frames": 3361,
        "mics": [
            {"resonance_hz": 92.0, "resonance_q": 0.85, "extra_lowcut_hz": 55.0,
             "bells": [(350.0, 1.0, 1.0), (800.0, 2.0, 1.2), (1900.0, 3.0, 0.8), (3100.0, 1.5, 0.4),
                       (3900.0, 4.0, 0.4), (2500.0, -2.0, 0.3)],
             "breakup": [(1350.0, 1.5, 0.12), (2250.0, -2.5, 0.1), (2800.0, 2.0, 0.1),
                         (3450.0, -1.5, 0.08), (4500.0, 2.5, 0.12), (6100.0, -2.5, 0.15)],
             "rolloff_hz": 5800.0, "rolloff_order": 5},
            {"resonance_hz": 90.0, "resonance_q": 0.8, "extra_lowcut_hz": 55.0,
             "bells": [(360.0, 1.5, 1.0), (850.0, 2.5, 1.2), (1800.0, 2.0, 0.8), (3000.0, 1.0, 0.4),
                       (3700.0, 2.5, 0.4), (2400.0, -3.0, 0.3)],
             "breakup": [(1300.0, 1.0, 0.12), (2150.0, -3.0, 0.1), (2700.0, 1.5, 0.1),
                         (3350.0, -2.0, 0.08), (4300.0, 2.0, 0.12), (5800.0, -3.0, 0.15)],
             "rolloff_hz": 5000.0, "rolloff_order": 5},
        ],
    },
    "CAB3.wav": {
        "title": "small 1x12 combo",
        "frames": 1536,
        "mics": [
            {"resonance_hz": 135.0, "resonance_q": 1.2, "extra_lowcut_hz": 90.0,
             "bells": [(400.0, -1.5, 1.0), (950.0, 4.0, 0.9), (1700.0, -1.5, 0.5), (2900.0, 4.5, 0.6),
                       (4300.0, -3.0, 0.3)],
             "breakup": [(1250.0, -2.0, 0.1), (2100.0, 2.5, 0.1), (2500.0, -2.0, 0.08),
                         (3500.0, 3.0, 0.1), (5200.0, -3.0, 0.12), (6500.0, 2.0, 0.15)],
             "rolloff_hz": 4800.0, "rolloff_order": 5},
            {"resonance_hz": 130.0, "resonance_q": 1.1, "extra_lowcut_hz": 90.0,
             "bells": [(420.0, -1.0, 1.0), (1000.0, 4.5, 0.9), (1650.0, -2.0, 0.5), (2700.0, 3.0, 0.6),
                       (4000.0, -4.0, 0.3)],
             "breakup": [(1200.0, -2.5, 0.1), (2000.0, 2.0, 0.1), (2400.0, -2.5, 0.08),
                         (3300.0, 2.0, 0.1), (4900.0, -3.5, 0.12), (6200.0, 1.5, 0.15)],
             "rolloff_hz": 4200.0, "rolloff_order": 5},
        ],
    },
}


def design_magnitude_db(mic, freqs_hz):
    """The designed magnitude response of one microphone position, in dB, at freqs_hz (> 0)."""
    f = np.maximum(freqs_hz, 1.0)
    # Speaker in its box: second-order high-pass whose Q gives the low resonance.
    r = f / mic["resonance_hz"]
    hp = r ** 2 / np.sqrt((1.0 - r ** 2) ** 2 + (r / mic["resonance_q"]) ** 2)
    db = 20.0 * np.log10(hp)
    # First-order low cut: box leakage (closed back) or rear-wave cancellation (open back).
    q = f / mic["extra_lowcut_hz"]
    db += 20.0 * np.log10(q / np.sqrt(1.0 + q ** 2))
    # Midrange and presence: bells over log frequency.
    octaves = np.log2(f)
    for centre_hz, gain_db, width_oct in mic["bells"] + mic["breakup"]:
        db += gain_db * np.exp(-0.5 * ((octaves - np.log2(centre_hz)) / (0.5 * width_oct)) ** 2)
    # Cone roll-off: Butterworth-like magnitude, then a further gentle slope in the top octaves.
    x = f / mic["rolloff_hz"]
    db -= 10.0 * np.log10(1.0 + x ** (2 * mic["rolloff_order"]))
    db -= 6.0 * np.log2(np.maximum(f / 9000.0, 1.0))
    return np.maximum(db, FLOOR_DB)


def minimum_phase_from_magnitude_db(mag_db_full):
    """Minimum-phase impulse response for a magnitude given on the full FFT grid (real cepstrum)."""
    n = len(mag_db_full)
    log_mag = mag_db_full * (np.log(10.0) / 20.0)
    cepstrum = np.fft.ifft(log_mag).real
    folded = np.zeros(n)
    folded[0] = cepstrum[0]
    folded[1:n // 2] = 2.0 * cepstrum[1:n // 2]
    folded[n // 2] = cepstrum[n // 2]
    return np.fft.ifft(np.exp(np.fft.fft(folded))).real


def fade_end(h, fraction):
    """Raised-cosine fade over the last `fraction` of h, reaching exactly zero at the last frame."""
    n = len(h)
    m = int(round(n * fraction))
    window = np.ones(n)
    window[n - m:] = 0.5 * (1.0 + np.cos(np.pi * np.arange(1, m + 1) / m))
    return h * window


def measure_level_db(ir, rate, count):
    """The processor's impulse-response level: mean power over 24 log-spaced bins, 100 Hz to 5 kHz."""
    n = min(ir.shape[0], count)
    k = np.arange(n)
    total = 0.0
    terms = 0
    for ch in range(ir.shape[1]):
        for j in range(24):
            f = 100.0 * 50.0 ** (j / 23.0)
            if f >= rate / 2:
                continue
            x = np.sum(ir[:n, ch] * np.exp(-2j * np.pi * f * k / rate))
            total += abs(x) ** 2
            terms += 1
    return 10.0 * np.log10(total / terms) if terms and total > 1e-20 else -120.0


def _allpass(fc, q):
    w = 2.0 * np.pi * fc / SAMPLE_RATE
    alpha = np.sin(w) / (2.0 * q)
    return sps.tf2sos([1 - alpha, -2 * np.cos(w), 1 + alpha], [1 + alpha, -2 * np.cos(w), 1 - alpha])


def shaped_response(spec):
    """Both microphones' impulse responses at the design's own level, cut and faded."""
    freqs = np.fft.fftfreq(DESIGN_FFT_SIZE, 1.0 / SAMPLE_RATE)
    dispersion = np.vstack([_allpass(fc, q) for fc, q in DISPERSION])
    channels = []
    for mic in spec["mics"]:
        h = minimum_phase_from_magnitude_db(design_magnitude_db(mic, np.abs(freqs)))
        channels.append(fade_end(sps.sosfilt(dispersion, h)[:spec["frames"]], FADE_FRACTION))
    return np.stack(channels, axis=1)


def amplifier_outputs():
    """The reference amplifier at all eighteen settings on the levelling phrase (-25 dBFS RMS)."""
    x = captures.levelling_phrase()
    return [refamp.process(x, bank, captures.setting(index)) for bank, index in captures.all_captures()]


def loudness_gain_db(ir, outputs):
    """How much louder the cabinet (both microphones, mean power) makes the outputs, on average."""
    return float(np.mean([measure.loudness_through_db(y, ir) - measure.loudness_db(y) for y in outputs]))


def assumed_gain_db(k):
    """The loudness a built-in cabinet adds in the compensation's view: the mean, over both banks
    and the nine positions, of what the compensation takes away with cabinet k against "irenable" off."""
    return float(np.mean([compensation.cabinet_db(0, bank, x) - compensation.cabinet_db(k, bank, x)
                          for bank in (0, 1) for x in range(1, 10)]))


def make_cabinet(spec, k, outputs):
    ir = shaped_response(spec)
    gain_db = assumed_gain_db(k) - loudness_gain_db(ir, outputs)
    gain_db = min(gain_db, 20 * np.log10(PEAK_LIMIT / np.max(np.abs(ir))))
    return ir * 10.0 ** (gain_db / 20.0)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "resources", "cabinets"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    outputs = amplifier_outputs()
    for k, (name, spec) in enumerate(CABINETS.items(), start=1):
        ir = make_cabinet(spec, k, outputs)
        path = os.path.join(args.out, name)
        wavio.write_wav_pcm24(path, ir, SAMPLE_RATE)
        written, _ = wavio.read_wav(path)
        print(f"{name}: {spec['title']}, {ir.shape[0]} frames, peak {np.max(np.abs(ir)):.3f}, "
              f"level {measure_level_db(written, SAMPLE_RATE, SAMPLE_RATE):.2f} dB, loudness gain "
              f"{loudness_gain_db(written, outputs):+.2f} dB (compensation: {assumed_gain_db(k):+.2f} dB), "
              f"last frame {np.max(np.abs(written[-1])):.1e}")


if __name__ == "__main__":
    main()
