#!/usr/bin/python3
"""Trains the capture documents resources/models/amp01..09.nam and bamp01..09.nam.

For each capture: the reference amplifier (refamp.py) at its setting renders the synthesised
training and validation signals (signals.py) and a bank of steady sines; its output is levelled
and delayed as captures.py says; a small WaveNet (wavenet_torch.py) learns it on random segments
of the training signal and of the sines; the weights are written as a version 0.7.0 document
(namformat.py), whose output level is then set exactly to the capture's heard level (--level-only
does just that for the documents as they are, after a change of the level design).

The loss has four parts: the error-to-signal ratio of each guitar segment (each against its own
level, so quiet playing counts as much as loud); the same for the sines; for the sines, the
power of the tones that are not harmonics of the sine (aliasing; the reference amplifier has
hardly any) against the sine's power; and the squared log ratio of the sine's harmonic distortion to
the reference amplifier's. Each sine is a whole number of cycles long, an odd number of cycles
per segment, so its harmonics and its folded tones fall on separate bins of the segment's
spectrum. Every 100 steps the same loss is measured on the validation signal and on sines kept
out of training, and the best checkpoint is kept.

Within a bank the captures train from the highest gain down, the hardest first: capture 9 from
a seeded random start (or from a document of an earlier training, --start-from) with more steps,
each lower one from its upper neighbour's weights with fewer, so neighbours stay close; --refine
trains chosen captures further, each from its own document, with the non-harmonic tones weighted
ten times more. Everything is seeded and torch runs on three threads (the two banks can run at
once): a rerun from the same start gives the same documents.

    /usr/bin/python3 train_captures.py                    # all eighteen
    /usr/bin/python3 train_captures.py --bank 1           # one bank
    /usr/bin/python3 train_captures.py --start-from DIR   # capture 9 of each bank from DIR's documents
    /usr/bin/python3 train_captures.py --refine --bank 1 --captures 9 8 7
    /usr/bin/python3 train_captures.py --level-only       # set the documents' levels again
"""

import argparse
import fcntl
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
TRAINING_SECONDS = 300.0
VALIDATION_SECONDS = 40.0
SEGMENT_SAMPLES = 8192
BATCH_SEGMENTS = 8
QUIET_SEGMENT_FLOOR = 0.1  # a segment's ESR is taken against its energy plus this share of the batch mean
TONE_SAMPLES = 8192
TONE_SETTLE_SAMPLES = 4096
TONE_COUNT = 384
VALIDATION_TONES = 64
BATCH_TONES = 3
TONE_LOWEST_HZ, TONE_HIGHEST_HZ = 55.0, 3000.0
TONE_LEVELS_DB = (-36.0, -6.0)
TONE_SEED = 61027
TONE_ESR_WEIGHT = 0.5
TWO_TONE_COUNT = 160
VALIDATION_TWO_TONES = 32
BATCH_TWO_TONES = 2
TWO_TONE_LOWER_HZ = (70.0, 250.0)
TWO_TONE_RATIO = (1.2, 3.2)
TWO_TONE_LEVELS_DB = (-20.0, -3.0)
TWO_TONE_SEED = 61031
TWO_TONE_WEIGHT = 1.0
ALIAS_WEIGHT = 300.0
REFINE_ALIAS_WEIGHT = 3000.0
REFINE_STEPS = 500
REFINE_LEARNING_RATE = 1e-3
DISTORTION_WEIGHT = 0.1
DISTORTION_FLOOR = 1e-4
FIRST_CAPTURE_STEPS = {0: 500, 1: 1200}
FOLLOWING_CAPTURE_STEPS = {0: 300, 1: 400}
PEAK_LEARNING_RATE = {"first": 4e-3, "following": 2e-3}
FINAL_LEARNING_RATE = 1.5e-4
WARMUP_STEPS = 50
VALIDATE_EVERY_STEPS = 100
BASE_SEED = 7001
INPUT_LEVEL_DBU = 8.0
OUTPUT_LEVEL_DBU = 15.0
DOCUMENT_DATE = {"year": 2026, "month": 12, "day": 31, "hour": 0, "minute": 0, "second": 0}
LAST_HEAD_WEIGHTS = slice(-6, -1)  # the second array's head (4 weights and its bias), before the head scale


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


