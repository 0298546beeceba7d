#!/usr/bin/env python3
"""Authoring tool for the shop's pictures: writes, under content/sprites/,

  wheels/wheel_<id>.png    the eighteen wheel skins, from content/wheels.json (the same table the
                           3D skins are built from, so icon and car always agree)
  presets/preset_<id>.png  the ready-made cars, from the stored strokes content/strokes/<id>p.json;
                           preset_0 is the "draw it yourself" card
  shop/*.png               roulette cells (unknown, highlighted, preset), the selection frame
  items/*.png              the milestone items (cups, medal, crown, rocket)

Shapes are signed distances (negative inside) composed back to front with analytic edge
coverage; standard library only. Edit the table or the shapes and run it again.
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
SPRITES = os.path.join(ROOT, "sprites")


def png(path, w, h, rgba):
    raw = b"".join(b"\x00" + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))
    print("wrote", os.path.relpath(path, ROOT))


def hexcolor(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


def shade(c, k):
    return (c[0] * k, c[1] * k, c[2] * k, c[3])


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


# --- signed distances in pixel units ------------------------------------------------------------
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w


def rbox(cx, cy, hw, hh, r):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def seg(ax, ay, bx, by, w):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy or 1)))
        return math.hypot(px - vx * t, py - vy * t) - w
    return d


def poly(points):
    def d(x, y):
        best, inside, n = 1e9, False, len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy or 1)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / (vy or 1e-9):
                inside = not inside
        return -best if inside else best
    return d


def union(*ds):
    return lambda x, y: min(d(x, y) for d in ds)


def cut(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def bbox_of(d, w, h):
    return (0, 0, w, h)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def fill(self, d, color, box=None, soft=1.0):
        """Paints `color` where d < 0, with a `soft`-pixel edge; `box` limits the pixels visited."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        for y in range(y0, y1):
            for x in range(x0, x1):
                cov = 0.5 - d(x + 0.5, y + 0.5) / soft
                if cov <= 0:
                    continue
                a = color[3] * min(1.0, cov)
                p = self.px[y * self.w + x]
                out = a + p[3] * (1 - a)
                if out <= 0:
                    continue
                for i in range(3):
                    p[i] = (color[i] * a + p[i] * p[3] * (1 - a)) / out
                p[3] = out

    def save(self, name):
        data = bytearray()
        for p in self.px:
            data += bytes(int(max(0, min(1, v)) * 255 + 0.5) for v in p)
        png(os.path.join(SPRITES, name + ".png"), self.w, self.h, data)


# --- wheels -------------------------------------------------------------------------------------
def draw_wheel(cv, look, cx, cy, r):
    box = (cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2)
    tyre = hexcolor(look["tyre"])
    cv.fill(circle(cx, cy, r), tyre, box)
    # Tread: small blocks around the edge, a shade off the tyre, so the tyre reads as rubber.
    tread = mix(tyre, (1, 1, 1, 1), 0.18) if sum(tyre[:3]) < 1.5 else shade(tyre, 0.85)
    for k in range(20):
        a = 2 * math.pi * k / 20
        ax, ay = cx + math.cos(a) * r * 0.9, cy + math.sin(a) * r * 0.9
        cv.fill(seg(ax, ay, cx + math.cos(a) * r * 0.97, cy + math.sin(a) * r * 0.97, r * 0.035), tread, box)
    if "stripe" in look:
        cv.fill(circle(cx, cy, r * look["stripeRadius"]), hexcolor(look["stripe"]), box)
    rim = hexcolor(look["rim"])
    rr = r * look["rimRadius"]
    cv.fill(circle(cx, cy, rr), rim, box)
    cv.fill(ring(cx, cy, rr * 0.94, rr * 0.03), shade(rim, 0.78), box)
    n, style, width = look["spokes"], look["spokeStyle"], r * look["spokeWidth"] * 0.5
    spoke = hexcolor(look["spokeColor"])
    if style == "bars":
        for k in range(n):
            a = math.pi * k / n
            dx, dy = math.cos(a) * rr * 0.88, math.sin(a) * rr * 0.88
            cv.fill(seg(cx - dx, cy - dy, cx + dx, cy + dy, width), spoke, box)
    else:
        for k in range(n):
            a = 2 * math.pi * k / n - math.pi / 2
            cv.fill(seg(cx, cy, cx + math.cos(a) * rr * 0.88, cy + math.sin(a) * rr * 0.88, width), spoke, box)
    hub = hexcolor(look["hub"])
    hr = r * look["hubRadius"]
    cv.fill(circle(cx, cy, hr), hub, box)
    cv.fill(circle(cx, cy, hr * 0.35), shade(hub, 0.7), box)
    # A soft highlight across the upper left, the same on every wheel.
    cv.fill(cut(circle(cx, cy, r * 0.97), circle(cx + r * 0.18, cy + r * 0.18, r * 0.97)), (1, 1, 1, 0.22), box)


