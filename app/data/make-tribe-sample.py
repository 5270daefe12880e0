#!/usr/bin/env python3
"""Paints the tribe dialog's sample picture: TribeSample.bmp, 176 x 120 pixels, 24-bit, uncompressed.

Four warriors, one per tribe (Blue, Red, Yellow, Green from the left), stand in a meadow, each with the
tribe's banner. Their clothing, helmets and banners are painted only in the game's standard tribe
shades, and every other pixel of the picture is kept off those 31 colours, so the tribe dialog can find
the tribe pixels by colour and recolour them. Standard library only; the output is the same on every run.

    python3 make-tribe-sample.py [output.bmp]     (default: TribeSample.bmp beside this script)
"""

import math
import os
import struct
import sys

WIDTH, HEIGHT = 176, 120

# [tribe][shade] as (red, green, blue); shade 0 is the darkest. (57, 0, 0) stands twice.
STANDARD_SHADES = [
    [(16, 33, 66), (23, 35, 67), (33, 49, 107), (41, 57, 156), (49, 57, 206), (74, 82, 214), (99, 107, 222),
     (132, 140, 239)],
    [(24, 16, 8), (57, 0, 0), (90, 0, 0), (123, 0, 0), (165, 16, 0), (181, 57, 24), (198, 115, 74),
     (239, 173, 123)],
    [(57, 0, 0), (74, 33, 24), (107, 49, 42), (132, 82, 24), (165, 115, 16), (189, 148, 33), (222, 181, 57),
     (255, 214, 90)],
    [(0, 33, 16), (16, 99, 57), (23, 103, 63), (33, 140, 74), (41, 173, 99), (57, 206, 115), (99, 222, 156),
     (148, 247, 206)],
]
TRIBE_COLOURS = {c for ramp in STANDARD_SHADES for c in ramp}
assert len(TRIBE_COLOURS) == 31


def clamp(v, lo=0, hi=255):
    return max(lo, min(hi, int(round(v))))


def scenery(c):
    """A colour of the scenery, moved off the tribe colours should it land on one."""
    r, g, b = (clamp(v) for v in c)
    while (r, g, b) in TRIBE_COLOURS:
        b = b + 1 if b < 255 else b - 3
    return (r, g, b)


