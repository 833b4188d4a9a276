#!/usr/bin/env python3
"""Saves the X screen, or a rectangle of it, as a PNG: x_screenshot.py OUT.png [X Y WIDTH HEIGHT]."""
import ctypes
import ctypes.util
import struct
import sys
import zlib

ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int)] + [
        ("rest", ctypes.c_byte * 256)]


def grab(x=None, y=None, w=None, h=None):
    """The screen, or a rectangle of it, as (width, height, RGB bytes row by row)."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("x_screenshot: no display")
    root = x11.XDefaultRootWindow(display)
    if x is None:
        attributes = XWindowAttributes()
        x11.XGetWindowAttributes(display, root, ctypes.byref(attributes))
        x, y, w, h = 0, 0, attributes.width, attributes.height
    image = x11.XGetImage(display, root, x, y, w, h, ALL_PLANES, ZPIXMAP).contents
    stride = image.bytes_per_line
    raw = ctypes.string_at(image.data, stride * h)
    x11.XCloseDisplay(display)
    rgb = bytearray(w * h * 3)
    for row in range(h):
        line = raw[row * stride:row * stride + w * 4]
        out = rgb[row * w * 3:(row + 1) * w * 3]
        out[0::3] = line[2::4]
        out[1::3] = line[1::4]
        out[2::3] = line[0::4]
        rgb[row * w * 3:(row + 1) * w * 3] = out
    return w, h, bytes(rgb)


def write_png(path, w, h, rgb):
    rows = bytearray()
    for row in range(h):
        rows.append(0)
        rows += rgb[row * w * 3:(row + 1) * w * 3]

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 6)))
        f.write(chunk(b"IEND", b""))


def main():
    out = sys.argv[1]
    if len(sys.argv) > 5:
        w, h, rgb = grab(*map(int, sys.argv[2:6]))
    else:
        w, h, rgb = grab()
    write_png(out, w, h, rgb)


if __name__ == "__main__":
    main()
