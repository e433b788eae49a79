#!/usr/bin/python3
"""Checks the spacing of the nine settings per bank: the processor blends two neighbouring
captures linearly, so the half-and-half blend of settings k and k+1 should sound like the
setting halfway between them. For each pair this prints the error-to-signal ratio between that
blend and the reference amplifier at the midway setting (levelled to the blend by least
squares), on the validation signal, for the reference amplifier's own outputs and for the two
capture documents (NumPy forward pass), next to the same figure between the two neighbours
themselves, for scale. Each capture's output is taken as the processor plays it, after its
alignment delay, so all nine arrive at the same total delay.

    /usr/bin/python3 blend_check.py
"""

import os

import numpy as np

import captures
import measure
import namformat
import refamp
import signals

MODEL_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "models")


def levelled_esr(target, other):
    """ESR after scaling `other` to `target` by least squares (timbre, not level)."""
    scale = np.dot(target, other) / np.dot(other, other)
    return measure.esr(target, scale * other)


def main():
    x_val = signals.validation_signal(40.0)
    print("| bank | pair | reference blend vs midway | capture blend vs midway | neighbours vs each other |")
    print("|---|---|---|---|---|")
    for bank in (0, 1):
        total_delay = max(captures.ALIGNMENT_DELAY_SAMPLES[bank])
        outputs = {i: measure.delay(captures.reference_output(x_val, bank, i, captures.output_gain(bank, i)),
                                    captures.ALIGNMENT_DELAY_SAMPLES[bank][i - 1])
                   for i in range(1, 10)}
        documents = {i: measure.delay(namformat.render_document(os.path.join(MODEL_DIR, captures.file_name(bank, i)),
                                                                x_val),
                                      captures.ALIGNMENT_DELAY_SAMPLES[bank][i - 1])
                     for i in range(1, 10)}
        for k in range(1, 9):
            blend = 0.5 * (outputs[k] + outputs[k + 1])
            captured = 0.5 * (documents[k] + documents[k + 1])
            midway = refamp.process(x_val, bank, (captures.setting(k) + captures.setting(k + 1)) / 2)
            midway = measure.delay(midway, total_delay)
            print(f"| {bank} | {k}-{k + 1} | {levelled_esr(blend, midway):.1e} | "
                  f"{levelled_esr(captured, midway):.4f} | "
                  f"{levelled_esr(outputs[k], outputs[k + 1]):.1e} |")


if __name__ == "__main__":
    main()
