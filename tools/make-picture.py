#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the data window's picture: a school under the sun, an apple and
books in front. Writes app/picture.jpg (200 x 255); needs only Python and
ImageMagick's convert.

    python3 tools/make-picture.py
"""
import math
import os
import subprocess
import tempfile

WIDTH, HEIGHT = 200, 255
SCALE = 4  # drawn larger, then averaged down for smooth edges
W, H = WIDTH * SCALE, HEIGHT * SCALE

pixels = bytearray(W * H * 3)


def put(x, y, colour):
    i = (y * W + x) * 3
    pixels[i:i + 3] = bytes(colour)


def fill(box, inside, colour):
    """Paints colour where inside(x, y) holds, x and y in picture units."""
    left, top, right, bottom = (int(v * SCALE) for v in box)
    for py in range(max(0, top), min(H, bottom + 1)):
        y = (py + 0.5) / SCALE
        for px in range(max(0, left), min(W, right + 1)):
            x = (px + 0.5) / SCALE
            if inside(x, y):
                put(px, py, colour)


def rect(x0, y0, x1, y1, colour):
    fill((x0, y0, x1, y1), lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour)


def ellipse(cx, cy, rx, ry, colour):
    fill((cx - rx, cy - ry, cx + rx, cy + ry),
         lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, colour)


def polygon(points, colour):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]

    def inside(x, y):
        crossings = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                crossings = not crossings
        return crossings

    fill((min(xs), min(ys), max(xs), max(ys)), inside, colour)


def sky():
    for py in range(H):
        t = py / H
        colour = (int(120 + 100 * t), int(185 + 55 * t), int(235 + 15 * t))
        for px in range(W):
            put(px, py, colour)


def sun(cx, cy):
    for k in range(12):
        angle = k * math.pi / 6
        tip = (cx + 34 * math.cos(angle), cy + 34 * math.sin(angle))
        side = 0.16
        polygon([(cx + 18 * math.cos(angle - side), cy + 18 * math.sin(angle - side)), tip,
                 (cx + 18 * math.cos(angle + side), cy + 18 * math.sin(angle + side))], (255, 196, 40))
    ellipse(cx, cy, 19, 19, (255, 214, 64))
    ellipse(cx - 5, cy - 5, 8, 8, (255, 232, 140))


def cloud(cx, cy):
    for dx, dy, r in ((-14, 2, 9), (-4, -4, 12), (9, -1, 10), (18, 3, 7)):
        ellipse(cx + dx, cy + dy, r, r * 0.8, (250, 252, 255))
    rect(cx - 20, cy + 2, cx + 22, cy + 8, (250, 252, 255))


def school():
    brick, shade, trim = (196, 86, 62), (160, 64, 48), (245, 236, 214)
    rect(22, 118, 178, 202, brick)            # the main block
    rect(22, 112, 178, 119, trim)             # cornice
    rect(70, 96, 130, 202, shade)             # the middle part stands out
    polygon([(64, 98), (100, 70), (136, 98)], (120, 60, 52))   # gable
    polygon([(72, 95), (100, 76), (128, 95)], trim)
    ellipse(100, 88, 7, 7, (255, 255, 255))   # the clock
    rect(99.5, 82.5, 100.7, 88.5, (40, 40, 40))
    rect(100, 87.6, 104.5, 88.8, (40, 40, 40))
    rect(99.4, 50, 100.8, 72, (90, 90, 90))   # the flag on its pole
    rect(100.8, 50, 116, 55, (255, 255, 255))
    rect(100.8, 55, 116, 60, (40, 90, 200))
    rect(100.8, 60, 116, 65, (214, 40, 40))

    glass, frame = (170, 214, 240), (250, 248, 240)
    for x in (30, 50, 142, 162):
        for y in (126, 160):
            rect(x - 1.5, y - 1.5, x + 11.5, y + 19.5, frame)
            rect(x, y, x + 10, y + 18, glass)
            rect(x + 4.4, y, x + 5.6, y + 18, frame)
            rect(x, y + 7.5, x + 10, y + 8.7, frame)
    for x in (78, 111):
        rect(x - 1.5, 106.5, x + 11.5, 126.5, frame)
        rect(x, 108, x + 10, 125, glass)
    rect(86, 160, 114, 202, trim)             # the door under its arch
    ellipse(100, 160, 14, 10, trim)
    rect(89, 162, 111, 202, (118, 72, 40))
    ellipse(100, 162, 11, 8, (118, 72, 40))
    rect(99.4, 160, 100.6, 202, (80, 48, 26))
    rect(84, 130, 116, 142, trim)             # the sign over the door
    for k in range(6):
        rect(88 + k * 4.4, 135, 90.6 + k * 4.4, 137.5, (150, 60, 48))


def ground():
    rect(0, 200, WIDTH, HEIGHT, (96, 170, 72))
    polygon([(88, 202), (112, 202), (134, HEIGHT), (66, HEIGHT)], (226, 206, 160))
    for x in (8, 186):
        ellipse(x, 190, 13, 18, (60, 132, 60))   # bushes at the corners
        ellipse(x + 3, 184, 8, 9, (84, 156, 72))


def books():
    rect(12, 236, 62, 246, (40, 90, 170))
    rect(12, 236, 62, 238, (230, 230, 220))
    rect(16, 226, 58, 236, (200, 60, 60))
    rect(16, 226, 58, 228, (230, 230, 220))
    rect(20, 217, 56, 226, (70, 150, 80))
    rect(20, 217, 56, 219, (230, 230, 220))
    polygon([(26, 218), (44, 206), (48, 209), (30, 221)], (250, 200, 60))   # a pencil on top
    polygon([(44, 206), (52, 202), (48, 209)], (240, 210, 170))


def apple():
    ellipse(154, 230, 15, 14, (210, 30, 40))
    ellipse(170, 230, 15, 14, (210, 30, 40))
    ellipse(156, 225, 5, 4, (240, 110, 110))
    rect(161.4, 208, 163, 219, (100, 60, 30))
    polygon([(163, 214), (174, 207), (180, 210), (169, 216)], (60, 150, 50))


def write_jpeg(path):
    small = bytearray(WIDTH * HEIGHT * 3)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            for c in range(3):
                total = 0
                for sy in range(SCALE):
                    row = ((y * SCALE + sy) * W + x * SCALE) * 3 + c
                    total += sum(pixels[row + 3 * sx] for sx in range(SCALE))
                small[(y * WIDTH + x) * 3 + c] = total // (SCALE * SCALE)
    with tempfile.TemporaryDirectory() as folder:
        ppm = os.path.join(folder, 'picture.ppm')
        with open(ppm, 'wb') as out:
            out.write(b'P6\n%d %d\n255\n' % (WIDTH, HEIGHT))
            out.write(small)
        subprocess.run(['convert', ppm, '-strip', '-quality', '92', path], check=True)


def main():
    sky()
    sun(36, 36)
    cloud(142, 30)
    cloud(166, 76)
    school()
    ground()
    books()
    apple()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    write_jpeg(os.path.join(root, 'app', 'picture.jpg'))


if __name__ == '__main__':
    main()
