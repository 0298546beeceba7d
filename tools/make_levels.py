#!/usr/bin/env python3
"""Authoring tool for the shipped levels: writes content/levels/*.json.

Each level is described below as a list of track sections; the tool turns them into spline nodes
(about every 6 units), places the checkpoints on the surface, and writes the track objects. Edit
the descriptions and run it again; the JSON files are what the game reads.
"""
import json
import math
import os
import sys

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "levels")
# Effect gates before every finish: one per celebration burst the finish area builds.
FINISH_GATES = 5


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


def level(name, build, checkpoints_at, objects_fn, finish_margin=10.0, idea="", roofs=()):
    t = Track()
    build(t)
    finish_x = t.x - finish_margin - 40.0
    t.flat(20.0)
    t.end_wall()
    track = [{"tag": "Track", "thickness": 8.0, "nodes": [[round(x, 2), round(y, 2)] for x, y in t.nodes]}]
    for x0, x1, gap in roofs:
        # A low roof: a slab whose underside runs `gap` over the road from x0 to x1.
        n = max(2, int(round((x1 - x0) / 6.0)))
        nodes = [[round(x0 + (x1 - x0) * i / n, 2), round(t.height_at(x0 + (x1 - x0) * i / n) + gap + 5.0, 2)]
                 for i in range(n + 1)]
        track.append({"tag": "Track", "thickness": 5.0, "nodes": nodes})
    cps = [{"x": round(cx, 2), "y": round(t.height_at(cx) + 1.0, 2)} for cx in checkpoints_at(finish_x)]
    objects = objects_fn(t, finish_x)
    # The finish area: effect gates just before the line, one for each of the finish's five
    # celebration bursts (game/scene/finish_area.cpp), and the chest beyond it (progress > 0.99 there).
    fy = t.height_at(finish_x)
    objects += [obj("vfx", finish_x - 12 - 6 * i, t.height_at(finish_x - 12 - 6 * i) + 3, w=1.0, h=8.0)
                for i in range(FINISH_GATES)]
    objects.append(obj("chest", finish_x + 14, t.height_at(finish_x + 14) + 1.6, w=4.0, h=3.2))
    return {
        "name": name,
        "idea": idea,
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


def shallow_pond(t, length, depth=1.5, water=1.0, bank_in=16.0, bank_out=40.0):
    """A pond with a flat bottom `depth` under the road, and the water on it, `water` deep, from one
    bank's foot to the other's: every car keeps its wheels on the bottom (in deep water the smallest
    shapes float, tumble and stay) and crosses at the pace of its size (a big shape keeps its speed,
    a small one paddles); nobody climbs a bank in it. Builds the track; returns the water."""
    t.slope(bank_in, -depth, step=4.0)
    x0, bottom = t.x, t.y
    t.flat(length, step=8.0)
    t.slope(bank_out, depth, step=5.0)
    return [obj("Water", x0 + length / 2, bottom + (water - 1.0) / 2, w=length, h=water + 1.0)]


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

    return level("First Lines", build, lambda fx: [0, 120, 240], objs, idea="Draw a line and it becomes your car")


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
        o.append(obj("Boost", 450, t.height_at(450) + 0.6, angle=0, w=6.0, h=1.2))
        return o

    return level("Green Meadow", build, lambda fx: [0, 110, 220, 330, 440], objs, idea="Rolling hills and boost pads")


def level2():
    pond = []  # the pond's water, made while building

    def build(t):
        t.flat(40)
        t.slope(40, 8)
        t.hill(50, 10)
        t.slope(40, -8)
        t.flat(40)
        t.hill(60, 12)
        t.flat(30)
        t.slope(50, 10)
        t.flat(30)
        t.slope(50, -10)
        t.flat(30)
        # The pond, late in the race, so what a shape loses in it decides (the opponent waits when
        # it leads by more than 100 units, so time lost early is given back). No jump clears it.
        pond.extend(shallow_pond(t, 110.0))
        t.flat(110)

    def objs(t, fx):
        o = coins_over(t, 20, 6) + coins_over(t, 200, 8) + list(pond)
        x0 = pond[0]["x"] - pond[0]["w"] / 2 - 16  # the near rim
        o.append(obj("Jump", x0 - 8, t.height_at(x0 - 8) + 0.6, angle=0, w=5.0, h=1.2))
        o.append(obj("glass", 270, t.height_at(270) + 4.0, w=1.0, h=8.0))
        o.append(obj("Boost", 150, t.height_at(150) + 0.6, angle=0, w=6.0, h=1.2))
        o.append(obj("key", 330, t.height_at(330) + 4.0))
        return o

    return level("Puddle Jump", build, lambda fx: [0, 120, 240, 330, fx - 40], objs,
                 idea="Over the jump pad into a long pond: small shapes paddle")


def level3():
    oasis = []  # the oasis's water, made while building
    wire = []  # where the wire arch begins

    def build(t):
        t.flat(40)
        t.hill(40, 9)
        t.hill(40, 11)
        t.hill(40, 9)
        t.flat(60)
        t.slope(70, 16)
        t.flat(40)
        t.flat(50)
        t.flat(70)  # the spikes, with the jump pad before them and room to land after
        t.slope(70, -14)
        t.flat(10)
        wire.append(t.x)
        t.flat(60)
        # The oasis beyond the humps, late in the race: small shapes wade through it slowly. Only
        # plain road follows it: a small car that turned over in the water still crawls home.
        oasis.extend(shallow_pond(t, 95.0))
        t.flat(120)

    def objs(t, fx):
        w = wire[0]
        after = oasis[0]["x"] + oasis[0]["w"] / 2 + 40  # the oasis's far rim
        o = coins_over(t, 60, 5) + coins_over(t, 160, 5) + coins_over(t, after + 20, 8) + list(oasis)
        o.append(obj("Boost", 230, t.height_at(230) + 0.6, angle=math.degrees(math.atan2(16, 70)) * 0.5, w=6.0, h=1.2))
        o.append(obj("Jump", 338, t.height_at(338) + 0.6, angle=0, w=5.0, h=1.2))
        o.append(obj("lose", 344, t.height_at(344) + 0.5, w=4.0, h=1.0))
        o.append(obj("glass", 470, t.height_at(470) + 4.0, w=1.0, h=8.0))
        o.append(obj("key", 300, t.height_at(300) + 5.0))
        # Props: the crowd on the first flat, a bomb on the plateau, the gravity rail over the
        # bottom, the wire arch before the oasis, balloons after it.
        o.append(obj("crowd", 160, t.height_at(160), count=8))
        o.append(obj("bobber", 150, t.height_at(150) + 9, yOffset=1.2))
        o += bomb_with_crates(t, 255)
        o.append(obj("gravity", 490, t.height_at(490), nodes=[[480, t.height_at(480) + 11], [490, t.height_at(490) + 12.5],
                                                             [500, t.height_at(500) + 11]], gravityConstant=260.0, count=3))
        o += wire_arch(t, w + 10)
        o.append(obj("bridge", after + 30, t.height_at(after + 30) + 2.0))
        # The pulsing ball and the battery wait just past the line, for the winner to bowl over.
        o.append(obj("pulse", fx + 4, t.height_at(fx + 4) + 1.2, size=2.4))
        o.append(obj("power", fx + 9, t.height_at(fx + 9) + 0.9, size=1.8))
        return o

    return level("Camel Humps", build, lambda fx: [0, 130, 260, 390, wire[0] + 56], objs,
                 idea="Over humps, spikes and a wire to the oasis: small shapes wade")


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

    return level("Splash Valley", build, lambda fx: [0, 140, 280, 420, 560], objs, idea="A wide pond in a deep valley")


def level5():
    humps = []  # where each floor of the ditch begins

    def build(t):
        t.flat(40)
        t.hill(50, 10)
        t.slope(60, 15)
        t.flat(30)
        t.hill(50, -10)
        t.flat(20)
        t.slope(60, -15)
        t.flat(30)
        t.hill(70, 12)
        t.flat(20)
        t.hill(40, 6)
        t.hill(40, 6)
        t.hill(40, 6)
        t.flat(60)
        # A ditch with a sharp hump in it: steep walls up to a narrow crest, as on the canyon rims
        # of the desert. A long flat car settles on the crest with its wheels in the air.
        humps.extend(canyon_row(t, 1, floor=20.0, depth=6.0))
        t.flat(150)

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
        o += wire_arch(t, 512, span=36.0, rise=3.5)
        end = humps[-1] + 40
        o.append(obj("crowd", end + 20, t.height_at(end + 20), count=8, speed=5.0))
        o.append(obj("bridge", end + 32, t.height_at(end + 32) + 2.0))
        return o

    # Checkpoints on flat road and the ditch floor, never on the crest: a car put back there would
    # settle again.
    return level("Solo Sprint", build, lambda fx: [0, 130, 260, 390, 508, humps[-1] + 10], objs,
                 idea="The meadow alone: crates, crowds, a wire and a sharp hump")


# --- the rooms after the first: five levels each, the fifth without an opponent ---------------

def steps(t, count, rise, run=10.0, flat=12.0):
    for _ in range(count):
        t.slope(run, rise, step=2.5)
        t.flat(flat, step=6.0)


def bumps(t, count, height, length=14.0):
    for _ in range(count):
        t.hill(length, height, step=3.5)


def canyons(t, count, width=26.0, depth=6.0, between=10.0):
    """Deep dips in a row, each climbed out of on a steep rim."""
    for _ in range(count):
        t.hill(width, -depth, step=1.5)
        t.flat(between, step=7.0)


def pads(t, xs, kind="Boost", angle=0.0):
    return [obj(kind, x, t.height_at(x) + 0.6, angle=angle, w=6.0 if kind == "Boost" else 5.0, h=1.2) for x in xs]


def glass_at(t, xs):
    return [obj("glass", x, t.height_at(x) + 4.0, w=1.0, h=8.0) for x in xs]


def spaced(fx, count, start=0.0):
    return [round(start + (fx - 40.0 - start) * i / (count - 1), 1) for i in range(count)]


def level6():
    def build(t):
        t.flat(50)
        steps(t, 4, 4.0, run=7.0)
        t.flat(30)
        t.slope(60, -16)
        t.flat(30)
        steps(t, 5, 4.5, run=9.0)
        t.flat(30)
        t.slope(70, -22)
        t.flat(30)
        t.hill(40, 6)
        t.flat(170)

    def objs(t, fx):
        o = coins_over(t, 20, 6) + coins_over(t, 300, 8)
        o += pads(t, [35, 250])
        o.append(obj("key", 205, t.height_at(205) + 4.0))
        o.append(obj("crowd", 160, t.height_at(160), count=7))
        return o

    return level("Sand Steps", build, lambda fx: spaced(fx, 5), objs, idea="Climb the stairs of sand, one step at a time")


def rim(t, height=6.0, wall=1.1, top=6.0, crown=0.30, step=0.75, far_wall=True):
    """A canyon rim: a wall of slope `wall` up from the canyon floor, then `top` units at the gentle
    slope `crown` to a sharp crest, and the same down the far side. Cars climb the wall slowly and
    roll over the crest on their wheels; a long car with a low belly (under about a ninth of its
    length) settles on the crest with both wheels off the ground and stays there. Without the far
    wall it is a ledge: the road goes on level, `height - crown * top` higher than before."""
    rise = height - crown * top
    parts = [(rise / wall, rise), (top, crown * top), (top, -crown * top)]
    if far_wall:
        parts.append((rise / wall, -rise))
    for dx, dy in parts:
        n = max(1, int(round(dx / step)))
        x0, y0 = t.x, t.y
        for i in range(1, n + 1):
            t.nodes.append((x0 + dx * i / n, y0 + dy * i / n))
        t.x += dx
        t.y += dy


def canyon_row(t, rims, floor=20.0, depth=6.0):
    """Down into a canyon, `rims` rims with a canyon floor after each, and up out of the last.
    Returns the x of each floor's start (where a bomb and its crates go)."""
    t.slope(8, -depth, step=1.0)
    floors = [t.x]
    t.flat(floor, step=4.0)
    for _ in range(rims):
        rim(t, height=depth)
        floors.append(t.x)
        t.flat(floor, step=4.0)
    t.slope(8, depth, step=1.0)
    return floors


def level7():
    floors = []

    def build(t):
        t.flat(50)
        t.hill(60, 7)
        t.flat(30)
        floors.extend(canyon_row(t, 3))
        t.flat(30)
        t.slope(50, 10)
        t.flat(30)
        floors.extend(canyon_row(t, 3))
        t.flat(30)
        t.slope(60, -10)
        t.flat(170)

    def objs(t, fx):
        o = coins_over(t, 20, 6) + coins_over(t, 420, 6)
        # A bomb with its crate wall on the first and third floor of each row: the blast throws the
        # crates up over the rims.
        for x in (floors[0], floors[2], floors[4], floors[6]):
            o += bomb_with_crates(t, x + 6, crates=4)
        o.append(obj("key", 282, t.height_at(282) + 4.0))
        o.append(obj("crowd", 500, t.height_at(500), count=8))
        return o

    # Checkpoints on canyon floors and flat road, never on a rim: a car put back on a crest would
    # settle there again.
    def checkpoints(fx):
        return [0, floors[2] + 10, floors[3] + 45, floors[6] + 10, fx - 60]

    return level("Crate Canyon", build, checkpoints, objs,
                 idea="Bombs blow the crates over the canyon rims, where a low belly gets stuck")


def level8():
    gaps = []

    def build(t):
        t.flat(70)
        for _ in range(3):
            rim(t, height=6.0)  # a sharp dune
            gaps.append(t.x)
            t.flat(42)
        t.slope(50, 12)
        t.flat(40)
        t.slope(50, -12)
        for _ in range(2):
            rim(t, height=6.0)
            gaps.append(t.x)
            t.flat(42)
        t.flat(150)

    def objs(t, fx):
        o = coins_over(t, 20, 6) + coins_over(t, 330, 6)
        # A pane in the middle of the road after each dune, two more on the high flat.
        o += glass_at(t, [x + 21 for x in gaps] + [gaps[2] + 95, gaps[2] + 115])
        o += pads(t, [-20, gaps[2] + 84])
        o.append(obj("key", gaps[2] + 105, t.height_at(gaps[2] + 105) + 4.0))
        return o

    # Checkpoints between the dunes, never on a crest.
    def checkpoints(fx):
        return [0, gaps[1] + 10, gaps[2] + 105, gaps[3] + 10, fx - 60]

    return level("Glass Gallery", build, checkpoints, objs,
                 idea="Smash the glass between sharp dunes, whose crests hold a low belly")


def level9():
    ledges = []

    def build(t):
        t.flat(75)
        t.hill(40, 4)
        t.hill(40, 4)
        t.flat(60)
        t.hill(60, -6)
        t.flat(60)
        for _ in range(4):  # up to the high plateau over four sharp ledges
            ledges.append(t.x)
            rim(t, height=6.5, far_wall=False)
            t.flat(15)
        t.flat(225)  # the plateau, with the finish on it

    def objs(t, fx):
        o = coins_over(t, 20, 6) + coins_over(t, 440, 6)
        # Two balls and a battery on the plateau just before the line: the car bowls them on
        # over it (they stand in the player's lane only, so they stay few and come last).
        for x in (fx - 26, fx - 16):
            o.append(obj("pulse", x, t.height_at(x) + 1.25, size=2.4))
        o.append(obj("power", fx - 8, t.height_at(fx - 8) + 0.95, size=1.8))
        o += pads(t, [60, ledges[-1] + 40])
        o.append(obj("key", 250, t.height_at(250) + 4.0))
        o.append(obj("bobber", 160, t.height_at(160) + 9))
        return o

    # Checkpoints on the flat road and the plateau, never on a ledge's crest.
    def checkpoints(fx):
        return [0, 130, ledges[0] - 30, ledges[-1] + 60, fx - 60]

    return level("Pulse Plateau", build, checkpoints, objs,
                 idea="Over the sharp ledges to the high plateau, then bowl the balls over the line")


def level10():
    floors = []

    def build(t):
        t.flat(50)
        steps(t, 3, 4.0)
        t.flat(40)
        t.hill(40, 8)
        t.flat(40)
        t.slope(60, -12)
        floors.extend(canyon_row(t, 2))
        t.flat(30)
        bumps(t, 4, 2.0, length=18.0)
        t.flat(40)
        t.hill(40, 9)
        t.flat(30)
        t.hill(40, -6)
        t.flat(170)

    def objs(t, fx):
        o = coins_over(t, 20, 8) + coins_over(t, 430, 8)
        o += bomb_with_crates(t, 150, crates=4)
        o += bomb_with_crates(t, floors[1] + 6, crates=4)
        o += glass_at(t, [215, floors[-1] + 60])
        o += pads(t, [30, floors[-1] + 45])
        o.append(obj("pulse", 475, t.height_at(475) + 1.25))
        o.append(obj("crowd", 100, t.height_at(100), count=10))
        o.append(obj("crowd", 650, t.height_at(650), count=10, speed=5.0))
        o.append(obj("bridge", 670, t.height_at(670) + 2.0))
        o.append(obj("key", 260, t.height_at(260) + 4.0))
        return o

    # As on Crate Canyon: checkpoints on floors and flat road, never on a rim.
    def checkpoints(fx):
        return [0, 130, 240, floors[1] + 10, floors[-1] + 50, fx - 60]

    return level("Desert Show", build, checkpoints, objs,
                 idea="The whole desert in one solo run: steps, canyon rims, crates and glass")


def level11():
    def build(t):
        t.flat(50)
        t.hill(80, -9)
        t.flat(40)
        t.hill(50, 10)
        t.flat(40)
        t.hill(100, -11)
        t.flat(40)
        t.slope(60, 10)
        t.flat(30)
        t.slope(60, -10)
        t.flat(170)

    def objs(t, fx):
        o = coins_over(t, 20, 6) + coins_over(t, 420, 6)
        o.append(obj("Water", 45, t.height_at(45) + 2.5, w=54.0, h=8.0))
        o.append(obj("Water", 265, t.height_at(265) + 1.0, w=64.0, h=8.0))
        o += pads(t, [-10, 160])
        o.append(obj("key", 135, t.height_at(135) + 4.0))
        return o

    # Checkpoints on dry road: a car put back in a pond would paddle out of it again.
    return level("Frozen Ponds", build, lambda fx: [0, 100, 200, 330, 480], objs, idea="Two cold ponds: big shapes float, small ones sink")


def level12():
    def build(t):
        t.flat(50)
        t.hill(50, 8)
        t.flat(60)
        t.hill(50, -6)
        t.flat(60)
        t.slope(50, 10)
        t.flat(70)
        t.slope(50, -10)
        t.flat(60)
        t.flat(170)

    def objs(t, fx):
        o = coins_over(t, 20, 6) + coins_over(t, 300, 6)
        o += wire_arch(t, 100, span=46.0, rise=6.0)
        o += wire_arch(t, 205, span=46.0, rise=7.0)
        o += wire_arch(t, 318, span=56.0, rise=8.0)
        o += wire_arch(t, 440, span=50.0, rise=7.0)
        o.append(obj("key", 345, t.height_at(345) + 12.0))
        o.append(obj("crowd", 170, t.height_at(170), count=8))
        return o

    data = level("Wire Climb", build, lambda fx: spaced(fx, 5), objs, idea="Ride over the steel wire arches, the last under a ledge of ice")
    # The ledge hangs 15 over the road at the top of the last arch, 7.5 over the wire: every stored
    # car and ready-made one rides under it (the tallest needs 14.1), a tall drawing is wedged
    # there (the reference big arc needs 16.2).
    top = data["start"]["y"] + 15.0 + 5.0
    data["pieces"].append({"tag": "Track", "thickness": 5.0, "nodes": [[457.0, top], [465.0, top], [473.0, top]]})
    return data


def level13():
    pit, depth, gap = 8.0, 4.0, 78.0  # each pit follows 48 units of road and is followed by 30
    pits = [5 + 48 + i * (pit + gap) for i in range(4)]  # where each pit starts
    # A fringe of spikes guards the run-up to every pit, hung from a ledge of ice: its tips stand
    # 8 over the road, above every stored car and ready-made one (the tallest passes under 7.1)
    # but in the way of a tall drawing (the reference big arc needs 9.6), which is put back and
    # meets them again. The fringe ends well before the jump pad, so no car is lifted into it.
    fringe, tips = 14.0, 8.0

    def build(t):
        t.flat(50)
        for _ in range(4):
            t.flat(48)
            t.hill(pit, -depth, step=2.0)
            t.flat(30)
        t.flat(40)
        t.slope(50, 12)
        t.flat(30)
        t.slope(50, -12)
        t.flat(170)

    def objs(t, fx):
        o = coins_over(t, 20, 6) + coins_over(t, 330, 6)
        for x0 in pits:
            # A spike pit: the jump pad at its lip carries a car over; one that falls in starts the
            # stretch again from the last checkpoint.
            o += pads(t, [x0 - 2], kind="Jump")
            o.append(obj("lose", x0 + pit / 2, t.height_at(x0 + pit / 2) + 0.5, w=pit / 2, h=1.0))
            xf = x0 - 21
            o.append(obj("lose", xf, t.height_at(xf) + tips + 0.4, angle=180, w=fringe, h=0.8))
        o.append(obj("key", 300, t.height_at(300) + 4.0))
        return o

    # Checkpoints just past each pit, a full run-up before the next pad: a car put back just
    # before a pit would meet the pad too slowly, fall in and be put back there for ever.
    return level("Spike Pits", build, lambda fx: [0, 65, 151, 237, 323, 450, 560], objs,
                 idea="Duck the hanging spikes, then jump the pits of spikes",
                 roofs=tuple((x0 - 21 - fringe / 2 - 1, x0 - 21 + fringe / 2 + 1, tips + 0.8) for x0 in pits))


def level14():
    def build(t):
        t.flat(50)
        t.hill(50, 6)
        t.flat(90)
        t.hill(50, -6)
        t.flat(100)
        t.slope(50, 8)
        t.flat(80)
        t.hill(60, 7)
        t.flat(70)
        t.slope(50, -8)
        t.flat(170)

    def objs(t, fx):
        o = coins_over(t, 20, 6) + coins_over(t, 200, 6)
        o += pads(t, [80, 300])
        o.append(obj("key", 250, t.height_at(250) + 3.0))
        return o

    return level("Icicle Roof", build, lambda fx: spaced(fx, 5), objs, idea="Keep your car low under the icicle roofs",
                 roofs=((105, 190, 8.6), (245, 335, 8.3), (385, 460, 8.0)))


def level15():
    def build(t):
        t.flat(50)
        t.hill(80, -9)
        t.flat(60)
        t.hill(8, -4, step=2.0)  # the spike pit, x 145..153
        t.flat(60)
        t.flat(90)
        t.flat(70)
        t.flat(40)
        t.flat(170)

    def objs(t, fx):
        o = coins_over(t, 20, 8) + coins_over(t, 440, 8)
        o.append(obj("Water", 45, t.height_at(45) + 2.5, w=54.0, h=8.0))
        o += pads(t, [144], kind="Jump")
        o.append(obj("lose", 149, t.height_at(149) + 0.5, w=4.0, h=1.0))
        o += wire_arch(t, 350, span=46.0, rise=6.0)  # as Wire Climb's first, with 20 units of road from the checkpoint
        o.append(obj("bobber", 330, t.height_at(330) + 10))
        o.append(obj("crowd", 500, t.height_at(500), count=10))
        o.append(obj("bridge", 520, t.height_at(520) + 2.0))
        o.append(obj("key", 260, t.height_at(260) + 3.0))
        return o

    # As on Spike Pits: no checkpoint just before the pit; the first past the pond leaves the start's run-up.
    return level("Frost Show", build, lambda fx: [0, 92, 160, 215, 330, 420], objs, idea="A solo tour of the peaks: pond, spike pit, icicle roof and wire",
                 roofs=((225, 295, 8.6),))


def level16():
    def build(t):
        t.flat(50)
        t.hill(60, 6)
        t.flat(60)
        t.hill(60, -6)
        t.flat(60)
        t.slope(50, 8)
        t.flat(60)
        t.slope(50, -8)
        t.flat(30)
        t.hill(60, 6)
        t.flat(40)
        t.flat(170)

    def objs(t, fx):
        o = coins_over(t, 20, 6) + coins_over(t, 380, 6)
        for x in (140, 260, 400):
            y = t.height_at(x)
            o.append(obj("gravity", x, y, nodes=[[x - 14, y + 12.5], [x, y + 11.5], [x + 14, y + 12.5]], gravityConstant=90.0,
                         count=4))
        o.append(obj("bridge", 200, t.height_at(200) + 2.0))
        o.append(obj("key", 330, t.height_at(330) + 4.0))
        return o

    return level("Gravity Lane", build, lambda fx: spaced(fx, 5), objs, idea="Neon rails hold their weights low over the road")


def level17():
    def build(t):
        t.x, t.y = -45.0, 60.0
        t.nodes = [(-45.0, 74.0), (-45.0, 60.0)]
        t.flat(50)
        for _ in range(5):
            t.slope(70, -10)
            t.flat(20)
        t.slope(60, 6)
        t.flat(30)
        t.slope(70, -10)
        t.flat(40)
        t.hill(60, 8)
        t.flat(40)
        t.slope(70, -10)
        t.flat(170)

    def objs(t, fx):
        o = coins_over(t, 20, 6) + coins_over(t, 400, 8)
        o += pads(t, [60, 160, 250, 340, 420], angle=-6.0)
        o.append(obj("key", 300, t.height_at(300) + 4.0))
        o.append(obj("crowd", 480, t.height_at(480), count=8))
        return o

    return level("Downhill Rush", build, lambda fx: spaced(fx, 5), objs, idea="A long way down with a chain of boosters")


def level18():
    humps = 70 + 24 * 6.0 + 30 - 45  # where the speed humps start (x)

    def build(t):
        t.flat(70)
        bumps(t, 24, 0.5, length=6.0)  # cobbles
        t.flat(30)
        bumps(t, 4, 3.0, length=30.0)  # speed humps
        t.flat(30)
        bumps(t, 24, 0.5, length=6.0)
        t.flat(160)

    def objs(t, fx):
        o = coins_over(t, 20, 6) + coins_over(t, 270, 6)
        o += pads(t, [12, 170])
        o.append(obj("key", 250, t.height_at(250) + 6.0))
        o.append(obj("bobber", 90, t.height_at(90) + 10))
        return o

    data = level("Bumpy Streets", build, lambda fx: spaced(fx, 5), objs,
                 idea="Cobbles and speed humps, the last one under a low bridge")
    # The bridge: a level deck over the last speed hump, 7 over its top. Every stored car and
    # ready-made one rides over the hump under 6.1; a tall drawing (the reference big arc needs
    # 8.4) passes under the deck's ends but is wedged on the way up.
    road = data["start"]["y"] + 3.0 + 7.0 + 5.0
    x0 = humps + 3 * 30.0
    data["pieces"].append({"tag": "Track", "thickness": 5.0, "nodes": [[x0 + 5.0, road], [x0 + 15.0, road], [x0 + 25.0, road]]})
    # A neon rail under the deck shows it against the night sky (the deck wears the road's dark side).
    y = road - 5.0 - 0.45
    data["objects"].append(obj("gravity", x0 + 15.0, y, nodes=[[x0 + 4.0, y], [x0 + 15.0, y], [x0 + 26.0, y]], gravityConstant=90.0, count=2))
    return data


def level19():
    def build(t):
        t.flat(50)
        for h in (9, 11, 12, 11, 10, 13):
            t.slope(28, h, step=3.0)
            t.slope(28, -h, step=3.0)
            t.flat(40)
        t.flat(170)

    def objs(t, fx):
        o = coins_over(t, 20, 6) + coins_over(t, 300, 6)
        o += pads(t, [30, 134, 240])
        o.append(obj("key", 200, t.height_at(200) + 4.0))
        return o

    # Checkpoints at the foot of a crest's far side: a car put back on a climb cannot start up it.
    return level("Flip Crests", build, lambda fx: [0, 158, 350, 542, 640], objs, idea="Sharp crests throw tall cars on their backs")


def level20():
    def build(t):
        t.flat(50)
        t.hill(60, 7)
        t.flat(50)
        bumps(t, 12, 0.5, length=6.0)  # cobbles
        t.flat(60)
        t.slope(24, 10, step=3.0)
        t.slope(24, -10, step=3.0)
        t.flat(60)
        t.flat(60)
        t.flat(170)

    def objs(t, fx):
        o = coins_over(t, 20, 8) + coins_over(t, 420, 8)
        o += bomb_with_crates(t, 60, crates=4)
        # The neon rail lights the low bridge's underside (8 over the road, as on Bumpy Streets'
        # last hump a car of ordinary height passes and a tall one is held there).
        y = t.height_at(416)
        o.append(obj("gravity", 416, y, nodes=[[396, y + 7.4], [416, y + 7.2], [436, y + 7.4]], gravityConstant=90.0, count=4))
        o += wire_arch(t, 340, span=46.0, rise=6.0)
        o += pads(t, [200, 320])
        o.append(obj("crowd", 470, t.height_at(470), count=12))
        o.append(obj("bridge", 490, t.height_at(490) + 2.0))
        o.append(obj("bobber", 150, t.height_at(150) + 10))
        o.append(obj("key", 280, t.height_at(280) + 4.0))
        return o

    return level("Night Show", build, lambda fx: spaced(fx, 5), objs, idea="The city's finale, solo: crates, a crest, a wire and a low bridge",
                 roofs=((392, 440, 8.0),))


def render(data):
    return json.dumps(data, indent=1) + "\n"


def main():
    """Writes every level and the index; with --check, writes nothing and fails when a file differs."""
    check = "--check" in sys.argv[1:]
    builders = [tutorial, level1, level2, level3, level4, level5, level6, level7, level8, level9, level10,
                level11, level12, level13, level14, level15, level16, level17, level18, level19, level20]
    files = {"tutorial.json": builders[0]()}
    for i, build in enumerate(builders[1:], start=1):
        files[f"level{i}.json"] = build()
    index = {"tutorial": "tutorial.json", "levels": [f"level{i}.json" for i in range(1, len(builders))]}
    stale = []
    if not check:
        os.makedirs(OUT, exist_ok=True)
    for name, data in list(files.items()) + [("index.json", index)]:
        path = os.path.join(OUT, name)
        text = render(data)
        if check:
            try:
                with open(path) as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                stale.append(name)
            continue
        with open(path, "w") as f:
            f.write(text)
        if name != "index.json":
            n = sum(len(p["nodes"]) for p in data["pieces"])
            print(f"{name}: {data['name']!r}, finish x {data['finish']['x']}, {n} track nodes, {len(data['objects'])} objects")
    if check:
        if stale:
            print("make_levels: out of date (run tools/make_levels.py): " + ", ".join(stale), file=sys.stderr)
            sys.exit(1)
        print(f"make_levels: {len(files)} levels and the index are up to date")


if __name__ == "__main__":
    main()
