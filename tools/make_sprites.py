#!/usr/bin/env python3
"""Authoring tool for the interface icons: writes content/sprites/ui/*.png.

Each icon is a few signed-distance shapes, white on transparent (the widget's colour tints them),
except the coin, which carries its own colours. Rendered with 4 x 4 supersampling; standard
library only. Edit the shapes and run it again; the PNGs are what the game reads.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "sprites", "ui")
SIZE = 128
SS = 4


def png(path, w, h, rgba):
    raw = b"".join(b"\x00" + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


# --- signed distances (negative inside), coordinates in 0..1, y down ---------------------------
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
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - w
    return d


def poly(points):
    def d(x, y):
        best, inside = 1e9, False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            best = min(best, seg(ax, ay, bx, by, 0)(x, y))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -best if inside else best
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def cut(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def render(layers):
    """layers: list of (distance function, (r, g, b)) painted in order."""
    px = bytearray(SIZE * SIZE * 4)
    step = 1.0 / (SIZE * SS)
    for j in range(SIZE):
        for i in range(SIZE):
            r = g = b = a = 0.0
            for sj in range(SS):
                for si in range(SS):
                    x, y = (i * SS + si + 0.5) * step, (j * SS + sj + 0.5) * step
                    cr = cg = cb = ca = 0.0
                    for f, col in layers:
                        if f(x, y) <= 0:
                            cr, cg, cb, ca = col[0], col[1], col[2], 1.0
                    r, g, b, a = r + cr * ca, g + cg * ca, b + cb * ca, a + ca
            n = SS * SS
            o = (j * SIZE + i) * 4
            if a > 0:
                px[o:o + 4] = bytes([round(255 * r / a), round(255 * g / a), round(255 * b / a), round(255 * a / n)])
    return px


WHITE = (1, 1, 1)


def car_shape():
    body = union(rbox(0.5, 0.52, 0.38, 0.12, 0.08), rbox(0.45, 0.38, 0.2, 0.1, 0.07))
    windows = union(rbox(0.38, 0.38, 0.07, 0.05, 0.02), rbox(0.54, 0.38, 0.07, 0.05, 0.02))
    wheels = union(circle(0.28, 0.67, 0.1), circle(0.72, 0.67, 0.1))
    hubs = union(circle(0.28, 0.67, 0.04), circle(0.72, 0.67, 0.04))
    return cut(union(cut(body, windows), cut(wheels, hubs)), union(ring(0.28, 0.67, 0.1, 0.018), ring(0.72, 0.67, 0.1, 0.018)))


def phone():
    return cut(rbox(0.5, 0.5, 0.17, 0.3, 0.06), union(rbox(0.5, 0.47, 0.11, 0.2, 0.02), circle(0.5, 0.73, 0.025)))


def gear():
    teeth = union(*[seg(0.5 + 0.22 * math.cos(a), 0.5 + 0.22 * math.sin(a), 0.5 + 0.4 * math.cos(a), 0.5 + 0.4 * math.sin(a), 0.07)
                    for a in [i * math.pi / 4 for i in range(8)]])
    return cut(union(circle(0.5, 0.5, 0.29), teeth), circle(0.5, 0.5, 0.12))


ICONS = {
    "gear": lambda: [(gear(), WHITE)],
    "car": lambda: [(car_shape(), WHITE)],
    "car_ok": lambda: [(car_shape(), WHITE),
                       (circle(0.8, 0.25, 0.16), (0.27, 0.78, 0.42)),
                       (union(seg(0.72, 0.25, 0.78, 0.31, 0.025), seg(0.78, 0.31, 0.89, 0.19, 0.025)), WHITE)],
    "taptik_on": lambda: [(union(phone(),
                                 seg(0.2, 0.35, 0.2, 0.65, 0.03), seg(0.1, 0.3, 0.1, 0.7, 0.03),
                                 seg(0.8, 0.35, 0.8, 0.65, 0.03), seg(0.9, 0.3, 0.9, 0.7, 0.03)), WHITE)],
    "taptik_off": lambda: [(cut(phone(), seg(0.2, 0.85, 0.8, 0.15, 0.06)), WHITE),
                           (seg(0.22, 0.83, 0.78, 0.17, 0.03), WHITE)],
    "shop": lambda: [(union(cut(rbox(0.5, 0.6, 0.3, 0.24, 0.06), circle(0.5, 0.55, 0.0)),
                            ring(0.5, 0.36, 0.14, 0.035)), WHITE),
                     (circle(0.5, 0.6, 0.07), (0.85, 0.9, 1.0))],
    "missions": lambda: [(cut(rbox(0.5, 0.5, 0.3, 0.36, 0.07),
                              union(seg(0.36, 0.32, 0.66, 0.32, 0.03), seg(0.36, 0.5, 0.66, 0.5, 0.03),
                                    seg(0.36, 0.68, 0.56, 0.68, 0.03))), WHITE),
                         (circle(0.74, 0.74, 0.15), (1.0, 0.8, 0.16)),
                         (union(seg(0.67, 0.74, 0.72, 0.8, 0.022), seg(0.72, 0.8, 0.82, 0.68, 0.022)), WHITE)],
    "pencil": lambda: [(union(seg(0.28, 0.72, 0.72, 0.28, 0.1), poly([(0.15, 0.85), (0.2, 0.66), (0.34, 0.8)])), WHITE)],
    "coin": lambda: [(circle(0.5, 0.5, 0.44), (0.85, 0.52, 0.05)),
                     (circle(0.5, 0.47, 0.4), (1.0, 0.8, 0.16)),
                     (ring(0.5, 0.47, 0.3, 0.03), (1.0, 0.93, 0.55)),
                     (rbox(0.5, 0.47, 0.05, 0.16, 0.03), (0.92, 0.62, 0.08))],
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, layers in ICONS.items():
        png(os.path.join(OUT, name + ".png"), SIZE, SIZE, render(layers()))
        print("wrote", name)


if __name__ == "__main__":
    main()
