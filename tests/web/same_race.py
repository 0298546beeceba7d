#!/usr/bin/env python3
"""The same headless races in the native build and in the browser build (run under node), compared.

Each race must end the same way in both: the same winner and the same result window, and each
car's finishing time within 1%. Whether the two summaries are bit-identical is reported, and
where they are not, the first frame at which the cars' poses part (from both runners' --trace).

    same_race.py NATIVE_SIM WEB_SIM_JS CONTENT_DIR
"""
import json
import os
import subprocess
import sys
import tempfile

NATIVE, WEB, CONTENT = sys.argv[1:4]
# (name, arguments): a level with a stroke and a redraw, a second level, a ready-made car.
RACES = [
    ("level 0, stroke 3, redraw 5", ["--level", "0", "--seed", "7", "--stroke", "strokes/3.json",
                                     "--redraw", "6:strokes/5.json"]),
    ("level 1, stroke 8", ["--level", "1", "--seed", "3", "--stroke", "strokes/8.json"]),
    ("level 2, preset 4", ["--level", "2", "--seed", "11", "--preset", "4"]),
]
TOLERANCE = 0.01


def run(command, args, trace):
    args = [a if not a.startswith(("strokes/", "6:strokes/")) else
            (a.replace("strokes/", os.path.join(CONTENT, "strokes") + "/")) for a in args]
    out = subprocess.run(command + args + ["--trace", trace], capture_output=True, text=True, timeout=600)
    if out.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({out.returncode}): {out.stderr.strip()}")
    return json.loads(out.stdout)


def first_parting(a, b):
    """The first trace line where the two runs differ: (frame, what), or None."""
    with open(a) as fa, open(b) as fb:
        for la, lb in zip(fa, fb):
            if la != lb:
                va, vb = la.split(), lb.split()
                names = ["frame"] + [f"{car} {q}" for car in ("player", "opponent") for q in ("x", "y", "angle")]
                for name, x, y in zip(names, va, vb):
                    if x != y:
                        def show(v):
                            return v if v == "-" else f"{float.fromhex(v):.9g}"
                        return va[0], f"{name} {show(x)} vs {show(y)}"
                return va[0], "line"
    return None


failures = 0
with tempfile.TemporaryDirectory() as tmp:
    for name, args in RACES:
        tn, tw = os.path.join(tmp, "native.trace"), os.path.join(tmp, "web.trace")
        try:
            n = run([NATIVE], args, tn)
            w = run(["node", "--no-experimental-fetch", WEB], args, tw)
        except (RuntimeError, json.JSONDecodeError, subprocess.TimeoutExpired) as e:
            print(f"same race: {name}: {e}")
            failures += 1
            continue
        problems = []
        for key in ("finished", "winner", "window"):
            if n.get(key) != w.get(key):
                problems.append(f"{key} {n.get(key)} vs {w.get(key)}")
        times = []
        for key in ("player_time", "opponent_time"):
            a, b = n.get(key), w.get(key)
            if (a is None) != (b is None):
                problems.append(f"{key} {a} vs {b}")
            elif a is not None:
                rel = abs(a - b) / max(abs(a), 1e-9)
                times.append(f"{key} {a} vs {b} ({100 * rel:.2f}%)")
                if rel > TOLERANCE:
                    problems.append(f"{key} {a} vs {b} differ by {100 * rel:.2f}%")
        n.pop("wall_seconds", None)
        w.pop("wall_seconds", None)
        identical = n == w
        parting = None if identical else first_parting(tn, tw)
        verdict = "bit-identical" if identical else (
            f"not identical, first parting at frame {parting[0]}: {parting[1]}" if parting else
            "not identical (the poses agree frame by frame; the summaries differ)")
        print(f"same race: {name}: winner {n.get('winner')}, window {n.get('window')}; "
              f"{'; '.join(times)}; {verdict}")
        if problems:
            print(f"same race: {name}: FAILED: {'; '.join(problems)}")
            failures += 1
sys.exit(1 if failures else 0)
