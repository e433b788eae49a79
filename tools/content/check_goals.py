#!/usr/bin/python3
"""Measures every capture document and cabinet against the content's goals, through the engine's
command-line renderer, on signals that neither training nor checkpoint selection uses:

    /usr/bin/python3 check_goals.py /path/to/nam_render [--models DIR] [--cabinets DIR] [--json OUT]

Signals (signals.py's check seed and fixed tones): a guitar phrase at an even touch, scaled to
-25 dBFS RMS, -6 dBFS peak and -1 dBFS peak; a held 82.41 + 196 Hz two-tone at -6 dBFS peak;
110 Hz and 1 kHz sines at -30, -20 and -10 dBFS peak; a 1319 Hz sine at -20 dBFS peak.

Goals (a capture is compared with the reference amplifier at its setting, delayed by its latency
and scaled by the one least-squares gain that matches it on the -25 dBFS RMS phrase):
- ESR at most 0.03 on the phrase at -25 dBFS RMS, at most 0.05 at -6 and -1 dBFS peak and on the
  two-tone;
- harmonic distortion of the 110 Hz and 1 kHz sines within 30 % of the reference amplifier's;
- the strongest tone that is not a harmonic of the 1319 Hz sine at least 55 dB below the
  strongest harmonic;
- within each bank, distortion rising with the position for every sine and level;
- the heard level (the phrase at -25 dBFS RMS through the capture, the cabinet and the processor's
  compensation, compensation.py) with CAB1 rising by 0.1 to 0.6 dB per position, and from the
  top of bank 0 to the bottom of bank 1 by captures.BANK_CHANGE_DB within 0.3 dB;
- "irenable" off within 3 dB of on (each built-in cabinet) at every position;
- CAB2's low -3 dB point (below the mean power from 200 Hz to 4 kHz) at most 120 Hz on both
  microphones, its bass (60 to 160 Hz against the same mean) below CAB1's.

Prints the figures per capture and per goal; exits non-zero when any goal fails.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal as sps

import captures
import measure
import refamp
import signals
import wavio

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 48000
GAP_SECONDS = 0.5
PHRASE_SECONDS = 40.0
THD_TONES_HZ = (110.0, 1000.0)
THD_LEVELS_DB = (-30.0, -20.0, -10.0)
ALIAS_TONE_HZ = 1319.0
ALIAS_LEVEL_DB = -20.0
TWO_TONE_HZ = (82.41, 196.0)

LIMITS = {"esr_quiet": 0.03, "esr_loud": 0.05, "thd_relative": 0.30, "alias_db": 55.0,
          "step_min_db": 0.1, "step_max_db": 0.6, "bank_change_db": 0.3, "irenable_db": 3.0,
          "cab2_low_hz": 120.0}


def sine(freq, level_db, seconds, phase=0.0):
    t = np.arange(int(seconds * RATE)) / RATE
    env = np.minimum(1.0, t / 0.02)
    return 10 ** (level_db / 20) * np.sin(2 * np.pi * freq * t + phase) * env


def check_signals():
    """The named check signals, each as played (the float32 values the engine reads)."""
    p = signals.phrase(signals.CHECK_SEED, PHRASE_SECONDS)
    parts = {
        "phrase -25 dBFS RMS": p * 10 ** (-25 / 20) / np.sqrt(np.mean(p ** 2)),
        "phrase -6 dBFS peak": p * 10 ** (-6 / 20),
        "phrase -1 dBFS peak": p * 10 ** (-1 / 20),
    }
    t = np.arange(int(2.0 * RATE)) / RATE
    two = np.sin(2 * np.pi * TWO_TONE_HZ[0] * t) + np.sin(2 * np.pi * TWO_TONE_HZ[1] * t + 0.7)
    parts["two-tone -6 dBFS"] = two * np.minimum(1.0, t / 0.02) * 10 ** (-6 / 20) / np.max(np.abs(two))
    for f in THD_TONES_HZ:
        for db in THD_LEVELS_DB:
            parts[f"sine {f:.0f} Hz {db:.0f} dBFS"] = sine(f, db, 1.0)
    parts["sine 1319 Hz -20 dBFS"] = sine(ALIAS_TONE_HZ, ALIAS_LEVEL_DB, 1.5)
    return {k: v.astype(np.float32).astype(np.float64) for k, v in parts.items()}


def concatenate(parts):
    gap = np.zeros(int(GAP_SECONDS * RATE))
    spans, pieces, pos = {}, [gap], len(gap)
    for name, x in parts.items():
        spans[name] = (pos, pos + len(x))
        pieces += [x, gap]
        pos += len(x) + len(gap)
    return np.concatenate(pieces), spans


def harmonic_amplitudes(y, freq, seconds=0.5):
    """Least-squares amplitudes of the harmonics below 23 kHz over the last `seconds`."""
    seg = y[-int(seconds * RATE):]
    t = np.arange(len(seg)) / RATE
    count = int(23000.0 // freq)
    cols = [np.ones(len(seg))]
    for h in range(1, count + 1):
        cols += [np.cos(2 * np.pi * h * freq * t), np.sin(2 * np.pi * h * freq * t)]
    coef, *_ = np.linalg.lstsq(np.stack(cols, axis=1), seg, rcond=None)
    return np.hypot(coef[1::2], coef[2::2])


def thd_percent(y, freq):
    a = harmonic_amplitudes(y, freq)
    return 100.0 * np.sqrt(np.sum(a[1:] ** 2)) / a[0]


def non_harmonic_margin_db(y, freq, seconds=1.0):
    """Strongest harmonic over the strongest other tone above 20 Hz, Blackman-Harris spectrum."""
    seg = y[-int(seconds * RATE):]
    spectrum = np.abs(np.fft.rfft(seg * sps.windows.blackmanharris(len(seg))))
    f = np.fft.rfftfreq(len(seg), 1.0 / RATE)
    near_harmonic = np.zeros(len(f), bool)
    for h in range(1, int((RATE / 2) // freq) + 1):
        near_harmonic |= np.abs(f - h * freq) <= 8.0
    other = (f > 20.0) & ~near_harmonic
    return float(20 * np.log10(np.max(spectrum[near_harmonic]) / (np.max(spectrum[other]) + 1e-30)))


def cabinet_figures(ir):
    """Per microphone: the low -3 dB point and the bass level, both against the 200 Hz - 4 kHz mean."""
    n = 1 << 16
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    grid = np.geomspace(30.0, 8000.0, 400)
    out = []
    for ch in range(ir.shape[1]):
        db = np.interp(grid, f, 20 * np.log10(np.abs(np.fft.rfft(ir[:, ch], n)) + 1e-12))
        mid = (grid >= 200.0) & (grid <= 4000.0)
        ref = 10 * np.log10(np.mean(10 ** (db[mid] / 10)))
        below = np.where((grid < 200.0) & (db < ref - 3.0))[0]
        bass = (grid >= 60.0) & (grid <= 160.0)
        out.append({"low_3db_hz": float(grid[below[-1]]) if len(below) else 0.0,
                    "bass_db": float(10 * np.log10(np.mean(10 ** (db[bass] / 10))) - ref)})
    return out


def render(nam_render, model, x, tmp):
    src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.wav")
    if not os.path.exists(src):
        wavio.write_wav_float(src, x, RATE)
    run = subprocess.run([nam_render, model, src, dst], capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"nam_render failed on {model}: {run.stderr.strip()}")
    y, rate = wavio.read_wav(dst)
    if rate != RATE or len(y) != len(x):
        raise RuntimeError(f"nam_render gave {len(y)} frames at {rate} Hz for {model}")
    return y[:, 0]


def measure_capture(y, ref, spans):
    cut = {name: (y[a:b], ref[a:b]) for name, (a, b) in spans.items()}
    quiet_y, quiet_r = cut["phrase -25 dBFS RMS"]
    gain = float(np.dot(quiet_y, quiet_r) / np.dot(quiet_r, quiet_r))
    r = {"esr": {}, "thd": {}, "thd_reference": {}}
    for name in ("phrase -25 dBFS RMS", "phrase -6 dBFS peak", "phrase -1 dBFS peak", "two-tone -6 dBFS"):
        r["esr"][name] = measure.esr(gain * cut[name][1], cut[name][0])
    for f in THD_TONES_HZ:
        for db in THD_LEVELS_DB:
            key = f"sine {f:.0f} Hz {db:.0f} dBFS"
            r["thd"][key] = thd_percent(cut[key][0], f)
            r["thd_reference"][key] = thd_percent(cut[key][1], f)
    r["alias_db"] = non_harmonic_margin_db(cut["sine 1319 Hz -20 dBFS"][0], ALIAS_TONE_HZ)
    r["alias_reference_db"] = non_harmonic_margin_db(cut["sine 1319 Hz -20 dBFS"][1], ALIAS_TONE_HZ)
    r["quiet_output"] = quiet_y
    return r


def evaluate(results, cabinets, cab_figures):
    """Adds the heard levels and returns the goal rows: (goal, limit, worst figure, passed)."""
    for (bank, index), r in results.items():
        y = r.pop("quiet_output")
        r["heard_db"] = {k: captures.heard_loudness_db(y, bank, index, cabinets[k], k) for k in range(4)}
    rows = []

    def row(goal, limit, figure, passed):
        rows.append({"goal": goal, "limit": limit, "figure": figure, "passed": bool(passed)})

    esr_names = [("phrase -25 dBFS RMS", LIMITS["esr_quiet"]), ("phrase -6 dBFS peak", LIMITS["esr_loud"]),
                 ("phrase -1 dBFS peak", LIMITS["esr_loud"]), ("two-tone -6 dBFS", LIMITS["esr_loud"])]
    for name, limit in esr_names:
        worst = max(results.items(), key=lambda kv: kv[1]["esr"][name])
        failed = sum(r["esr"][name] > limit for r in results.values())
        row(f"ESR, {name}", f"<= {limit}", f"worst {worst[1]['esr'][name]:.4f} "
            f"({captures.file_name(*worst[0])}), {failed} of 18 above", failed == 0)
    worst_rel, worst_at, failed = 0.0, "", 0
    for key, r in results.items():
        for cond, thd in r["thd"].items():
            rel = abs(thd - r["thd_reference"][cond]) / r["thd_reference"][cond]
            failed += rel > LIMITS["thd_relative"]
            if rel > worst_rel:
                worst_rel, worst_at = rel, f"{captures.file_name(*key)}, {cond}"
    row("distortion within 30 % of the reference (110 Hz, 1 kHz; -30, -20, -10 dBFS)", "<= 30 %",
        f"worst {100 * worst_rel:.0f} % ({worst_at}), {failed} of 108 outside", failed == 0)
    worst = min(results.items(), key=lambda kv: kv[1]["alias_db"])
    failed = sum(r["alias_db"] < LIMITS["alias_db"] for r in results.values())
    row("non-harmonic tones below the harmonics, 1319 Hz at -20 dBFS", f">= {LIMITS['alias_db']:.0f} dB",
        f"worst {worst[1]['alias_db']:.1f} dB ({captures.file_name(*worst[0])}), {failed} of 18 below",
        failed == 0)
    for bank in (0, 1):
        falls, smallest = 0, np.inf
        for cond in results[(bank, 1)]["thd"]:
            curve = [results[(bank, i)]["thd"][cond] for i in range(1, 10)]
            ratios = [b / a for a, b in zip(curve, curve[1:])]
            falls += sum(q <= 1.0 for q in ratios)
            smallest = min(smallest, min(ratios))
        row(f"bank {bank}: distortion rising with the position (6 tones and levels, 8 steps)", "every step up",
            f"smallest step x{smallest:.3f}, {falls} of 48 steps not rising", falls == 0)
    for bank in (0, 1):
        steps = [results[(bank, i + 1)]["heard_db"][1] - results[(bank, i)]["heard_db"][1] for i in range(1, 9)]
        row(f"bank {bank}: heard level steps with CAB1",
            f"{LIMITS['step_min_db']} to {LIMITS['step_max_db']} dB",
            f"{min(steps):+.2f} to {max(steps):+.2f} dB",
            min(steps) >= LIMITS["step_min_db"] and max(steps) <= LIMITS["step_max_db"])
    change = results[(1, 1)]["heard_db"][1] - results[(0, 9)]["heard_db"][1]
    row("bank 0 top to bank 1 bottom with CAB1", f"{captures.BANK_CHANGE_DB:+.2f} +- {LIMITS['bank_change_db']} dB",
        f"{change:+.2f} dB", abs(change - captures.BANK_CHANGE_DB) <= LIMITS["bank_change_db"])
    diffs = [r["heard_db"][0] - r["heard_db"][k] for r in results.values() for k in (1, 2, 3)]
    row("\"irenable\" off against on (CAB1 to CAB3, every position)", f"within {LIMITS['irenable_db']:.0f} dB",
        f"{min(diffs):+.2f} to {max(diffs):+.2f} dB", max(abs(d) for d in diffs) <= LIMITS["irenable_db"])
    low = max(m["low_3db_hz"] for m in cab_figures["CAB2.wav"])
    row("CAB2 low -3 dB point", f"<= {LIMITS['cab2_low_hz']:.0f} Hz", f"{low:.0f} Hz", low <= LIMITS["cab2_low_hz"])
    cab1_bass = max(m["bass_db"] for m in cab_figures["CAB1.wav"])
    cab2_bass = max(m["bass_db"] for m in cab_figures["CAB2.wav"])
    row("CAB2 bass (60-160 Hz) below CAB1's", "CAB2 < CAB1", f"CAB2 {cab2_bass:+.1f} dB, CAB1 {cab1_bass:+.1f} dB",
        cab2_bass < cab1_bass)
    return rows


def print_report(results, rows, cab_figures):
    print("| capture | ESR -25 RMS | ESR -6 pk | ESR -1 pk | ESR two-tone | THD 110 Hz -30/-20/-10 (ref) % | "
          "THD 1 kHz -30/-20/-10 (ref) % | non-harmonic dB (ref) | heard CAB1 dB | off - on dB |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for (bank, index), r in sorted(results.items()):
        e = r["esr"]
        thd = []
        for f in THD_TONES_HZ:
            keys = [f"sine {f:.0f} Hz {db:.0f} dBFS" for db in THD_LEVELS_DB]
            thd.append("/".join(f"{r['thd'][k]:.1f}" for k in keys) + " (" +
                       "/".join(f"{r['thd_reference'][k]:.1f}" for k in keys) + ")")
        off_on = [r["heard_db"][0] - r["heard_db"][k] for k in (1, 2, 3)]
        print(f"| {captures.file_name(bank, index)} | {e['phrase -25 dBFS RMS']:.4f} | {e['phrase -6 dBFS peak']:.4f} | "
              f"{e['phrase -1 dBFS peak']:.4f} | {e['two-tone -6 dBFS']:.4f} | {thd[0]} | {thd[1]} | "
              f"{r['alias_db']:.1f} ({r['alias_reference_db']:.1f}) | {r['heard_db'][1]:.2f} | "
              f"{min(off_on):+.1f} to {max(off_on):+.1f} |")
    print()
    for name, mics in cab_figures.items():
        print(f"{name}: low -3 dB point {mics[0]['low_3db_hz']:.0f} / {mics[1]['low_3db_hz']:.0f} Hz, "
              f"bass {mics[0]['bass_db']:+.1f} / {mics[1]['bass_db']:+.1f} dB (left / right microphone)")
    print()
    print("| goal | limit | measured | |")
    print("|---|---|---|---|")
    for g in rows:
        print(f"| {g['goal']} | {g['limit']} | {g['figure']} | {'pass' if g['passed'] else 'FAIL'} |")
    failed = sum(not g["passed"] for g in rows)
    print(f"{len(rows) - failed} of {len(rows)} goals met")


def print_comparison(before, now):
    print()
    print("| goal | limit | before | now |")
    print("|---|---|---|---|")
    earlier = {g["goal"]: g for g in before}
    for g in now:
        b = earlier.get(g["goal"])
        then = f"{b['figure']} ({'pass' if b['passed'] else 'FAIL'})" if b else "-"
        print(f"| {g['goal']} | {g['limit']} | {then} | {g['figure']} ({'pass' if g['passed'] else 'FAIL'}) |")


def main():
    parser = argparse.ArgumentParser(description="Measures the captures and cabinets against their goals.")
    parser.add_argument("nam_render")
    parser.add_argument("--models", default=os.path.join(HERE, "..", "..", "resources", "models"))
    parser.add_argument("--cabinets", default=os.path.join(HERE, "..", "..", "resources", "cabinets"))
    parser.add_argument("--json", help="also write the figures to this file")
    parser.add_argument("--compare", help="a figures file of an earlier run: also print the goals before and now")
    args = parser.parse_args()

    parts = check_signals()
    x, spans = concatenate(parts)
    cabinets = [None] + [wavio.read_wav(os.path.join(args.cabinets, f"CAB{k}.wav"))[0] for k in (1, 2, 3)]
    cab_figures = {f"CAB{k}.wav": cabinet_figures(cabinets[k]) for k in (1, 2, 3)}
    results = {}
    with tempfile.TemporaryDirectory() as tmp:
        for bank, index in captures.all_captures():
            y = render(args.nam_render, os.path.join(args.models, captures.file_name(bank, index)), x, tmp)
            ref = measure.delay(refamp.process(x, bank, captures.setting(index)),
                                captures.latency_samples(bank, index))
            results[(bank, index)] = measure_capture(y, ref, spans)
    rows = evaluate(results, cabinets, cab_figures)
    print_report(results, rows, cab_figures)
    if args.compare:
        with open(args.compare) as f:
            print_comparison(json.load(f)["goals"], rows)
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"captures": {captures.file_name(*k): v for k, v in results.items()},
                       "cabinets": cab_figures, "goals": rows}, f, indent=1)
    sys.exit(0 if all(g["passed"] for g in rows) else 1)


if __name__ == "__main__":
    main()