def _odd_cycles(rng, lo_hz, hi_hz, count):
    lo, hi = (int(f * TONE_SAMPLES / signals.SAMPLE_RATE) for f in (lo_hz, hi_hz))
    return np.exp(rng.uniform(np.log(lo), np.log(hi), count)).astype(int) | 1


class ToneBank:
    """Steady sines with an odd whole number of cycles per segment, played one after another; with
    pairs, held two-tones instead (a low tone and one 1.2 to 3.2 times higher, both whole)."""

    def __init__(self, history, pairs=False):
        rng = np.random.default_rng(TWO_TONE_SEED if pairs else TONE_SEED)
        self.count = TWO_TONE_COUNT if pairs else TONE_COUNT
        if pairs:
            cycles = _odd_cycles(rng, *TWO_TONE_LOWER_HZ, self.count)
            upper = (np.round(cycles * rng.uniform(*TWO_TONE_RATIO, self.count)).astype(int) | 1)
            parts = [(c, u) for c, u in zip(cycles, np.where(upper == cycles, upper + 2, upper))]
            levels = 0.5 * 10 ** (rng.uniform(*TWO_TONE_LEVELS_DB, self.count) / 20)
        else:
            cycles = _odd_cycles(rng, TONE_LOWEST_HZ, TONE_HIGHEST_HZ, self.count)
            parts = [(c,) for c in cycles]
            levels = 10 ** (rng.uniform(*TONE_LEVELS_DB, self.count) / 20)
        self.cycles = cycles
        self.history = history
        self.length = TONE_SETTLE_SAMPLES + history + TONE_SAMPLES
        n = np.arange(self.length)
        fade = np.minimum(1.0, n / 480.0)
        self.signal = np.concatenate([a * fade * sum(np.sin(2 * np.pi * c * n / TONE_SAMPLES + rng.uniform(0, 2 * np.pi))
                                                     for c in cs) for cs, a in zip(parts, levels)])
        bins = np.arange(TONE_SAMPLES // 2 + 1)
        self.harmonic = None if pairs else np.stack([(bins % c == 0) & (bins > 0) for c in cycles])

    def inputs(self, indices):
        starts = [i * self.length + TONE_SETTLE_SAMPLES for i in indices]
        return np.stack([self.signal[s:s + self.history + TONE_SAMPLES] for s in starts])

    def targets(self, y, indices):
        starts = [i * self.length + TONE_SETTLE_SAMPLES + self.history for i in indices]
        return np.stack([y[s:s + TONE_SAMPLES] for s in starts])


def tone_losses(pred, target, harmonic, cycles):
    """Per sine: ESR, non-harmonic power against the sine's power, squared log distortion ratio."""
    esr = segment_esr(pred, target)
    p_pred = torch.abs(torch.fft.rfft(pred)) ** 2
    p_target = torch.abs(torch.fft.rfft(target)) ** 2
    other = ~harmonic
    other[:, 0] = False
    alias = torch.sum(p_pred * other, dim=-1) / torch.sum(p_target, dim=-1)
    fundamental = torch.stack([p_pred[i, c] for i, c in enumerate(cycles)])
    fundamental_target = torch.stack([p_target[i, c] for i, c in enumerate(cycles)])

    def log_distortion(p, f):
        """Log of the harmonic distortion, with a floor so that a clean sine stays finite."""
        upper = torch.clamp(torch.sum(p * harmonic, dim=-1) - f, min=0.0)
        return 0.5 * torch.log((upper + DISTORTION_FLOOR ** 2 * f + 1e-30) / (f + 1e-30))

    distortion = (log_distortion(p_pred, fundamental) - log_distortion(p_target, fundamental_target)) ** 2
    return esr, alias, distortion


def combined(guitar_esr, esr, alias, distortion, alias_weight, two_tone_esr=0.0):
    return (guitar_esr + TONE_ESR_WEIGHT * esr + alias_weight * alias + DISTORTION_WEIGHT * distortion
            + TWO_TONE_WEIGHT * two_tone_esr)


def segment_esr(pred, target):
    return torch.sum((pred - target) ** 2, dim=-1) / torch.sum(target ** 2, dim=-1)


class Validation:
    def __init__(self, x_val, y_val, tones, y_tones, alias_weight, pairs=None, y_pairs=None):
        self.x_val, self.y_val = x_val, y_val
        self.alias_weight = alias_weight
        self.indices = np.arange(TONE_COUNT - VALIDATION_TONES, TONE_COUNT)
        self.tone_x = torch.tensor(tones.inputs(self.indices), dtype=torch.float32)
        self.tone_y = torch.tensor(tones.targets(y_tones, self.indices), dtype=torch.float32)
        self.harmonic = torch.tensor(tones.harmonic[self.indices])
        self.cycles = tones.cycles[self.indices]
        self.pair_x = self.pair_y = None
        if pairs is not None:
            kept = np.arange(TWO_TONE_COUNT - VALIDATION_TWO_TONES, TWO_TONE_COUNT)
            self.pair_x = torch.tensor(pairs.inputs(kept), dtype=torch.float32)
            self.pair_y = torch.tensor(pairs.targets(y_pairs, kept), dtype=torch.float32)

    def __call__(self, net):
        guitar = measure.esr(self.y_val, run_net(net, self.x_val))
        with torch.no_grad():
            parts = [p.mean().item() for p in tone_losses(net(self.tone_x), self.tone_y, self.harmonic, self.cycles)]
            pairs = segment_esr(net(self.pair_x), self.pair_y).mean().item() if self.pair_x is not None else 0.0
        return combined(guitar, *parts, self.alias_weight, pairs), guitar, parts + [pairs]


def train_one(net, data, steps, peak_rate, seed, log):
    x_train, y_train, tones, y_tones, pairs, y_pairs, validate = data
    rng = np.random.default_rng(seed)
    rf = net.receptive_field
    xt = torch.tensor(np.concatenate([np.zeros(rf - 1), x_train]), dtype=torch.float32)
    yt = torch.tensor(y_train, dtype=torch.float32)
    tone_x = torch.tensor(tones.inputs(range(TONE_COUNT)), dtype=torch.float32)
    tone_y = torch.tensor(tones.targets(y_tones, range(TONE_COUNT)), dtype=torch.float32)
    harmonic = torch.tensor(tones.harmonic)
    if pairs is not None:
        pair_x = torch.tensor(pairs.inputs(range(TWO_TONE_COUNT)), dtype=torch.float32)
        pair_y = torch.tensor(pairs.targets(y_pairs, range(TWO_TONE_COUNT)), dtype=torch.float32)
    optimiser = torch.optim.Adam(net.parameters(), lr=peak_rate)
    score, guitar, parts = validate(net)
    best = (score, [p.detach().clone() for p in net.parameters()])
    log(f"    start: validation {score:.4f} (ESR {guitar:.4f}, sines {parts[0]:.4f}, "
        f"non-harmonic {10 * np.log10(parts[1] + 1e-30):.1f} dB, distortion {parts[2]:.3f}, two-tones {parts[3]:.4f})")
    for step in range(steps):
        for group in optimiser.param_groups:
            group["lr"] = learning_rate(step, steps, peak_rate)
        starts = rng.integers(0, len(y_train) - SEGMENT_SAMPLES, BATCH_SEGMENTS)
        xb = torch.stack([xt[s:s + SEGMENT_SAMPLES + rf - 1] for s in starts])
        yb = torch.stack([yt[s:s + SEGMENT_SAMPLES] for s in starts])
        chosen = rng.integers(0, TONE_COUNT - VALIDATION_TONES, BATCH_TONES)
        optimiser.zero_grad()
        energy = torch.sum(yb ** 2, dim=-1)
        guitar_loss = torch.mean(torch.sum((net(xb) - yb) ** 2, dim=-1) /
                                 (energy + QUIET_SEGMENT_FLOOR * torch.mean(energy) + 1e-12))
        esr, alias, distortion = tone_losses(net(tone_x[chosen]), tone_y[chosen], harmonic[chosen],
                                             tones.cycles[chosen])
        two_tones = 0.0
        if pairs is not None:
            picked = rng.integers(0, TWO_TONE_COUNT - VALIDATION_TWO_TONES, BATCH_TWO_TONES)
            two_tones = segment_esr(net(pair_x[picked]), pair_y[picked]).mean()
        loss = combined(guitar_loss, esr.mean(), alias.mean(), distortion.mean(), validate.alias_weight, two_tones)
        loss.backward()
        torch.nn.utils.clip_grad_norm_(net.parameters(), 1.0)
        optimiser.step()
        if (step + 1) % VALIDATE_EVERY_STEPS == 0 or step + 1 == steps:
            score, guitar, parts = validate(net)
            log(f"    step {step + 1}: training {loss.item():.4f}, validation {score:.4f} (ESR {guitar:.4f}, "
                f"sines {parts[0]:.4f}, non-harmonic {10 * np.log10(parts[1] + 1e-30):.1f} dB, "
                f"distortion {parts[2]:.3f}, two-tones {parts[3]:.4f})")
            if score < best[0]:
                best = (score, [p.detach().clone() for p in net.parameters()])
    with torch.no_grad():
        for p, b in zip(net.parameters(), best[1]):
            p.copy_(b)
    return best[0]


def write_levelled_document(path, config, weights, bank, index):
    """Writes the document with its last head scaled so that its heard level (with the weights as
    rounded in the file) is the capture's target; returns its size and that heard level."""
    def heard(w):
        rounded = [float(namformat.format_weight(v)) for v in w]
        y = namformat.wavenet_forward(config, rounded, captures.levelling_phrase())
        return captures.heard_loudness_db(y, bank, index), measure.loudness_db(y)

    weights = np.array(weights, dtype=float)
    weights[LAST_HEAD_WEIGHTS] *= 10 ** ((captures.heard_target_db(bank, index) - heard(weights)[0]) / 20)
    level, loudness = heard(weights)
    metadata = {"gain": captures.setting(index), "loudness": round(loudness, 3), "input_level_dbu": INPUT_LEVEL_DBU,
                "output_level_dbu": OUTPUT_LEVEL_DBU, "date": DOCUMENT_DATE}
    return namformat.write_document(path, config, weights, metadata), level


def relevel(args, log):
    """Sets the level of the documents in args.out again, after a change of the level design."""
    for bank in args.bank or [1, 0]:
        for index in range(9, 0, -1):
            name = captures.file_name(bank, index)
            path = os.path.join(args.out, name)
            doc = namformat.load_document(path)
            size, heard = write_levelled_document(path, doc["config"], doc["weights"], bank, index)
            log(f"{name}: heard level {heard:.2f} dB, {size} bytes")


def record_result(path, name, result):
    """Adds one capture's figures to the results file (a refinement adds its own to the first
    training's); both banks may train at once, so the file is read again and written under a lock."""
    with open(path + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        results = {}
        if os.path.exists(path):
            with open(path) as f:
                results = json.load(f)
        results.setdefault(name, {}).update(result)
        with open(path, "w") as f:
            json.dump(results, f, indent=1, sort_keys=True)


def main():
    parser = argparse.ArgumentParser(description="Trains the capture documents.")
    parser.add_argument("--bank", type=int, choices=(0, 1), action="append")
    parser.add_argument("--start-from", help="folder whose capture 9 documents the banks start from "
                        "(default: a seeded random network)")
    parser.add_argument("--first-steps", type=int, help="steps of capture 9 (default per bank)")
    parser.add_argument("--steps", type=int, help="steps of captures 8 to 1 (default per bank)")
    parser.add_argument("--out", default=MODEL_DIR)
    parser.add_argument("--results", default=RESULTS_PATH)
    parser.add_argument("--level-only", action="store_true", help="only set the documents' levels again")
    parser.add_argument("--refine", action="store_true",
                        help="train the captures further, each from its own document in --start-from "
                        "(default: --out), with the non-harmonic tones weighted ten times more")
    parser.add_argument("--two-tones", action="store_true",
                        help="add held low two-tones (their ESR) to the loss and the validation")
    parser.add_argument("--captures", type=int, nargs="+", default=list(range(9, 0, -1)),
                        help="capture indices, in training order (default 9 to 1)")
    args = parser.parse_args()
    banks = args.bank or [1, 0]

    torch.set_num_threads(TORCH_THREADS)
    torch.use_deterministic_algorithms(True)
    os.makedirs(args.out, exist_ok=True)
    os.makedirs(os.path.dirname(args.results), exist_ok=True)

    def log(text):
        print(text, flush=True)

    if args.level_only:
        relevel(args, log)
        return
    x_train = signals.training_signal(TRAINING_SECONDS)
    x_val = signals.validation_signal(VALIDATION_SECONDS)
    config = wavenet_torch.capture_config()
    start_from = args.start_from or (args.out if args.refine else None)
    alias_weight = REFINE_ALIAS_WEIGHT if args.refine else ALIAS_WEIGHT
    for bank in banks:
        torch.manual_seed(BASE_SEED + bank)
        net = wavenet_torch.CaptureNet(config)
        tones = ToneBank(net.receptive_field - 1)
        pairs = ToneBank(net.receptive_field - 1, pairs=True) if args.two_tones else None
        for index in args.captures:
            name = captures.file_name(bank, index)
            if start_from and (args.refine or index == args.captures[0]):
                net.import_weights(namformat.load_document(os.path.join(start_from, name))["weights"])
            started = time.time()
            gain = captures.output_gain(bank, index)
            y_train = captures.reference_output(x_train, bank, index, gain)
            y_val = captures.reference_output(x_val, bank, index, gain)
            y_tones = captures.reference_output(tones.signal, bank, index, gain)
            y_pairs = captures.reference_output(pairs.signal, bank, index, gain) if pairs else None
            first = index == args.captures[0]
            if args.refine:
                steps, peak_rate = args.steps or REFINE_STEPS, REFINE_LEARNING_RATE
            else:
                steps = (args.first_steps or FIRST_CAPTURE_STEPS[bank]) if first else (
                    args.steps or FOLLOWING_CAPTURE_STEPS[bank])
                peak_rate = PEAK_LEARNING_RATE["first" if first and not start_from else "following"]
            log(f"{name}: setting {captures.setting(index):.3f}, latency {captures.latency_samples(bank, index)}, "
                f"output gain {20 * np.log10(gain):.2f} dB, {steps} steps")
            data = (x_train, y_train, tones, y_tones, pairs, y_pairs,
                    Validation(x_val, y_val, tones, y_tones, alias_weight, pairs, y_pairs))
            seed = BASE_SEED * 100 + bank * 10 + index + (1000 if args.refine else 0)
            score = train_one(net, data, steps, peak_rate, seed, log)
            path = os.path.join(args.out, name)
            size, heard = write_levelled_document(path, config, net.export_weights(), bank, index)
            seconds = time.time() - started
            result = {"validation_score": score, "esr": measure.esr(y_val, namformat.render_document(path, x_val)),
                      "heard_level_db": heard, "bytes": size}
            if args.refine:
                result.update({"refine_steps": steps, "refine_seconds": round(seconds, 1)})
            else:
                result.update({"bank": bank, "index": index, "gain": captures.setting(index),
                               "latency_samples": captures.latency_samples(bank, index),
                               "training_seconds": round(seconds, 1), "steps": steps})
            log(f"{name}: validation ESR {result['esr']:.4f}, heard level {heard:.2f} dB, {size} bytes, {seconds:.0f} s")
            record_result(args.results, name, result)


if __name__ == "__main__":
    main()
