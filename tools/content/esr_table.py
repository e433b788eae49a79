#!/usr/bin/python3
"""Prints the table of the committed capture documents: error-to-signal ratio of each document
(run by the NumPy reference forward pass) against the reference amplifier on the validation
signal, its own loudness and its heard level with CAB1 on the levelling phrase (-25 dBFS RMS,
the processor's compensation included). Exits non-zero when a document misses the ESR limit.

    /usr/bin/python3 esr_table.py [--models DIR]
"""

import argparse
import os
import sys


import captures
import measure
import namformat
import signals

HERE = os.path.dirname(os.path.abspath(__file__))
ESR_LIMIT = 0.05
VALIDATION_SECONDS = 40.0


def reference_and_input():
    x_val = signals.validation_signal(VALIDATION_SECONDS)
    refs = {}
    for bank, index in captures.all_captures():
        refs[(bank, index)] = captures.reference_output(x_val, bank, index, captures.output_gain(bank, index))
    return x_val, refs


def print_table(rows):
    print("| capture | gain | latency | validation ESR | loudness dB | heard with CAB1 dB | bytes |")
    print("|---|---|---|---|---|---|---|")
    for r in rows:
        print(f"| {r['name']} | {r['gain']:.3f} | {r['latency']} | {r['esr']:.4f} | {r['loudness']:.2f} | "
              f"{r['heard']:.2f} | {r['bytes']} |")


def table_row(name, doc, bank, index, reference, y, y_levelling, size):
    """One row: y is the document's output for the validation signal, y_levelling for the levelling phrase."""
    return {"name": name, "gain": doc["metadata"]["gain"], "latency": captures.latency_samples(bank, index),
            "esr": measure.esr(reference, y), "loudness": measure.loudness_db(y_levelling),
            "heard": captures.heard_loudness_db(y_levelling, bank, index), "bytes": size}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--models", default=os.path.join(HERE, "..", "..", "resources", "models"))
    args = parser.parse_args()
    x_val, refs = reference_and_input()
    print(f"validation input: {len(x_val) / signals.SAMPLE_RATE:.0f} s, loudness "
          f"{measure.loudness_db(x_val):.2f} dB")
    rows = []
    for bank, index in captures.all_captures():
        name = captures.file_name(bank, index)
        path = os.path.join(args.models, name)
        doc = namformat.load_document(path)
        y = namformat.wavenet_forward(doc["config"], doc["weights"], x_val)
        rows.append(table_row(name, doc, bank, index, refs[(bank, index)], y,
                              namformat.wavenet_forward(doc["config"], doc["weights"], captures.levelling_phrase()),
                              os.path.getsize(path)))
    print_table(rows)
    worst = max(r["esr"] for r in rows)
    print(f"worst ESR {worst:.4f} (limit {ESR_LIMIT})")
    sys.exit(0 if worst <= ESR_LIMIT else 1)


if __name__ == "__main__":
    main()
