#!/usr/bin/python3
"""Draws the check's figures by "Gain" position, from the file check_goals.py --json writes:

    /usr/bin/python3 plot_goals.py [results/goals.json]

figures/distortion_by_position.png: harmonic distortion of the 110 Hz and 1 kHz sines at -30, -20
and -10 dBFS for the nine captures of each bank (solid, through the engine) and the reference
amplifier (dotted). figures/level_by_position.png: the heard level of each capture (guitar
phrase at -25 dBFS RMS, the processor's compensation included) with each built-in cabinet and
with "irenable" off.
"""

import json
import os
import sys

import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np

import captures

HERE = os.path.dirname(os.path.abspath(__file__))
FIGURE_DIR = os.path.join(HERE, "figures")
LEVEL_COLOURS = {-30: "tab:blue", -20: "tab:green", -10: "tab:red"}
CABINET_STYLES = {"0": ("irenable off", "--"), "1": ("CAB1", "o-"), "2": ("CAB2", "s-"), "3": ("CAB3", "^-")}


def plot_distortion(figures):
    fig, axes = plt.subplots(2, 2, figsize=(13, 8), sharex=True)
    positions = np.arange(1, 10)
    for bank in (0, 1):
        for col, tone in enumerate((110, 1000)):
            ax = axes[bank, col]
            for level, colour in LEVEL_COLOURS.items():
                key = f"sine {tone} Hz {level} dBFS"
                rows = [figures[captures.file_name(bank, i)] for i in positions]
                ax.plot(positions, [r["thd"][key] for r in rows], "o-", color=colour, label=f"{level} dBFS capture")
                ax.plot(positions, [r["thd_reference"][key] for r in rows], ":", color=colour, linewidth=2,
                        label=f"{level} dBFS reference")
            ax.set_title(f"bank {bank}: {tone} Hz sine")
            ax.set_ylabel("harmonic distortion, %")
            ax.grid(True, alpha=0.3)
            ax.legend(fontsize=7, ncol=2)
    for ax in axes[1]:
        ax.set_xlabel("\"Gain\" position")
    fig.tight_layout()
    return fig


def plot_levels(figures):
    fig, ax = plt.subplots(figsize=(10, 4.8))
    knob = np.arange(1, 19)
    for k, (label, style) in CABINET_STYLES.items():
        heard = [figures[captures.file_name(bank, i)]["heard_db"][k] for bank in (0, 1) for i in range(1, 10)]
        ax.plot(knob[:9], heard[:9], style, color=f"C{k}", label=label)
        ax.plot(knob[9:], heard[9:], style, color=f"C{k}")
    ax.axvline(9.5, color="grey", linewidth=0.6)
    ax.set_xticks(knob, [f"{i}" for i in range(1, 10)] * 2)
    ax.set_xlabel("\"Gain\" position, bank 0 then bank 1")
    ax.set_ylabel("heard level (K-weighted), dB")
    ax.set_title("heard level by position: guitar phrase at -25 dBFS RMS, the processor's compensation included")
    ax.grid(True, alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    return fig


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "results", "goals.json")
    with open(path) as f:
        figures = json.load(f)["captures"]
    os.makedirs(FIGURE_DIR, exist_ok=True)
    for name, fig in (("distortion_by_position.png", plot_distortion(figures)),
                      ("level_by_position.png", plot_levels(figures))):
        out = os.path.join(FIGURE_DIR, name)
        fig.savefig(out, dpi=90)
        plt.close(fig)
        print("wrote", out)


if __name__ == "__main__":
    main()
