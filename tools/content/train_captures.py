#!/usr/bin/python3
"""Trains the capture documents resources/models/amp01..09.nam and bamp01..09.nam.

For each capture: the reference amplifier (refamp.py) at its setting renders the synthesised
training and validation signals (signals.py); its output is levelled and delayed as captures.py
says; a small WaveNet (wavenet_torch.py) learns it on random segments of the training signal;
the weights are written as a version 0.7.0 document (namformat.py) and the document itself is
run by the NumPy reference forward pass on the validation signal to measure its error-to-signal
ratio and loudness. Results go to results/captures.json.

Within a bank the captures train from the highest gain down, the hardest first: capture 9 from
a seeded random start with many steps, each lower one from its upper neighbour's weights with
fewer, so neighbours stay close. Everything is seeded and torch runs on three threads: a rerun gives the same documents.

    /usr/bin/python3 train_captures.py                  # all eighteen (about an hour)
    /usr/bin/python3 train_captures.py --bank 1         # one bank
"""

import argparse
import json
import os
import time

import numpy as np
import torch

import captures
import measure
import namformat
import signals
import wavenet_torch

HERE = os.path.dirname(os.path.abspath(__file__))
MODEL_DIR = os.path.join(HERE, "..", "..", "resources", "models")
RESULTS_PATH = os.path.join(HERE, "results", "captures.json")

TORCH_THREADS = 3
TRAINING_SECONDS = 180.0
VALIDATION_SECONDS = 30.0
SEGMENT_SAMPLES = 16384
BATCH_SEGMENTS = 8
FIRST_CAPTURE_STEPS = {0: 1500, 1: 2400}
FOLLOWING_CAPTURE_STEPS = 450
PEAK_LEARNING_RATE = {"first": 4e-3, "following": 2e-3}
FINAL_LEARNING_RATE = 1.5e-4
WARMUP_STEPS = 50
VALIDATE_EVERY_STEPS = 100
BASE_SEED = 7001
INPUT_LEVEL_DBU = 8.0
OUTPUT_LEVEL_DBU = 15.0
DOCUMENT_DATE = {"year": 2026, "month": 12, "day": 31, "hour": 0, "minute": 0, "second": 0}


def learning_rate(step, steps, peak):
    if step < WARMUP_STEPS:
        return peak * (step + 1) / WARMUP_STEPS
    progress = (step - WARMUP_STEPS) / max(1, steps - WARMUP_STEPS)
    return FINAL_LEARNING_RATE + 0.5 * (peak - FINAL_LEARNING_RATE) * (1 + np.cos(np.pi * progress))


def run_net(net, x):
    """The network over a whole signal, as the settled causal stream (receptive-field zeros first)."""
    padded = np.concatenate([np.zeros(net.receptive_field - 1), x])
    with torch.no_grad():
        return net(torch.tensor(padded, dtype=torch.float32)[None])[0].double().numpy()


def train_one(net, x_train, y_train, x_val, y_val, steps, peak_rate, seed, log):
    rng = np.random.default_rng(seed)
    rf = net.receptive_field
    xt = torch.tensor(np.concatenate([np.zeros(rf - 1), x_train]), dtype=torch.float32)
    yt = torch.tensor(y_train, dtype=torch.float32)
    optimiser = torch.optim.Adam(net.parameters(), lr=peak_rate)
    best = (measure.esr(y_val, run_net(net, x_val)), [p.detach().clone() for p in net.parameters()])
    log(f"    start: validation ESR {best[0]:.4f}")
    for step in range(steps):
        for group in optimiser.param_groups:
            group["lr"] = learning_rate(step, steps, peak_rate)
        starts = rng.integers(0, len(y_train) - SEGMENT_SAMPLES, BATCH_SEGMENTS)
        xb = torch.stack([xt[s:s + SEGMENT_SAMPLES + rf - 1] for s in starts])
        yb = torch.stack([yt[s:s + SEGMENT_SAMPLES] for s in starts])
        optimiser.zero_grad()
        loss = torch.sum((net(xb) - yb) ** 2) / (torch.sum(yb ** 2) + 1e-9)
        loss.backward()
        torch.nn.utils.clip_grad_norm_(net.parameters(), 1.0)
        optimiser.step()
        if (step + 1) % VALIDATE_EVERY_STEPS == 0 or step + 1 == steps:
            val = measure.esr(y_val, run_net(net, x_val))
            log(f"    step {step + 1}: training loss {loss.item():.4f}, validation ESR {val:.4f}")
            if val < best[0]:
                best = (val, [p.detach().clone() for p in net.parameters()])
    with torch.no_grad():
        for p, b in zip(net.parameters(), best[1]):
            p.copy_(b)
    return best[0]