def wheels():
    looks = json.load(open(os.path.join(ROOT, "wheels.json")))["wheels"]
    size = 200
    for i, look in enumerate(looks):
        cv = Canvas(size, size)
        cv.fill(circle(size / 2, size / 2 + 7, size * 0.45), (0, 0, 0, 0.22), soft=8)
        draw_wheel(cv, look, size / 2, size / 2, size * 0.45)
        cv.save("wheels/wheel_%d" % i)
    return looks


# --- presets ------------------------------------------------------------------------------------
PRESET_COLORS = ["#3b3f5c", "#2f80ed", "#f2994a", "#9b51e0", "#27ae60", "#eb5757", "#1a9aa6", "#d9468f", "#6b5b4b"]


def presets(looks):
    w, h = 300, 220
    for p in range(9):
        cv = Canvas(w, h)
        if p == 0:
            # No preset: the player draws. A pencil over a dashed stroke says so.
            for k in range(6):
                x = 50 + k * 34
                cv.fill(seg(x, 150 - 10 * math.sin(k), x + 20, 150 - 10 * math.sin(k + 0.6), 7), hexcolor("#3b3f5c", 0.55))
            body = poly([(170, 60), (230, 120), (205, 145), (145, 85)])
            cv.fill(body, hexcolor("#f2c94c"))
            cv.fill(poly([(145, 85), (205, 145), (196, 154), (136, 94)]), hexcolor("#f2994a"))
            cv.fill(poly([(230, 120), (250, 165), (205, 145)]), hexcolor("#f8e0b0"))
            cv.fill(circle(246, 160, 6), hexcolor("#3b3f5c"))
            cv.fill(poly([(170, 60), (180, 50), (240, 110), (230, 120)]), hexcolor("#eb5757"))
            cv.save("presets/preset_0")
            continue
        pts = [(q["x"], q["y"]) for q in json.load(open(os.path.join(ROOT, "strokes", "%dp.json" % p)))["pos"]]
        xs, ys = [q[0] for q in pts], [q[1] for q in pts]
        scale = min((w - 70) / max(1, max(xs) - min(xs)), (h - 70) / max(1, max(ys) - min(ys)))
        ox = w / 2 - (max(xs) + min(xs)) / 2 * scale
        oy = h / 2 + (max(ys) + min(ys)) / 2 * scale
        screen = [(ox + x * scale, oy - y * scale) for x, y in pts]
        color = hexcolor(PRESET_COLORS[p])
        # Shadow, body, then the wheels at the stroke's two ends as the car carries them.
        for a, b in zip(screen, screen[1:]):
            cv.fill(seg(a[0], a[1] + 6, b[0], b[1] + 6, 9), (0, 0, 0, 0.18), (min(a[0], b[0]) - 12, min(a[1], b[1]) - 6, max(a[0], b[0]) + 12, max(a[1], b[1]) + 18))
        for a, b in zip(screen, screen[1:]):
            cv.fill(seg(a[0], a[1], b[0], b[1], 9), color, (min(a[0], b[0]) - 12, min(a[1], b[1]) - 12, max(a[0], b[0]) + 12, max(a[1], b[1]) + 12))
        for a, b in zip(screen, screen[1:]):
            cv.fill(seg(a[0], a[1] - 3, b[0], b[1] - 3, 3), mix(color, (1, 1, 1, 1), 0.35), (min(a[0], b[0]) - 6, min(a[1], b[1]) - 8, max(a[0], b[0]) + 6, max(a[1], b[1]) + 4))
        for end in (screen[0], screen[-1]):
            draw_wheel(cv, looks[0], end[0], end[1], 24)
        cv.save("presets/preset_%d" % p)


