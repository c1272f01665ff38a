#!/usr/bin/env python3
"""Writes the web form's app icons from the program icon's own drawing
(scripts/make_icons.py), so that they never drift from the desktop's:

  ostraven-192.png, ostraven-512.png  the picture on transparency, as the
                                      desktop icon, for the manifest
  ostraven-maskable-512.png           opaque, the picture inside the circle
                                      that every launcher's mask keeps
  apple-touch-icon.png                180 x 180, opaque: iOS paints a
                                      transparent icon's clear parts black

Only the Python 3 standard library; the output is the same on every run.
Rows are written with the PNG filter that packs each one best, which keeps
these sizes a third of what unfiltered rows would take.

Usage: python3 web/tools/make_web_icons.py OUTPUT_DIR
"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import make_icons  # noqa: E402  (the drawing, shared with the desktop icons)

# The page's own background, behind the opaque icons.
BACKGROUND = (0xe4, 0xea, 0xf0)


def picture(size):
    layers, outline, edge = make_icons.build_picture(make_icons.proportions_for(size))
    return make_icons.render(layers, outline, edge, size)


def on_background(size, inner, pixels):
    """The picture `inner` px square centred on an opaque square of `size`."""
    out = [BACKGROUND + (255,)] * (size * size)
    at = (size - inner) // 2
    for y in range(inner):
        for x in range(inner):
            r, g, b, a = pixels[y * inner + x]
            if a == 0:
                continue
            k = a / 255.0
            out[(y + at) * size + x + at] = tuple(
                int(c * k + bg * (1.0 - k) + 0.5) for c, bg in zip((r, g, b), BACKGROUND)) + (255,)
    return out


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def png_bytes(pixels, size, alpha):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    bpp = 4 if alpha else 3
    raw = bytearray()
    prev = bytes(size * bpp)
    for y in range(size):
        row = bytes(v for p in pixels[y * size:(y + 1) * size] for v in p[:bpp])
        candidates = []
        for kind in range(5):
            f = bytearray(len(row))
            for i, v in enumerate(row):
                left = row[i - bpp] if i >= bpp else 0
                up = prev[i]
                corner = prev[i - bpp] if i >= bpp else 0
                predictor = (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]
                f[i] = (v - predictor) & 0xFF
            # The usual heuristic: the smallest sum of the bytes as signed.
            candidates.append((sum(v if v < 128 else 256 - v for v in f), kind, f))
        _, kind, f = min(candidates)
        raw.append(kind)
        raw += f
        prev = row
    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    outdir = argv[1]
    os.makedirs(outdir, exist_ok=True)
    files = {
        "ostraven-192.png": png_bytes(picture(192), 192, True),
        "ostraven-512.png": png_bytes(picture(512), 512, True),
        # The safe zone is the centred circle of 40 % radius: the picture's
        # square fits inside it at 0.8 / sqrt(2) of the side.
        "ostraven-maskable-512.png": png_bytes(on_background(512, 288, picture(288)), 512, False),
        "apple-touch-icon.png": png_bytes(on_background(180, 148, picture(148)), 180, False),
    }
    for name, data in files.items():
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv)
