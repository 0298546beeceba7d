#!/usr/bin/env python3
"""Writes the shipped stored strokes: content/strokes/1.json ... 11.json (the opponent's cars),
1p.json ... 8p.json (the ready-made car presets) and presets.json (what the menu says about each
preset).

Each shape is a few control points in drawing-box units (x in [-60, 60], y in [-47, 47]; the
opponent's strokes keep to [-50, 50] like its development capture). The tool runs a smooth curve
through them and samples it the way the capture does -- a point each time the finger is a little
more than 3 units from the last one -- with a slow hand wobble across the line and, where a shape
asks for it, a quick flick that leaves a long gap. Coordinates are kept to multiples of 1/8 so that
they survive a trip through single-precision floats and back to the same text.

The wheels sit on the first and the last point, so every shape keeps its ends lowest and between
30 and 120 units apart (a car 3 to 12 world units long).

Run it again after editing a shape:  python3 tools/make_strokes.py [--check]
--check writes nothing and fails when a file on disk differs from what the tool would write.
"""
import argparse
import json
import math
import os
import random
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "strokes")

CAPTURE_SPACING = 3.0  # a point is recorded once the finger is more than this far from the last
NODE_SPACING = 7.0     # box units (0.7 world units): longer segments get intermediate collider nodes
QUANTUM = 1.0 / 8.0

# Rating bands of the size score, as the race's praise text names them.
BANDS = [(120, "small"), (130, "nice"), (140, "big"), (160, "huge"), (math.inf, "fantastic")]


