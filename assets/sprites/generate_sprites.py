#!/usr/bin/env python3
# Generates the upgrade cards' pictures (RGBA PNG) from code, so they are reproducible and carry
# no third-party material: three card backgrounds and the rail-car, hero and gun icons.
# Standard library only. Run from anywhere: python3 assets/sprites/generate_sprites.py
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, name + ".png"), "wb") as out:
        out.write(png)


def card(top, bottom):
    # A rounded card with a vertical gradient and a light rim.
    w, h, r = 96, 128, 14
    def pixel(x, y):
        cx = min(max(x, r), w - 1 - r)
        cy = min(max(y, r), h - 1 - r)
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        if d > r:
            return (0, 0, 0, 0)
        t = y / (h - 1)
        c = [int(top[i] * (1 - t) + bottom[i] * t) for i in range(3)]
        if d > r - 3 or x < 3 or y < 3 or x > w - 4 or y > h - 4:
            c = [min(255, v + 60) for v in c]
        return (c[0], c[1], c[2], 255)
    return w, h, pixel


def icon(shapes):
    # Filled shapes on a transparent 64x64 square: ("rect", x0, y0, x1, y1, colour) and
    # ("disc", cx, cy, radius, colour); later shapes paint over earlier ones.
    def pixel(x, y):
        out = (0, 0, 0, 0)
        for s in shapes:
            if s[0] == "rect" and s[1] <= x <= s[3] and s[2] <= y <= s[4]:
                out = s[5] + (255,)
            elif s[0] == "disc" and (x - s[1]) ** 2 + (y - s[2]) ** 2 <= s[3] ** 2:
                out = s[4] + (255,)
        return out
    return 64, 64, pixel


DARK = (40, 40, 46)
WHITE = (245, 245, 240)
write("CardRailCar", *card((70, 120, 200), (30, 60, 130)))
write("CardHero", *card((220, 150, 60), (150, 80, 30)))
write("CardGun", *card((90, 170, 90), (40, 100, 50)))
write("IconRailCar", *icon([("rect", 8, 18, 56, 44, WHITE), ("rect", 12, 22, 26, 32, DARK), ("rect", 30, 22, 44, 32, DARK),
                            ("disc", 18, 48, 6, DARK), ("disc", 46, 48, 6, DARK), ("rect", 2, 40, 62, 42, WHITE)]))
write("IconHero", *icon([("disc", 32, 16, 10, WHITE), ("rect", 20, 28, 44, 50, WHITE), ("rect", 22, 50, 30, 62, WHITE),
                         ("rect", 34, 50, 42, 62, WHITE), ("rect", 44, 30, 60, 36, DARK)]))
write("IconGun", *icon([("rect", 10, 40, 54, 56, WHITE), ("disc", 32, 36, 12, WHITE), ("rect", 30, 14, 60, 22, DARK),
                        ("rect", 30, 26, 60, 34, DARK)]))
