#!/usr/bin/env python3
"""Authoring tool for the wallet, mission and gift-chest sprites: writes content/sprites/progression/*.png.

Every picture is a stack of simple shapes (discs, rings, rounded boxes) drawn back to front with
anti-aliased edges from their signed distances; a shape with an outline is drawn twice, grown by
the outline width in the dark colour first. Edit the stacks and run it again; the PNGs are what the
game reads. Needs only the standard library.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "sprites", "progression")


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return d


def grown(shape, by):
    return lambda x, y: shape(x, y) - by


def clipped(shape, clip):
    """The part of `shape` inside `clip`."""
    return lambda x, y: max(shape(x, y), clip(x, y))


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def render(width, height, layers):
    """layers: (shape, (r, g, b, a)) back to front; coordinates in pixels, y down."""
    rows = []
    for py in range(height):
        row = bytearray()
        for px in range(width):
            x, y = px + 0.5, py + 0.5
            r = g = b = a = 0.0
            for shape, (cr, cg, cb, ca) in layers:
                cover = min(max(0.5 - shape(x, y), 0.0), 1.0) * ca
                if cover <= 0.0:
                    continue
                # "over" compositing with straight colours
                out_a = cover + a * (1.0 - cover)
                r = (cr * cover + r * a * (1.0 - cover)) / out_a
                g = (cg * cover + g * a * (1.0 - cover)) / out_a
                b = (cb * cover + b * a * (1.0 - cover)) / out_a
                a = out_a
            row += bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))
        rows.append(bytes(row))
    return rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def rgb(hex_colour, alpha=1.0):
    v = int(hex_colour.lstrip("#"), 16)
    return ((v >> 16) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, alpha)


INK = rgb("#2a2350")
GOLD = rgb("#ffc933")
GOLD_DARK = rgb("#e59a12")
GOLD_LIGHT = rgb("#fff1a6")


def outlined(shape, fill, width=5.0, ink=INK):
    return [(grown(shape, width), ink), (shape, fill)]


def coin():
    s = 128
    c = s / 2
    layers = outlined(disc(c, c, 54), GOLD_DARK, 6)
    layers += [(disc(c, c - 3, 48), GOLD), (ring(c, c - 3, 36, 3.5), GOLD_DARK)]
    layers += [(box(c, c - 3, 7, 19, 6), GOLD_DARK)]
    layers += [(clipped(ring(c, c - 3, 44, 3), box(c - 26, c - 30, 20, 16)), GOLD_LIGHT)]
    return s, s, layers


def key_shape(s):
    head = ring(36, s / 2, 21, 9)
    shaft = box(88, s / 2, 30, 8, 4)
    teeth = union(box(100, s / 2 + 17, 6, 11, 3), box(114, s / 2 + 14, 5, 8, 3))
    return union(head, shaft, teeth)


def key(filled):
    s = 128
    shape = key_shape(s)
    if not filled:
        return s, s, [(grown(shape, 5), rgb("#ffffff", 0.55)), (shape, rgb("#8c8fb8", 0.55))]
    layers = outlined(shape, GOLD, 5)
    layers += [(clipped(ring(36, s / 2 - 2, 21, 3), box(28, s / 2 - 16, 20, 10)), GOLD_LIGHT)]
    layers += [(box(90, s / 2 - 3, 24, 2, 1), GOLD_LIGHT)]
    return s, s, layers


WOOD = rgb("#c2673a")
WOOD_DARK = rgb("#8e4424")
WOOD_LIGHT = rgb("#dc8551")


def chest(opened):
    w, h = 224, 200
    cx = w / 2
    body = box(cx, 140, 92, 48, 14)
    layers = outlined(body, WOOD, 6)
    layers += [(box(cx, 160, 86, 22, 10), WOOD_DARK)]
    if opened:
        inside = box(cx, 92, 86, 16, 8)
        lid = box(cx, 40, 88, 22, 12)
        layers = [(disc(cx, 90, 84), rgb("#fff3a8", 0.55)), (disc(cx, 80, 70), rgb("#fffbe0", 0.7))] + layers
        layers += outlined(inside, rgb("#4a2316"), 5)
        layers += outlined(lid, WOOD_LIGHT, 6)
        layers += [(box(cx - 52, 40, 10, 22, 3), GOLD), (box(cx + 52, 40, 10, 22, 3), GOLD)]
        for sx, sy, r in ((cx - 30, 18, 7), (cx + 36, 12, 5), (cx + 6, 4, 4)):
            layers += [(disc(sx, sy, r), rgb("#ffffff"))]
    else:
        lid = box(cx, 80, 96, 34, 18)
        layers += outlined(lid, WOOD_LIGHT, 6)
        layers += [(box(cx, 104, 94, 7, 3), WOOD_DARK)]
        layers += [(box(cx - 54, 112, 11, 74, 3), GOLD), (box(cx + 54, 112, 11, 74, 3), GOLD)]
        layers += outlined(box(cx, 112, 20, 24, 7), GOLD, 5)
        layers += [(box(cx, 116, 4, 9, 2), INK), (disc(cx, 108, 6), INK)]
    return w, h, layers


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "coin": coin(),
        "key": key(True),
        "key_empty": key(False),
        "chest": chest(False),
        "chest_open": chest(True),
    }
    for name, (w, h, layers) in pictures.items():
        path = os.path.join(OUT, name + ".png")
        write_png(path, w, h, render(w, h, layers))
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
