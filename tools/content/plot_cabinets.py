#!/usr/bin/python3
"""Draws figures/cabinets.png: the magnitude response of each cabinet file, both microphones,
with the designed response for comparison, and the impulse responses themselves."""

import os

import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np

import make_cabinets
import wavio

HERE = os.path.dirname(os.path.abspath(__file__))
CABINET_DIR = os.path.join(HERE, "..", "..", "resources", "cabinets")
FIGURE_DIR = os.path.join(HERE, "figures")
ANALYSIS_FFT_SIZE = 1 << 15


def main():
    os.makedirs(FIGURE_DIR, exist_ok=True)
    fig, axes = plt.subplots(2, 3, figsize=(15, 8))
    freqs = np.fft.rfftfreq(ANALYSIS_FFT_SIZE, 1.0 / make_cabinets.SAMPLE_RATE)
    for col, (name, spec) in enumerate(make_cabinets.CABINETS.items()):
        ir, rate = wavio.read_wav(os.path.join(CABINET_DIR, name))
        ax = axes[0, col]
        for ch, (label, colour) in enumerate([("left mic", "tab:blue"), ("right mic", "tab:orange")]):
            mag = 20 * np.log10(np.abs(np.fft.rfft(ir[:, ch], ANALYSIS_FFT_SIZE)) + 1e-12)
            ax.semilogx(freqs[1:], mag[1:], color=colour, label=f"{label} (file)")
            designed = make_cabinets.design_magnitude_db(spec["mics"][ch], freqs[1:])
            offset = np.median(mag[1:][(freqs[1:] > 200) & (freqs[1:] < 2000)]
                               - designed[(freqs[1:] > 200) & (freqs[1:] < 2000)])
            ax.semilogx(freqs[1:], designed + offset, color=colour, linestyle=":", linewidth=1,
                        label=f"{label} (designed)")
        ax.set_xlim(20, 20000)
        ax.set_ylim(-50, 15)
        ax.grid(True, which="both", alpha=0.3)
        ax.set_title(f"{name}: {spec['title']}")
        ax.set_xlabel("Hz")
        ax.set_ylabel("dB")
        ax.legend(fontsize=7, loc="lower left")
        ax = axes[1, col]
        shown = min(ir.shape[0], int(0.02 * rate))
        t_ms = np.arange(ir.shape[0]) / rate * 1000
        ax.plot(t_ms[:shown], ir[:shown, 0], label="left", linewidth=0.8)
        ax.plot(t_ms[:shown], ir[:shown, 1], label="right", linewidth=0.8, alpha=0.8)
        ax.set_xlabel("ms")
        ax.set_title(f"{name}: first 20 ms of {ir.shape[0]} frames")
        ax.grid(True, alpha=0.3)
        ax.legend(fontsize=7)
    fig.tight_layout()
    path = os.path.join(FIGURE_DIR, "cabinets.png")
    fig.savefig(path, dpi=90)
    print("wrote", path)


if __name__ == "__main__":
    main()
