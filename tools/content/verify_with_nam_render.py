#!/usr/bin/python3
"""Checks every capture document through the engine's command-line renderer:

    /usr/bin/python3 verify_with_nam_render.py /path/to/nam_render [--models DIR]

For each document, nam_render renders the validation signal; the result is compared with the
reference amplifier (error-to-signal ratio, esr_table.ESR_LIMIT) and with the NumPy reference forward
pass of the same document (largest sample difference, which shows that the engine and the
training tools compute the same network). Exits non-zero when a render fails or a limit is
missed.
"""

import argparse
import os
import subprocess
import sys
import tempfile

import numpy as np

import captures
import esr_table
import namformat
import wavio

ENGINE_MATCH_LIMIT = 1e-4


def main():
    parser = argparse.ArgumentParser(description="Renders the captures with nam_render and checks them.")
    parser.add_argument("nam_render")
    parser.add_argument("--models", default=os.path.join(esr_table.HERE, "..", "..", "resources", "models"))
    args = parser.parse_args()
    x_val, refs = esr_table.reference_and_input()
    failures = 0
    passed = 0
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        input_path = os.path.join(tmp, "validation.wav")
        wavio.write_wav_float(input_path, x_val, 48000)
        x32, _ = wavio.read_wav(input_path)  # the float32 signal the engine sees
        for bank, index in captures.all_captures():
            name = captures.file_name(bank, index)
            model = os.path.join(args.models, name)
            output_path = os.path.join(tmp, name + ".wav")
            run = subprocess.run([args.nam_render, model, input_path, output_path], capture_output=True, text=True)
            if run.returncode != 0:
                print(f"{name}: nam_render failed ({run.returncode}): {run.stderr.strip()}")
                failures += 1
                continue
            y, rate = wavio.read_wav(output_path)
            y = y[:, 0]
            numpy_y = namformat.render_document(model, x32[:, 0])
            match = float(np.max(np.abs(y - numpy_y)))
            doc = namformat.load_document(model)
            row = esr_table.table_row(name, doc, bank, index, refs[(bank, index)], y,
                                      namformat.render_document(model, captures.levelling_phrase()),
                                      os.path.getsize(model))
            rows.append(row)
            ok = rate == 48000 and len(y) == len(x_val) and row["esr"] <= esr_table.ESR_LIMIT \
                and match <= ENGINE_MATCH_LIMIT
            passed += 1 if ok else 0
            failures += 0 if ok else 1
            print(f"{name}: ESR {row['esr']:.4f}, engine vs NumPy {match:.1e}, {len(y)} frames at {rate} Hz "
                  f"({'ok' if ok else 'FAILED'})")
    esr_table.print_table(rows)
    print(f"{passed} of {len(captures.all_captures())} documents passed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