class Rand:
    """A small fixed generator, so that the picture never changes between runs."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x7FFFFFFF


class Canvas:
    def __init__(self):
        self.pixels = [[(0, 0, 0)] * WIDTH for _ in range(HEIGHT)]
        self.tribe = [[False] * WIDTH for _ in range(HEIGHT)]

    def put(self, x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.pixels[y][x] = scenery(colour)
            self.tribe[y][x] = False

    def put_shade(self, x, y, tribe, shade):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.pixels[y][x] = STANDARD_SHADES[tribe][max(0, min(7, shade))]
            self.tribe[y][x] = True

    def bmp(self):
        row_bytes = WIDTH * 3
        assert row_bytes % 4 == 0
        image = bytearray()
        for y in range(HEIGHT - 1, -1, -1):  # bottom-up
            for r, g, b in self.pixels[y]:
                image += bytes((b, g, r))
        file_header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(image), 0, 0, 14 + 40)
        info_header = struct.pack('<IiiHHIIiiII', 40, WIDTH, HEIGHT, 1, 24, 0, len(image), 3780, 3780, 0, 0)
        return file_header + info_header + bytes(image)


def ellipse(cx, cy, rx, ry):
    points = set()
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                points.add((x, y))
    return points


def trapezoid(top, bottom, cx, top_half, bottom_half):
    points = set()
    for y in range(top, bottom + 1):
        t = (y - top) / max(1, bottom - top)
        half = top_half + (bottom_half - top_half) * t
        for x in range(int(math.floor(cx - half)), int(math.ceil(cx + half))):
            points.add((x, y))
    return points


def rect(left, top, right, bottom):
    return {(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1)}


def edge(mask):
    return {(x, y) for (x, y) in mask
            if any((x + dx, y + dy) not in mask for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))}


def paint_shaded(canvas, tribe, mask, left, right, top, bottom, bias=0, outline=True):
    """Clothing lit from the upper left: lighter towards the left and the top, shade 0 as its seam."""
    rim = edge(mask) if outline else set()
    for (x, y) in mask:
        if (x, y) in rim:
            canvas.put_shade(x, y, tribe, 0)
            continue
        u = (x + 0.5 - left) / max(1, right - left)   # 0 at the left, 1 at the right
        v = (y + 0.5 - top) / max(1, bottom - top)    # 0 at the top, 1 at the bottom
        light = 1.0 - 0.75 * u - 0.3 * v
        shade = 1 + int(light * 7.0) + bias
        canvas.put_shade(x, y, tribe, max(1, min(7, shade)))


def paint_scenery(canvas):
    rnd = Rand(20240611)
    horizon = 66
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if y < horizon:
                t = y / horizon
                canvas.put(x, y, (118 + 80 * t, 168 + 52 * t, 226 + 16 * t))
            else:
                t = (y - horizon) / (HEIGHT - horizon)
                n = rnd.next()
                canvas.put(x, y, (96 + 30 * t + 18 * n, 146 - 16 * t + 22 * n, 62 + 10 * n))
    # the sun and a few clouds
    for (x, y) in ellipse(150, 14, 8, 8):
        canvas.put(x, y, (255, 246, 196))
    for cx, cy, rx, ry in ((30, 16, 14, 4), (42, 13, 9, 4), (98, 24, 12, 3), (108, 21, 8, 3)):
        for (x, y) in ellipse(cx, cy, rx, ry):
            canvas.put(x, y, (246, 248, 252))
    # far hills
    for x in range(WIDTH):
        ridge = horizon - 8 - 6 * math.sin(x / 17.0) - 3 * math.sin(x / 6.3 + 1.0)
        for y in range(int(ridge), horizon):
            shade = (y - ridge) / 14.0
            canvas.put(x, y, (104 - 16 * shade, 138 - 10 * shade, 128 - 30 * shade))
    # a path across the meadow
    for y in range(horizon, HEIGHT):
        t = (y - horizon) / (HEIGHT - horizon)
        centre = 88 + 20 * math.sin(t * 2.2)
        half = 4 + 22 * t
        for x in range(int(centre - half), int(centre + half)):
            n = rnd.next()
            canvas.put(x, y, (176 + 20 * n, 148 + 16 * n, 104 + 10 * n))
    # tufts of grass
    for _ in range(90):
        x = int(rnd.next() * WIDTH)
        y = horizon + 3 + int(rnd.next() * (HEIGHT - horizon - 4))
        for dy in range(3):
            canvas.put(x, y - dy, (64, 116, 44))
        canvas.put(x - 1, y - 1, (72, 126, 50))
        canvas.put(x + 1, y - 1, (72, 126, 50))


def paint_banner(canvas, tribe, pole_x, top):
    for y in range(top - 2, 107):
        canvas.put(pole_x, y, (122, 86, 52))
        canvas.put(pole_x + 1, y, (94, 64, 38))
    canvas.put(pole_x, top - 3, (212, 196, 120))
    canvas.put(pole_x + 1, top - 3, (170, 150, 90))
    flag = set()
    for x in range(pole_x + 2, pole_x + 16):
        wave = 1.6 * math.sin((x - pole_x) / 2.6)
        for y in range(int(top + wave), int(top + 12 + wave)):
            flag.add((x, y))
    rim = edge(flag)
    for (x, y) in flag:
        if (x, y) in rim:
            canvas.put_shade(x, y, tribe, 0)
            continue
        wave = math.cos((x - pole_x) / 2.6)       # the folds catch the light
        v = (y - top) / 12.0
        shade = 4 + int(round(3.4 * wave - 1.2 * v))
        canvas.put_shade(x, y, tribe, max(1, min(7, shade)))


def paint_warrior(canvas, tribe, cx):
    feet = 107
    # boots
    for (x, y) in rect(cx - 6, feet - 4, cx - 1, feet) | rect(cx + 1, feet - 4, cx + 6, feet):
        canvas.put(x, y, (70, 46, 30) if y < feet else (44, 30, 22))
    # trousers, darker than the tunic
    for left, right in ((cx - 5, cx - 1), (cx + 1, cx + 5)):
        paint_shaded(canvas, tribe, rect(left, 88, right, feet - 5), cx - 6, cx + 6, 88, feet - 5, bias=-2)
    # sleeves and hands
    for left in (cx - 11, cx + 8):
        arm = rect(left, 67, left + 3, 81)
        paint_shaded(canvas, tribe, arm, cx - 11, cx + 11, 64, 84, bias=-1)
        for (x, y) in rect(left, 82, left + 3, 85):
            canvas.put(x, y, (226, 182, 142) if x < cx else (190, 146, 108))
    # tunic
    tunic = trapezoid(65, 92, cx, 8, 10)
    paint_shaded(canvas, tribe, tunic, cx - 10, cx + 10, 65, 92)
    for (x, y) in rect(cx - 9, 81, cx + 8, 82):
        canvas.put(x, y, (104, 66, 36) if y == 81 else (80, 50, 28))
    canvas.put(cx - 1, 81, (214, 190, 96))
    canvas.put(cx, 81, (214, 190, 96))
    # neck and head
    for (x, y) in rect(cx - 2, 62, cx + 1, 65):
        canvas.put(x, y, (200, 156, 118))
    for (x, y) in ellipse(cx, 57, 5.5, 6.5):
        canvas.put(x, y, (232, 190, 152) if x < cx + 2 else (202, 158, 120))
    canvas.put(cx - 3, 57, (30, 26, 34))
    canvas.put(cx + 1, 57, (30, 26, 34))
    for (x, y) in rect(cx - 2, 60, cx, 60):
        canvas.put(x, y, (170, 104, 92))
    # helmet in the tribe's lightest shades, with a crest
    helmet = {(x, y) for (x, y) in ellipse(cx, 55, 6.5, 6.5) if y <= 54}
    paint_shaded(canvas, tribe, helmet, cx - 7, cx + 7, 48, 55, bias=2)
    crest = rect(cx - 1, 45, cx, 48)
    for (x, y) in crest:
        canvas.put_shade(x, y, tribe, 7 if x < cx else 5)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                              'TribeSample.bmp')
    canvas = Canvas()
    paint_scenery(canvas)
    for tribe, cx in enumerate((20, 62, 104, 146)):
        paint_banner(canvas, tribe, cx + 13, 40)
        paint_warrior(canvas, tribe, cx)

    # Every tribe colour is in the picture, and only on the tribes' clothing and banners.
    used = {canvas.pixels[y][x] for y in range(HEIGHT) for x in range(WIDTH) if canvas.tribe[y][x]}
    missing = TRIBE_COLOURS - used
    assert not missing, 'tribe colours not painted: %s' % sorted(missing)
    assert all((canvas.pixels[y][x] in TRIBE_COLOURS) == canvas.tribe[y][x]
               for y in range(HEIGHT) for x in range(WIDTH))

    data = canvas.bmp()
    assert len(data) == 63414
    with open(out, 'wb') as f:
        f.write(data)
    count = sum(row.count(True) for row in canvas.tribe)
    print('%s: %d bytes, %d tribe pixels' % (out, len(data), count))


if __name__ == '__main__':
    main()
