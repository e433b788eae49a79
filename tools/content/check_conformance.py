#!/usr/bin/python3
"""Checks the NumPy reference forward pass (namformat.py) on the shared conformance documents:
each WaveNet document's output for input.wav must stay within 1e-4 of NAME.expected.wav.

    /usr/bin/python3 check_conformance.py [/path/to/nam-conformance]
"""

import os
import sys

import numpy as np

import namformat
import wavio

TOLERANCE = 1e-4


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "..", "..", "shared",
                                                                  "nam-conformance")
    if not os.path.isdir(folder):
        folder = "/work/shared/nam-conformance"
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