# --- shop cells and frames ----------------------------------------------------------------------
def question(cv, cx, cy, s, color):
    # A question mark from an open arc, a stem and a dot.
    arc = cut(ring(cx, cy - s * 0.32, s * 0.3, s * 0.09), rbox(cx - s * 0.25, cy - s * 0.12, s * 0.25, s * 0.22, 0))
    cv.fill(arc, color)
    cv.fill(seg(cx + s * 0.02, cy - s * 0.05, cx, cy + s * 0.16, s * 0.09), color)
    cv.fill(circle(cx, cy + s * 0.42, s * 0.11), color)


def cells():
    s = 200
    tile = rbox(s / 2, s / 2, s / 2 - 6, s / 2 - 6, 34)
    # Resting wheel cell: a soft blue-grey tile with a question mark.
    cv = Canvas(s, s)
    cv.fill(rbox(s / 2, s / 2 + 5, s / 2 - 6, s / 2 - 8, 34), (0.13, 0.16, 0.36, 0.18), soft=4)
    cv.fill(tile, hexcolor("#c9d3ee"))
    cv.fill(rbox(s / 2, s / 2, s / 2 - 16, s / 2 - 16, 26), hexcolor("#b5c1e4"))
    question(cv, s / 2, s / 2 - 10, 120, hexcolor("#ffffff"))
    cv.save("shop/cell_unknown")
    # Highlighted cell: a warm glow, the roulette's light.
    cv = Canvas(s, s)
    cv.fill(rbox(s / 2, s / 2, s / 2 - 6, s / 2 - 6, 34), hexcolor("#ffb020", 0.6), soft=6)
    cv.fill(tile, hexcolor("#ffd84a"))
    cv.fill(rbox(s / 2, s / 2, s / 2 - 16, s / 2 - 16, 26), hexcolor("#ffe98a"))
    cv.fill(ring(s / 2, s / 2, 50, 6), hexcolor("#ffffff", 0.8))
    for k in range(8):
        a = 2 * math.pi * k / 8
        cv.fill(seg(s / 2 + math.cos(a) * 62, s / 2 + math.sin(a) * 62, s / 2 + math.cos(a) * 78, s / 2 + math.sin(a) * 78, 5), hexcolor("#ffffff", 0.85))
    cv.save("shop/cell_chose")
    # Resting preset cell: wider, a pale card.
    w, h = 300, 220
    cv = Canvas(w, h)
    cv.fill(rbox(w / 2, h / 2 + 5, w / 2 - 6, h / 2 - 8, 34), (0.13, 0.16, 0.36, 0.16), soft=4)
    cv.fill(rbox(w / 2, h / 2, w / 2 - 6, h / 2 - 6, 34), hexcolor("#eef2fc"))
    cv.save("shop/cell_preset")
    # Highlighted preset cell.
    cv = Canvas(w, h)
    cv.fill(rbox(w / 2, h / 2, w / 2 - 6, h / 2 - 6, 34), hexcolor("#ffb020", 0.6), soft=6)
    cv.fill(rbox(w / 2, h / 2, w / 2 - 6, h / 2 - 6, 34), hexcolor("#ffd84a"))
    cv.fill(rbox(w / 2, h / 2, w / 2 - 16, h / 2 - 16, 26), hexcolor("#ffe98a"))
    cv.save("shop/cell_preset_chose")
    # Selection frame: a green rounded border with a tick badge in its corner.
    cv = Canvas(s, s)
    cv.fill(cut(rbox(s / 2, s / 2, s / 2 - 2, s / 2 - 2, 38), rbox(s / 2, s / 2, s / 2 - 14, s / 2 - 14, 28)), hexcolor("#27ae60"))
    cv.fill(circle(s - 30, 30, 24), hexcolor("#27ae60"))
    cv.fill(union(seg(s - 42, 30, s - 33, 40, 5), seg(s - 33, 40, s - 18, 21, 5)), hexcolor("#ffffff"))
    cv.save("shop/frame")
    # A padlock for locked presets.
    cv = Canvas(96, 96)
    cv.fill(cut(ring(48, 40, 20, 7), rbox(48, 56, 40, 16, 0)), hexcolor("#3b3f5c"))
    cv.fill(rbox(48, 62, 30, 24, 8), hexcolor("#3b3f5c"))
    cv.fill(circle(48, 58, 7), hexcolor("#ffffff"))
    cv.fill(seg(48, 58, 48, 72, 3.5), hexcolor("#ffffff"))
    cv.save("shop/lock")