def main():
    parser = argparse.ArgumentParser(description="Trains the capture documents.")
    parser.add_argument("--bank", type=int, choices=(0, 1), action="append")
    parser.add_argument("--first-steps", type=int, help="steps of capture 9 (default per bank)")
    parser.add_argument("--steps", type=int, default=FOLLOWING_CAPTURE_STEPS, help="steps of captures 8 to 1")
    parser.add_argument("--out", default=MODEL_DIR)
    parser.add_argument("--results", default=RESULTS_PATH)
    args = parser.parse_args()
    banks = args.bank or [1, 0]

    torch.set_num_threads(TORCH_THREADS)
    torch.use_deterministic_algorithms(True)
    os.makedirs(args.out, exist_ok=True)
    os.makedirs(os.path.dirname(args.results), exist_ok=True)
    results = {}
    if os.path.exists(args.results):
        with open(args.results) as f:
            results = json.load(f)

    def log(text):
        print(text, flush=True)

    x_train = signals.training_signal(TRAINING_SECONDS)
    x_val = signals.validation_signal(VALIDATION_SECONDS)
    input_loudness = measure.loudness_db(x_val)
    config = wavenet_torch.capture_config()
    log(f"validation input loudness {input_loudness:.2f} dB")
    for bank in banks:
        torch.manual_seed(BASE_SEED + bank)
        net = wavenet_torch.CaptureNet(config)
        for index in range(9, 0, -1):
            name = captures.file_name(bank, index)
            started = time.time()
            output_gain = captures.output_gain(bank, index, x_val)
            y_train = captures.reference_output(x_train, bank, index, output_gain)
            y_val = captures.reference_output(x_val, bank, index, output_gain)
            first = index == 9
            steps = (args.first_steps or FIRST_CAPTURE_STEPS[bank]) if first else args.steps
            peak_rate = PEAK_LEARNING_RATE["first" if first else "following"]
            log(f"{name}: setting {captures.setting(index):.3f}, latency "
                f"{captures.latency_samples(bank, index)}, output gain {20 * np.log10(output_gain):.2f} dB, "
                f"{steps} steps")
            train_one(net, x_train, y_train, x_val, y_val, steps, peak_rate, BASE_SEED * 100 + bank * 10 + index, log)
            weights = net.export_weights()
            path = os.path.join(args.out, name)
            metadata = {"gain": captures.setting(index), "loudness": 0.0, "input_level_dbu": INPUT_LEVEL_DBU,
                        "output_level_dbu": OUTPUT_LEVEL_DBU, "date": DOCUMENT_DATE}
            # The loudness of the document itself: measured with the weights as rounded in the file.
            rounded = [float(namformat.format_weight(w)) for w in weights]
            y_doc = namformat.wavenet_forward(config, rounded, x_val)
            metadata["loudness"] = round(measure.loudness_db(y_doc), 3)
            size = namformat.write_document(path, config, weights, metadata)
            y_doc = namformat.render_document(path, x_val)
            seconds = time.time() - started
            results[name] = {"bank": bank, "index": index, "gain": captures.setting(index),
                             "latency_samples": captures.latency_samples(bank, index),
                             "esr": measure.esr(y_val, y_doc), "loudness_db": measure.loudness_db(y_doc),
                             "reference_loudness_db": measure.loudness_db(y_val),
                             "heard_level_db": measure.loudness_db(y_doc) + captures.AMP_COMPENSATION_DB[bank][index - 1],
                             "bytes": size, "training_seconds": round(seconds, 1), "steps": steps}
            log(f"{name}: ESR {results[name]['esr']:.4f}, loudness {results[name]['loudness_db']:.2f} dB, "
                f"{size} bytes, {seconds:.0f} s")
            with open(args.results, "w") as f:
                json.dump(results, f, indent=1, sort_keys=True)


if __name__ == "__main__":
    main()
