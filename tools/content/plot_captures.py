#!/usr/bin/python3
"""Draws figures/captures_bank0.png and figures/captures_bank1.png: for captures 1, 5 and 9 of a
bank, the input-output curve (output level against input level of a 220 Hz sine) and the
spectrum of the output for a 220 Hz sine at -15 dBFS, each for the capture document (run by the
NumPy reference forward pass, solid) and the reference amplifier (dotted). The figures by position (distortion, heard level) are
plot_goals.py's."""

import os

import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np

import captures
import namformat

HERE = os.path.dirname(os.path.abspath(__file__))
MODEL_DIR = os.path.join(HERE, "..", "..", "resources", "models")
FIGURE_DIR = os.path.join(HERE, "figures")
RATE = 48000
TONE_HZ = 220.0
TONE_SECONDS = 0.25
INPUT_LEVELS_DB = np.arange(-48.0, 1.0, 3.0)
SPECTRUM_LEVEL_DB = -15.0
SHOWN = (1, 5, 9)
COLOURS = {1: "tab:blue", 5: "tab:green", 9: "tab:red"}


def tone_train():
    """Sine bursts at each input level, one after another, with the offsets of each burst."""
    n = int(TONE_SECONDS * RATE)
    t = np.arange(n) / RATE
    bursts = [10 ** (db / 20) * np.sin(2 * np.pi * TONE_HZ * t) for db in list(INPUT_LEVELS_DB) + [SPECTRUM_LEVEL_DB]]
    return np.concatenate(bursts), n


def burst_rms_db(y, n, i):
    seg = y[i * n + n // 2:(i + 1) * n]
    return 20 * np.log10(np.sqrt(np.mean(seg ** 2)) + 1e-12)


def spectrum_db(y, n, i):
    seg = y[i * n + n // 4:(i + 1) * n]
    w = np.hanning(len(seg))
    mag = np.abs(np.fft.rfft(seg * w)) * 2 / np.sum(w)
    return np.fft.rfftfreq(len(seg), 1 / RATE), 20 * np.log10(mag + 1e-12)


def main():
    os.makedirs(FIGURE_DIR, exist_ok=True)
    x, n = tone_train()
    input_rms = INPUT_LEVELS_DB - 3.0103
    for bank in (0, 1):
        fig, (curve_ax, spec_ax) = plt.subplots(1, 2, figsize=(14, 5))
        for index in SHOWN:
            name = captures.file_name(bank, index)
            gain = captures.output_gain(bank, index)
            ref = captures.reference_output(x, bank, index, gain)
            doc = namformat.render_document(os.path.join(MODEL_DIR, name), x)
            colour = COLOURS[index]
            for y, style, label in ((doc, "-", name), (ref, ":", "reference")):
                levels = [burst_rms_db(y, n, i) for i in range(len(INPUT_LEVELS_DB))]
                curve_ax.plot(input_rms, levels, style, color=colour, label=f"{label}" if style == "-" else None)
                f, s = spectrum_db(y, n, len(INPUT_LEVELS_DB))
                spec_ax.plot(f, s, style, color=colour, linewidth=0.8 if style == "-" else 1.2,
                             label=label if style == "-" else None)
        curve_ax.plot(input_rms, input_rms, color="grey", linewidth=0.5, label="unity")
        curve_ax.set_xlabel("input RMS, dBFS (220 Hz sine)")
        curve_ax.set_ylabel("output RMS, dBFS")
        curve_ax.set_title(f"bank {bank}: input-output curve (solid capture, dotted reference)")
        curve_ax.grid(True, alpha=0.3)
        curve_ax.legend(fontsize=8)
        spec_ax.set_xscale("log")
        spec_ax.set_xlim(100, 20000)
        spec_ax.set_ylim(-120, 0)
        spec_ax.set_xlabel("Hz")
        spec_ax.set_ylabel("dBFS")
        spec_ax.set_title(f"bank {bank}: output spectrum for a 220 Hz sine at {SPECTRUM_LEVEL_DB:.0f} dBFS")
        spec_ax.grid(True, which="both", alpha=0.3)
        spec_ax.legend(fontsize=8)
        fig.tight_layout()
        path = os.path.join(FIGURE_DIR, f"captures_bank{bank}.png")
        fig.savefig(path, dpi=90)
        plt.close(fig)
        print("wrote", path)


if __name__ == "__main__":
    main()