# --- milestone items ----------------------------------------------------------------------------
def cup(name, metal):
    s = 360
    c, dark, light = hexcolor(metal), shade(hexcolor(metal), 0.72), mix(hexcolor(metal), (1, 1, 1, 1), 0.45)
    cv = Canvas(s, s)
    cv.fill(circle(180, 170, 150), mix(hexcolor(metal), (1, 1, 1, 1), 0.75), soft=40)
    cv.fill(union(ring(100, 130, 42, 12), ring(260, 130, 42, 12)), dark)
    cv.fill(poly([(95, 70), (265, 70), (250, 170), (215, 215), (145, 215), (110, 170)]), c)
    cv.fill(poly([(118, 84), (150, 84), (150, 190), (128, 165)]), light)
    cv.fill(rbox(180, 240, 22, 32, 6), dark)
    cv.fill(rbox(180, 290, 80, 22, 10), c)
    cv.fill(rbox(180, 318, 100, 14, 8), dark)
    cv.fill(poly([(180, 105), (192, 132), (221, 134), (198, 152), (206, 180), (180, 164), (154, 180), (162, 152), (139, 134), (168, 132)]), hexcolor("#ffffff", 0.85))
    cv.save("items/" + name)


def items():
    cup("bronze_cup", "#cd7f32")
    cup("silver_cup", "#b8c2cc")
    cup("gold_cup", "#f5c542")
    s = 360
    cv = Canvas(s, s)
    cv.fill(circle(180, 190, 150), hexcolor("#ffe9a8"), soft=40)
    cv.fill(poly([(120, 30), (170, 30), (200, 150), (150, 150)]), hexcolor("#2f80ed"))
    cv.fill(poly([(240, 30), (190, 30), (160, 150), (210, 150)]), hexcolor("#eb5757"))
    cv.fill(circle(180, 230, 95), hexcolor("#d9a520"))
    cv.fill(circle(180, 230, 78), hexcolor("#f5c542"))
    star = [(180 + math.cos(-math.pi / 2 + k * math.pi / 5) * (50 if k % 2 == 0 else 21),
             230 + math.sin(-math.pi / 2 + k * math.pi / 5) * (50 if k % 2 == 0 else 21)) for k in range(10)]
    cv.fill(poly(star), hexcolor("#fff6cf"))
    cv.save("items/medal")
    cv = Canvas(s, s)
    cv.fill(circle(180, 190, 150), hexcolor("#ffe9a8"), soft=40)
    cv.fill(poly([(60, 260), (50, 110), (120, 180), (180, 80), (240, 180), (310, 110), (300, 260)]), hexcolor("#f5c542"))
    cv.fill(rbox(180, 275, 125, 25, 10), hexcolor("#d9a520"))
    for x, col in ((110, "#eb5757"), (180, "#2f80ed"), (250, "#27ae60")):
        cv.fill(circle(x, 275, 13), hexcolor(col))
    for x, y in ((50, 105), (180, 75), (310, 105)):
        cv.fill(circle(x, y, 16), hexcolor("#fff6cf"))
    cv.save("items/crown")
    cv = Canvas(s, s)
    cv.fill(circle(180, 190, 150), hexcolor("#cfe6ff"), soft=40)
    cv.fill(poly([(180, 30), (230, 110), (230, 250), (130, 250), (130, 110)]), hexcolor("#f2f4f8"))
    cv.fill(poly([(180, 30), (230, 110), (130, 110)]), hexcolor("#eb5757"))
    cv.fill(poly([(130, 190), (85, 270), (130, 250)]), hexcolor("#eb5757"))
    cv.fill(poly([(230, 190), (275, 270), (230, 250)]), hexcolor("#eb5757"))
    cv.fill(circle(180, 160, 26), hexcolor("#2f80ed"))
    cv.fill(circle(180, 160, 16), hexcolor("#9fd0ff"))
    cv.fill(poly([(145, 255), (215, 255), (180, 335)]), hexcolor("#ffb020"))
    cv.fill(poly([(160, 255), (200, 255), (180, 305)]), hexcolor("#fff0a0"))
    cv.save("items/rocket")


def main():
    looks = wheels()
    presets(looks)
    cells()
    items()


if __name__ == "__main__":
    main()
