#!/usr/bin/env python3
"""Reads the 8-bit RGB PNGs that x_screenshot.py writes and answers questions about them.

png_check.py lit FILE X Y W H      prints the share (0 to 1) of pixels in the box brighter than grey 60
png_check.py mean FILE X Y W H     prints the mean R G B of the box
"""
import struct
import sys
import zlib


def read_rgb(path):
    png = open(path, "rb").read()
    w, h = struct.unpack(">II", png[16:24])
    idat = b""
    pos = 8
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        if kind == b"IDAT":
            idat += png[pos + 8:pos + 8 + length]
        pos += 12 + length
    return w, h, zlib.decompress(idat)


def pixels(path, x, y, w, h):
    width, height, raw = read_rgb(path)
    for py in range(max(0, y), min(height, y + h)):
        for px in range(max(0, x), min(width, x + w)):
            o = py * (width * 3 + 1) + 1 + px * 3
            yield raw[o], raw[o + 1], raw[o + 2]


def main():
    what, path = sys.argv[1], sys.argv[2]
    x, y, w, h = map(int, sys.argv[3:7])
    box = list(pixels(path, x, y, w, h))
    if what == "lit":
        print("%.4f" % (sum(1 for p in box if sum(p) > 180) / max(1, len(box))))
    elif what == "mean":
        n = max(1, len(box))
        print(" ".join("%d" % (sum(p[i] for p in box) // n) for i in range(3)))
    else:
        sys.exit("png_check: unknown question " + what)


if __name__ == "__main__":
    main()
