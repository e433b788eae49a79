#!/usr/bin/python3
"""Draws figures/captures_bank0.png and figures/captures_bank1.png: for captures 1, 5 and 9 of a
bank, the input-output curve (output level against input level of a 220 Hz sine) and the
spectrum of the output for a 220 Hz sine at -15 dBFS, each for the capture document (run by the
NumPy reference forward pass, solid) and the reference amplifier (dotted). Also draws
figures/loudness.png: each document's loudness on the validation signal, and that loudness
plus the processor's amp level compensation (what the player hears), over the knob."""

import os

import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np

import captures
import measure
import namformat
import signals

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


def plot_loudness(x_val):
    fig, ax = plt.subplots(figsize=(9, 4.5))
    for bank, colour in ((0, "tab:blue"), (1, "tab:red")):
        own, heard = [], []
        for index in range(1, 10):
            y = namformat.render_document(os.path.join(MODEL_DIR, captures.file_name(bank, index)), x_val)
            own.append(measure.loudness_db(y))
            heard.append(own[-1] + captures.AMP_COMPENSATION_DB[bank][index - 1])
        knob = np.arange(1, 10) + 9 * bank
        ax.plot(knob, own, "o--", color=colour, label=f"bank {bank}: capture loudness")
        ax.plot(knob, heard, "s-", color=colour, label=f"bank {bank}: after amp compensation")
    ax.axhline(measure.loudness_db(x_val), color="grey", linewidth=0.6, label="validation input")
    ax.set_xticks(range(1, 19), [f"{i}" for i in range(1, 10)] * 2)
    ax.set_xlabel("capture index (bank 0, then bank 1)")
    ax.set_ylabel("K-weighted loudness, dB")
    ax.grid(True, alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    path = os.path.join(FIGURE_DIR, "loudness.png")
    fig.savefig(path, dpi=90)
    plt.close(fig)
    print("wrote", path)


def main():
    os.makedirs(FIGURE_DIR, exist_ok=True)
    x, n = tone_train()
    x_val = signals.validation_signal(30.0)
    plot_loudness(x_val)
    input_rms = INPUT_LEVELS_DB - 3.0103
    for bank in (0, 1):
        fig, (curve_ax, spec_ax) = plt.subplots(1, 2, figsize=(14, 5))
        for index in SHOWN:
            name = captures.file_name(bank, index)
            gain = captures.output_gain(bank, index, x_val)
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
