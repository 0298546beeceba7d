#!/usr/bin/env python3
"""Authoring tool for the shipped levels: writes content/levels/*.json.

Each level is described below as a list of track sections; the tool turns them into spline nodes
(about every 6 units), places the checkpoints on the surface, and writes the track objects. Edit
the descriptions and run it again; the JSON files are what the game reads.
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "levels")


class Track:
    def __init__(self, x=-45.0, y=0.0):
        self.nodes = [(x, y + 14.0), (x, y)]  # a back wall lip, so nothing rolls off the start
        self.x, self.y = x, y

    def flat(self, length, step=8.0):
        n = max(1, int(round(length / step)))
        for i in range(1, n + 1):
            self.nodes.append((self.x + length * i / n, self.y))
        self.x += length

    def hill(self, length, height, step=5.0):
        """A smooth bump (positive height) or dip (negative) of the given length."""
        n = max(2, int(round(length / step)))
        for i in range(1, n + 1):
            t = i / n
            self.nodes.append((self.x + length * t, self.y + height * 0.5 * (1 - math.cos(2 * math.pi * t))))
        self.x += length

    def slope(self, length, rise, step=5.0):
        """An eased ramp that ends `rise` higher (or lower)."""
        n = max(2, int(round(length / step)))
        for i in range(1, n + 1):
            t = i / n
            self.nodes.append((self.x + length * t, self.y + rise * 0.5 * (1 - math.cos(math.pi * t))))
        self.x += length
        self.y += rise

    def end_wall(self):
        self.nodes.append((self.x, self.y + 16.0))

    def height_at(self, x):
        pts = self.nodes[1:-1] if len(self.nodes) > 2 else self.nodes
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            if x0 <= x <= x1 and x1 > x0:
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
        return self.y


def obj(kind, x, y, **kw):
    o = {"kind": kind, "x": round(x, 2), "y": round(y, 2)}
    o.update(kw)
    return o


def level(name, build, checkpoints_at, objects_fn, finish_margin=10.0):
    t = Track()
    build(t)
    finish_x = t.x - finish_margin - 40.0
    t.flat(20.0)
    t.end_wall()
    track = [{"tag": "Track", "thickness": 8.0, "nodes": [[round(x, 2), round(y, 2)] for x, y in t.nodes]}]
    cps = [{"x": round(cx, 2), "y": round(t.height_at(cx) + 1.0, 2)} for cx in checkpoints_at(finish_x)]
    objects = objects_fn(t, finish_x)
    # The finish area: effect gates just before the line, the chest beyond it (progress > 0.99 there).
    fy = t.height_at(finish_x)
    objects += [obj("vfx", finish_x - 12 - 6 * i, t.height_at(finish_x - 12 - 6 * i) + 3, w=1.0, h=8.0) for i in range(3)]
    objects.append(obj("chest", finish_x + 14, t.height_at(finish_x + 14) + 1.6, w=4.0, h=3.2))
    return {
        "name": name,
        "start": {"x": 0.0, "y": round(t.height_at(0.0), 2)},
        "finish": {"x": round(finish_x, 2), "y": round(fy, 2)},
        "pieces": track,
        "checkpoints": cps,
        "objects": objects,
    }


def bomb_with_crates(t, x, crates=3):
    """A bomb low on the road with a stack of crates just past it: the car's approach blows them away."""
    y = t.height_at(x)
    o = [obj("bomb", x, y + 1.3, force=3200.0, radius=12.0, zoneX=-5.0)]
    for i in range(crates):
        cx = x + 3.2 + 2.05 * (i // 2)
        o.append(obj("Cube", cx, t.height_at(cx) + 1.0 + 2.05 * (i % 2), w=2.0, h=2.0))
    return o


def wire_arch(t, x, span=40.0, rise=4.0):
    """A wire from the road back down to the road, bowed `rise` units up (the catenary's c follows)."""
    c = 13.0 * span * span / (8.0 * rise)
    return [obj("wire", x, t.height_at(x), to={"x": round(x + span, 2), "y": round(t.height_at(x + span), 2)},
                wireCatenary=round(c, 1), wireResolution=1.0, wireRadius=0.45)]


def coins_over(t, x0, count, spacing=3.0, lift=3.0):
    return [obj("coins", x0 + i * spacing, t.height_at(x0 + i * spacing) + lift) for i in range(count)]


def tutorial():
    def build(t):
        t.flat(60)
        t.hill(40, 3)
        t.flat(40)
        t.hill(50, 5)
        t.flat(50)
        t.hill(40, -3)
        t.flat(130)

    def objs(t, fx):
        return coins_over(t, 30, 6) + coins_over(t, 160, 6)

    return level("First Lines", build, lambda fx: [0, 120, 240], objs)


def level1():
    def build(t):
        t.flat(50)
        t.hill(60, 8)
        t.flat(30)
        t.slope(50, 10)
        t.flat(30)
        t.hill(40, -6)
        t.slope(60, -8)
        t.flat(40)
        t.hill(70, 12)
        t.flat(40)
        t.slope(40, 6)
        t.hill(60, -10)
        t.flat(150)

    def objs(t, fx):
        o = coins_over(t, 25, 8) + coins_over(t, 245, 6) + coins_over(t, 400, 8)
        o.append(obj("Boost", 190, t.height_at(190) + 0.6, angle=0, w=6.0, h=1.2))
        o.append(obj("key", 330, t.height_at(330) + 4.0))
        o.append(obj("Boost", 460, t.height_at(460) + 0.6, angle=0, w=6.0, h=1.2))
        return o

    return level("Green Meadow", build, lambda fx: [0, 110, 220, 330, 440], objs)


def level2():
    def build(t):
        t.flat(40)
        t.slope(40, 8)
        t.hill(50, 10)
        t.slope(40, -8)
        t.flat(30)
        t.hill(80, -9)  # a pond
        t.flat(40)
        t.hill(50, 14)
        t.flat(30)
        t.slope(60, 12)
        t.flat(20)
        t.slope(60, -12)
        t.flat(150)

    def objs(t, fx):
        o = coins_over(t, 20, 6) + coins_over(t, 320, 8)
        o.append(obj("Water", 230, t.height_at(230) + 2.5, w=52.0, h=8.0))
        o.append(obj("Jump", 175, t.height_at(175) + 0.6, angle=0, w=5.0, h=1.2))
        o.append(obj("glass", 380, t.height_at(380) + 4.0, w=1.0, h=8.0))
        o.append(obj("Boost", 440, t.height_at(440) + 0.6, angle=0, w=6.0, h=1.2))
        o.append(obj("key", 290, t.height_at(290) + 4.0))
        return o

    return level("Puddle Jump", build, lambda fx: [0, 120, 250, 370, 480], objs)


def level3():
    def build(t):
        t.flat(40)
        t.hill(50, 9)
        t.hill(50, 12)
        t.hill(50, 9)
        t.flat(30)
        t.slope(70, 16)
        t.flat(40)
        t.hill(50, -8)
        t.flat(20)
        t.slope(70, -14)
        t.flat(30)
        t.hill(60, 10)
        t.flat(160)

    def objs(t, fx):
        o = coins_over(t, 60, 5) + coins_over(t, 160, 5) + coins_over(t, 470, 8)
        o.append(obj("Boost", 230, t.height_at(230) + 0.6, angle=math.degrees(math.atan2(16, 70)) * 0.5, w=6.0, h=1.2))
        o.append(obj("lose", 352, t.height_at(352) + 0.5, w=6.0, h=1.0))
        o.append(obj("Jump", 335, t.height_at(335) + 0.6, angle=0, w=5.0, h=1.2))
        o.append(obj("glass", 420, t.height_at(420) + 4.0, w=1.0, h=8.0))
        o.append(obj("key", 300, t.height_at(300) + 5.0))
        # Props: the crowd on the first flat, a bomb on the plateau, the gravity rail over the
        # bottom, the wire arch on the last flat, then the pulsing ball, the battery and balloons.
        o.append(obj("crowd", 160, t.height_at(160), count=8))
        o.append(obj("bobber", 150, t.height_at(150) + 9, yOffset=1.2))
        o += bomb_with_crates(t, 255)
        o.append(obj("gravity", 440, t.height_at(440), nodes=[[430, t.height_at(430) + 11], [440, t.height_at(440) + 12.5],
                                                             [450, t.height_at(450) + 11]], gravityConstant=260.0, count=3))
        o += wire_arch(t, 522)
        o.append(obj("pulse", 570, t.height_at(570) + 1.2, size=2.4))
        o.append(obj("power", 578, t.height_at(578) + 0.9, size=1.8))
        o.append(obj("bridge", 590, t.height_at(590) + 2.0))
        return o

    return level("Camel Humps", build, lambda fx: [0, 130, 260, 390, 520], objs)


def level4():
    def build(t):
        t.flat(40)
        t.slope(60, 14)
        t.flat(20)
        t.hill(60, -12)
        t.flat(20)
        t.slope(50, -10)
        t.hill(90, -10)  # a wide pond
        t.flat(30)
        t.hill(60, 15)
        t.flat(30)
        t.hill(40, 8)
        t.hill(40, 8)
        t.slope(50, 8)
        t.flat(170)

    def objs(t, fx):
        o = coins_over(t, 20, 6) + coins_over(t, 360, 6) + coins_over(t, 520, 8)
        o.append(obj("Water", 345, t.height_at(345) + 2.5, w=60.0, h=8.0))
        o.append(obj("Boost", 110, t.height_at(110) + 0.6, angle=0, w=6.0, h=1.2))
        o.append(obj("Boost", 410, t.height_at(410) + 0.6, angle=0, w=6.0, h=1.2))
        o.append(obj("glass", 470, t.height_at(470) + 4.0, w=1.0, h=8.0))
        o.append(obj("key", 240, t.height_at(240) + 4.0))
        return o

    return level("Splash Valley", build, lambda fx: [0, 140, 280, 420, 560], objs)


def level5():
    def build(t):
        t.flat(40)
        t.hill(50, 10)
        t.slope(60, 15)
        t.flat(30)
        t.hill(50, -10)
        t.flat(20)
        t.slope(60, -15)
        t.flat(30)
        t.hill(60, 14)
        t.flat(20)
        t.hill(40, 6)
        t.hill(40, 6)
        t.hill(40, 6)
        t.flat(170)

    def objs(t, fx):
        o = coins_over(t, 20, 8) + coins_over(t, 300, 6) + coins_over(t, 450, 10, spacing=4)
        o.append(obj("Boost", 150, t.height_at(150) + 0.6, angle=12, w=6.0, h=1.2))
        o.append(obj("Jump", 265, t.height_at(265) + 0.6, angle=0, w=5.0, h=1.2))
        o.append(obj("Boost", 360, t.height_at(360) + 0.6, angle=0, w=6.0, h=1.2))
        o.append(obj("glass", 395, t.height_at(395) + 4.0, w=1.0, h=8.0))
        o.append(obj("key", 220, t.height_at(220) + 4.0))
        # A showpiece of props: a crowd at the start, bombs with crates, a wire arch to climb.
        o.append(obj("crowd", 20, t.height_at(20), count=10))
        o += bomb_with_crates(t, 108, crates=4)
        o += wire_arch(t, 525, span=36.0, rise=3.5)
        o.append(obj("crowd", 600, t.height_at(600), count=8, speed=5.0))
        o.append(obj("bridge", 612, t.height_at(612) + 2.0))
        return o

    return level("Solo Sprint", build, lambda fx: [0, 130, 260, 390, 520], objs)


def main():
    os.makedirs(OUT, exist_ok=True)
    levels = {"tutorial": tutorial(), "level1": level1(), "level2": level2(), "level3": level3(),
              "level4": level4(), "level5": level5()}
    for name, data in levels.items():
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
        n = sum(len(p["nodes"]) for p in data["pieces"])
        print(f"{name}: finish x {data['finish']['x']}, {n} track nodes, {len(data['objects'])} objects")
    with open(os.path.join(OUT, "index.json"), "w") as f:
        json.dump({"tutorial": "tutorial.json", "levels": [f"level{i}.json" for i in range(1, 6)]}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
