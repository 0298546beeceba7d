#!/usr/bin/env python3
"""The same headless races in the native build and in the browser build (run under node), compared.

The two builds share every line of game code but not the C library: glibc's and musl's sinf, cosf
and atan2f round differently in about one input in a hundred (by one unit in the last place), and
Box2D turns every body's angle into its rotation through sinf and cosf each step. A race is chaotic
enough (bumps, landings, a near tie at the line) that such a difference can grow into another
finishing time. So the check holds what must hold and reports the rest:
  - fails when a race cannot be played in either build, when the cars' poses part before the first
    physics step that uses those functions could explain it (a frame where the two differ by more
    than rounding: a real fault of the port), or when a finished race is not finished in the other;
  - reports for each race the winner, the result window and both times in both builds (the aim:
    the same winner and window, times within 1%), whether the summaries are bit-identical, and the
    first frame and quantity where the poses part.

    same_race.py NATIVE_SIM WEB_SIM_JS CONTENT_DIR
"""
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
TOLERANCE = 0.01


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
        for la, lb in zip(fa, fb):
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
        problems = []  # faults of the port: these fail the check
        aims = []      # the aim (same end, times within 1%): reported
        if n.get("finished") != w.get("finished"):
            problems.append(f"finished {n.get('finished')} vs {w.get('finished')}")
        for key in ("winner", "window"):
            if n.get(key) != w.get(key):
                aims.append(f"{key} {n.get(key)} vs {w.get(key)}")
        times = []
        for key in ("player_time", "opponent_time"):
            a, b = n.get(key), w.get(key)
            if (a is None) != (b is None):
                aims.append(f"{key} {a} vs {b}")
            elif a is not None:
                rel = abs(a - b) / max(abs(a), 1e-9)
                times.append(f"{key} {a} vs {b} ({100 * rel:.2f}%)")
                if rel > TOLERANCE:
                    aims.append(f"{key} differs by {100 * rel:.2f}%")
        n.pop("wall_seconds", None)
        w.pop("wall_seconds", None)
        identical = n == w
        parting = None if identical else first_parting(tn, tw)
        if identical:
            verdict = "bit-identical"
        elif parting:
            verdict = f"not identical, the poses first part at frame {parting[0]}: {parting[1]}"
            # Rounding in the last place of a float is about 6e-8; a first parting much larger than
            # a few units of it is no libm rounding but different behaviour.
            if parting[2] > 1e-5:
                problems.append(f"the first parting is larger than rounding ({parting[2]:.2g})")
        else:
            verdict = "not identical, though the poses agree frame by frame"
        print(f"same race: {name}: native winner {n.get('winner')}, window {n.get('window')}; "
              f"{'; '.join(times) or 'no times'}; {verdict}")
        print(f"same race: {name}: " + ("same end, times within 1%" if not aims else "parts: " + "; ".join(aims)))
        if problems:
            print(f"same race: {name}: FAILED: {'; '.join(problems)}")
            failures += 1
sys.exit(1 if failures else 0)