def arc(cx, cy, r, a0, a1, steps=12):
    """Control points along a circle from angle a0 to a1 (degrees)."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


# name, control points, options. `reverse` draws it from the right; `flick` is the fraction along
# the stroke where the finger sped up and skipped a few samples (a long gap).
OPPONENT = [
    ("Bridge", [(-40, -30), (-30, -19), (-12, -14), (10, -14), (28, -19), (40, -30)], {}),
    # Long and flat on top, but its belly rides high enough over a crest between the wheels.
    ("Plank", [(-48, -34), (-40, -23), (-20, -19), (20, -19), (40, -23), (48, -34)], {"reverse": True}),
    ("Dome", arc(0, -36, 35, 180, 0), {}),
    # The inner teeth stop short of the wheels' line: a belly that low hangs the car on a crest.
    ("Saw", [(-45, -34), (-30, -10), (-15, -24), (0, -8), (15, -24), (30, -10), (45, -34)], {"smooth": False}),
    # Its tall back stays low enough not to pull the car over backwards on a climb.
    ("Wedge", [(-40, -34), (-41, -22), (-34, -10), (-22, -14), (0, -21), (24, -28), (42, -34)], {}),
    ("Loop", [(-48, -36), (-30, -30), (-8, -22)] + arc(0, 2, 20, -110, 250, 18)[1:] +
     [(12, -22), (30, -30), (48, -36)], {}),
    ("Pebble", [(-21, -30), (-14, -23), (-3, -20), (9, -22), (21, -30)], {}),
    ("Barrow", [(44, -32), (50, -4), (24, -14), (2, -22), (-18, -21), (-30, -2), (-36, -14),
                (-38, -32)], {}),
    ("Camel", [(-45, -32), (-36, -16), (-24, -8), (-12, -18), (0, -23), (12, -16), (24, -4),
               (36, -14), (45, -32)], {"reverse": True, "flick": 0.55}),
    ("Big top", arc(0, -38, 46, 180, 0, 16), {"flick": 0.3}),
    # Small, but long and low enough not to tip over on a hill.
    ("Doorstop", [(30, -31), (28, -23), (16, -24), (0, -27), (-18, -31)], {"reverse": True}),
]

PRESETS = [
    ("Bridge", [(-45, -32), (-34, -19), (-14, -13), (14, -13), (34, -19), (45, -32)], {}),
    # Long and low, but with its belly clear of a crest's top between the wheels.
    ("Racer", [(-52, -36), (-38, -29), (-12, -22), (16, -21), (38, -28), (52, -36)], {}),
    ("Dome", arc(0, -38, 37, 180, 0), {"reverse": True}),
    # As the opponent's saw: the inner teeth stop well short of the wheels' line, or the car
    # hangs on the first crest.
    ("Zig-zag", [(-48, -34), (-32, -12), (-16, -24), (0, -10), (16, -24), (32, -12), (48, -34)], {"smooth": False}),
    ("Wedge", [(-36, -34), (-37, -18), (-28, -12), (-6, -22), (16, -30), (36, -35)], {}),
    ("Loop", [(-54, -40), (-34, -33), (-10, -25)] + arc(0, 0, 22, -110, 250, 18)[1:] +
     [(12, -25), (34, -33), (54, -40)], {}),
    # The tub between the handles hangs no lower than a step's edge between the wheels.
    ("Wheelbarrow", [(-46, -32), (-54, -2), (-26, -10), (-2, -17), (20, -16), (34, -2), (40, -14),
                     (42, -32)], {}),
    ("Bug", [(-20, -30), (-15, -21), (-4, -17), (8, -19), (20, -30)], {"reverse": True}),
]


def catmull_rom(points, samples_per_span=24):
    """A dense polyline through the control points (uniform Catmull-Rom, ends repeated)."""
    pts = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(samples_per_span):
            t = s / samples_per_span
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                                    (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(2)))
    out.append(points[-1])
    return out


def straight(points, samples_per_span=24):
    out = []
    for a, b in zip(points, points[1:]):
        for s in range(samples_per_span):
            t = s / samples_per_span
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    out.append(points[-1])
    return out


def with_wobble(path, rng, amplitude=0.8):
    """Moves the dense path sideways by a slow sum of sines, fading to nothing at both ends so the
    wheels stay where the shape puts them."""
    length = [0.0]
    for a, b in zip(path, path[1:]):
        length.append(length[-1] + math.dist(a, b))
    total = length[-1]
    waves = [(rng.uniform(0.02, 0.05), rng.uniform(0, 2 * math.pi), amplitude),
             (rng.uniform(0.08, 0.14), rng.uniform(0, 2 * math.pi), amplitude * 0.4)]
    out = []
    for i, p in enumerate(path):
        a = path[max(i - 1, 0)]
        b = path[min(i + 1, len(path) - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        norm = math.hypot(dx, dy) or 1.0
        s = length[i]
        fade = min(1.0, s / 10.0, (total - s) / 10.0)
        off = fade * sum(amp * math.sin(f * s + ph) for f, ph, amp in waves)
        out.append((p[0] - dy / norm * off, p[1] + dx / norm * off))
    return out


def quantise(v):
    return round(v / QUANTUM) * QUANTUM


def capture(path, rng, flick=None):
    """Samples the dense path as the capture does: the first point a little way from the press,
    then a point whenever the finger is more than the capture spacing from the last one."""
    length = [0.0]
    for a, b in zip(path, path[1:]):
        length.append(length[-1] + math.dist(a, b))
    total = length[-1]
    flick_at = flick * total if flick is not None else None
    points = [(quantise(path[0][0]), quantise(path[0][1]))]
    for i in range(1, len(path)):
        p = path[i]
        flicking = flick_at is not None and length[i] >= flick_at
        # One fast stretch leaves a gap wider than the node spacing, as a quick finger does.
        threshold = 9.0 if flicking else CAPTURE_SPACING + rng.uniform(0.1, 0.6)
        if math.dist(points[-1], p) > threshold:
            q = (quantise(p[0]), quantise(p[1]))
            if math.dist(points[-1], q) > CAPTURE_SPACING:
                points.append(q)
                if flicking:
                    flick_at = None
    end = (quantise(path[-1][0]), quantise(path[-1][1]))
    if math.dist(points[-1], end) > CAPTURE_SPACING:
        points.append(end)
    else:
        points[-1] = end  # the lift-off lands on the end itself
    return points


def size_score(points):
    """100 + points + intermediate collider nodes, as the car conversion counts them."""
    extra = 0
    for a, b in zip(points, points[1:]):
        d = math.dist(a, b)
        if d > NODE_SPACING:
            extra += math.ceil(d / NODE_SPACING)
    return 100 + len(points) + extra


def band(score):
    for limit, name in BANDS:
        if score < limit:
            return name
    return BANDS[-1][1]


def build(seed, controls, opts):
    rng = random.Random(seed)
    dense = (catmull_rom if opts.get("smooth", True) else straight)(controls)
    dense = with_wobble(dense, rng)
    points = capture(dense, rng, opts.get("flick"))
    if opts.get("reverse"):
        points.reverse()
    return points


def check_shape(name, points, x_limit, y_low, y_high):
    problems = []
    if len(points) < 3:
        problems.append("fewer than 3 points")
    for x, y in points:
        if not (-x_limit <= x <= x_limit and y_low <= y <= y_high):
            problems.append(f"point ({x}, {y}) outside the box")
            break
    span = abs(points[-1][0] - points[0][0])
    if not 30 <= span <= 120:
        problems.append(f"wheels {span} units apart")
    lowest_end = min(points[0][1], points[-1][1])
    lowest = min(y for _, y in points)
    if lowest < lowest_end - 1.0:
        problems.append(f"an inner point at {lowest} lies below the wheels at {lowest_end}")
    return [f"{name}: {p}" for p in problems]


def stroke_text(points):
    # Compact, exactly as the game writes a saved stroke.
    return json.dumps({"pos": [{"x": float(x), "y": float(y)} for x, y in points]}, separators=(",", ":"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the files on disk, write nothing")
    args = parser.parse_args()

    files = {}
    problems = []
    table = []
    for i, (name, controls, opts) in enumerate(OPPONENT, start=1):
        pts = build(1000 + i, controls, opts)
        problems += check_shape(f"{i}.json ({name})", pts, 50, -47, 50)
        files[f"{i}.json"] = stroke_text(pts)
        table.append((f"{i}", name, len(pts), size_score(pts)))
    presets = []
    for i, (name, controls, opts) in enumerate(PRESETS, start=1):
        pts = build(2000 + i, controls, opts)
        problems += check_shape(f"{i}p.json ({name})", pts, 60, -47, 47)
        files[f"{i}p.json"] = stroke_text(pts)
        score = size_score(pts)
        table.append((f"{i}p", name, len(pts), score))
        presets.append({"preset": i, "stroke": f"{i}p", "name": name, "size": band(score), "score": score})
    files["presets.json"] = json.dumps({"presets": presets}, indent=2) + "\n"

    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1

    for res, name, n, score in table:
        print(f"{res:>4}  {name:<12} {n:3d} points  score {score:3d}  {band(score)}")

    stale = []
    for file, text in files.items():
        path = os.path.join(OUT, file)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(file)
            except FileNotFoundError:
                stale.append(file)
        else:
            os.makedirs(OUT, exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
