#!/usr/bin/python3
"""Checks the NumPy reference forward pass (namformat.py) on the shared conformance documents:
each WaveNet document's output for input.wav must stay within 1e-4 of NAME.expected.wav.

    /usr/bin/python3 check_conformance.py [/path/to/nam-conformance]

Without an argument it looks for shared/nam-conformance beside the checkout.
"""

import os
import sys

import numpy as np

import namformat
import wavio

TOLERANCE = 1e-4


def main():
    checkout = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    candidates = [os.path.join(checkout, *[".."] * up, "shared", "nam-conformance") for up in (1, 2)]
    folder = sys.argv[1] if len(sys.argv) > 1 else next((c for c in candidates if os.path.isdir(c)), None)
    if folder is None or not os.path.isdir(folder):
        print("no conformance folder found; pass its path")
        sys.exit(2)
    x, rate = wavio.read_wav(os.path.join(folder, "input.wav"))
    failures = 0
    for name in ("wavenet", "wavenet_a1_standard"):
        path = os.path.join(folder, name + ".nam")
        if not os.path.exists(path):
            continue
        y = namformat.render_document(path, x[:, 0])
        expected, _ = wavio.read_wav(os.path.join(folder, name + ".expected.wav"))
        err = np.max(np.abs(y - expected[:, 0]))
        ok = err <= TOLERANCE
        failures += 0 if ok else 1
        print(f"{name}: max |difference| {err:.2e} ({'ok' if ok else 'FAILED'})")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
