#!/usr/bin/env python3
"""The same headless races in the native build and in the browser build (run under node), compared.

Both builds share every line of game code, and Box2D and the race code take their sine, cosine
and arc tangent from engine/core/trig.h rather than from the C library (glibc's and the browser's
round them differently in the last bit, and a race grows that into another finishing time). So the
two must give the same race bit for bit: the check fails when a race cannot be played in either
build, or when the summaries (all but the wall-clock time) or the cars' poses frame by frame
(--trace, hex floats) differ anywhere; it then names the first frame and quantity where they part.
It also reports each race's winner, result window and times in both builds.

    same_race.py NATIVE_SIM WEB_SIM_JS CONTENT_DIR
"""
import itertools
import json
import os
import subprocess
import sys
import tempfile

NATIVE, WEB, CONTENT = sys.argv[1:4]
# (name, arguments): a stroke with a redraw, a second level, a race the opponent wins.
RACES = [
    ("level 0, stroke 3, redraw 5", ["--level", "0", "--seed", "7", "--stroke", "strokes/3.json",
                                     "--redraw", "6:strokes/5.json"]),
    ("level 1, stroke 8", ["--level", "1", "--seed", "3", "--stroke", "strokes/8.json"]),
    ("level 0, stroke 5", ["--level", "0", "--seed", "5", "--stroke", "strokes/5.json"]),
]


def run(command, args, trace):
    args = [a if not a.startswith(("strokes/", "6:strokes/")) else
            (a.replace("strokes/", os.path.join(CONTENT, "strokes") + "/")) for a in args]
    out = subprocess.run(command + args + ["--trace", trace], capture_output=True, text=True, timeout=600)
    if out.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({out.returncode}): {out.stderr.strip()}")
    return json.loads(out.stdout)


def first_parting(a, b):
    """The first trace line where the two runs differ: (frame, what, relative size), or None."""
    with open(a) as fa, open(b) as fb:
        for la, lb in itertools.zip_longest(fa, fb):
            if la is None or lb is None:
                return (lb or la).split()[0], f"the {'native' if la is None else 'web'} trace ends first", float("inf")
            if la != lb:
                va, vb = la.split(), lb.split()
                names = ["frame"] + [f"{car} {q}" for car in ("player", "opponent") for q in ("x", "y", "angle")]
                for name, x, y in zip(names, va, vb):
                    if x != y:
                        def show(v):
                            return v if v == "-" else f"{float.fromhex(v):.9g}"
                        if "-" in (x, y) or name == "frame":
                            return va[0], f"{name} {show(x)} vs {show(y)}", float("inf")
                        fx, fy = float.fromhex(x), float.fromhex(y)
                        size = abs(fx - fy) / max(abs(fx), abs(fy), 1e-3)
                        return va[0], f"{name} {show(x)} vs {show(y)}", size
                return va[0], "line", float("inf")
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
            if a is not None and b is not None:
                rel = abs(a - b) / max(abs(a), 1e-9)
                times.append(f"{key} {a} vs {b} ({100 * rel:.2f}%)")
            else:
                times.append(f"{key} {a} vs {b}")
        n.pop("wall_seconds", None)
        w.pop("wall_seconds", None)
        parting = first_parting(tn, tw)
        if n == w and parting is None:
            verdict = "bit-identical"
        else:
            verdict = "NOT identical"
            if n != w:
                keys = sorted(k for k in set(n) | set(w) if n.get(k) != w.get(k))
                problems.append("summaries differ in " + ", ".join(keys))
            if parting:
                problems.append(f"the poses first part at frame {parting[0]}: {parting[1]}")
        print(f"same race: {name}: native winner {n.get('winner')}, window {n.get('window')}; "
              f"{'; '.join(times) or 'no times'}; {verdict}")
        if problems:
            print(f"same race: {name}: FAILED: {'; '.join(problems)}")
            failures += 1
sys.exit(1 if failures else 0)
