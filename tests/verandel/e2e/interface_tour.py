#!/usr/bin/env python3
"""The real program on the X display in $DISPLAY, driven by a real pointer (xdotool), with a
fresh home: the splash goes, the help screen shows on a first start and a click closes it, the
toolbar buttons stand where the layout puts them, every symmetry type and every brush is chosen
and painted, the brush panel's Size slider is dragged, the background turns white, the pause
freezes the picture and the glow goes to 0. A screenshot of each step is kept.

Usage: interface_tour.py PROGRAM OUTPUT_DIR
"""
import math
import os
import subprocess
import sys
import tempfile
import time

import interface
from interface import click, pixel, toolbar_button_centre, toolbar_shows
from x_screenshot import grab, write_png

WX, WY, W, H = 310, 90, 1300, 900
BUTTON_PITCH = 56
BACKGROUND, GRADIENT, PALETTE, BRUSH, SYMMETRY, GLOW, PAUSE, OVERFLOW = range(8)


def fail(message):
    sys.exit("interface_tour: " + message)


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def shot(out, name):
    w, h, rgb = grab(WX, WY, W, H)
    write_png(os.path.join(out, name + ".png"), w, h, rgb)
    return rgb


def lit_share(rgb, top=70, bottom=H - 90):
    """Share of sampled pixels of the painting (below the toolbar, above the strip, inside the
    grey surround) that are lit."""
    lit = total = 0
    for y in range(top, bottom, 3):
        for x in range(60, W - 60, 3):
            o = (y * W + x) * 3
            total += 1
            if max(rgb[o:o + 3]) > 20:
                lit += 1
    return lit / total


# Thin lines over black light about a thousandth of the samples; an empty canvas none.
PAINTED = 0.001


def wait_until(condition, seconds, what):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition():
            return
        time.sleep(0.3)
    fail("gave up waiting for " + what)


def button(index):
    return toolbar_button_centre(WX, WY, W, index)


def choose(face, entry, settle=1.5):
    """Opens a toolbar drop-down and presses one of its entries."""
    x, y = button(face)
    click(x, y)
    time.sleep(settle)
    click(x, y + BUTTON_PITCH * (entry + 1))
    time.sleep(settle)


def close_popups():
    # A press on the rotation strip closes panels and pickers and paints nothing.
    click(WX + 40, WY + H - 40)
    time.sleep(1.0)


def stroke(centre_x=W // 2, centre_y=H // 2, radius=300, steps=28):
    """Petals around a point, one move per frame or so."""
    points = []
    for i in range(steps):
        t = i * 0.22
        r = radius * math.sin(2 * t) + 40
        points.append((int(WX + centre_x + r * math.cos(t)), int(WY + centre_y + r * math.sin(t))))
    xdo("mousemove", *points[0])
    time.sleep(0.3)
    xdo("mousedown", 1)
    for p in points[1:]:
        xdo("mousemove", *p)
        time.sleep(0.25)
    xdo("mouseup", 1)
    time.sleep(1.5)


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    program = os.path.realpath(sys.argv[1])
    out = os.path.realpath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    home = tempfile.mkdtemp(prefix="verandel-tour-")
    data = os.path.join(home, ".local/share/Brimwell/Verandel/Data")
    os.makedirs(data)
    with open(os.path.join(data, "settings.xml"), "w") as f:
        f.write("<window><windowMode>0</windowMode><width>%d</width><height>%d</height><x>%d</x><y>%d</y>"
                "</window>\n" % (W, H, WX, WY))
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home)
    env.pop("XDG_DATA_HOME", None)
    env.pop("XDG_CONFIG_HOME", None)
    log = open(os.path.join(out, "interface_tour.log"), "w")
    process = subprocess.Popen([program], cwd=os.path.dirname(program), env=env, stdout=log, stderr=log)
    try:
        tour(out, home)
    finally:
        process.terminate()
        process.wait(30)
    print("interface_tour: every step passed; screenshots in " + out)


def tour(out, home):
    # The window, titled with the program's name.
    wait_until(lambda: subprocess.run(["xdotool", "search", "--name", "^Verandel$"],
                                      capture_output=True).returncode == 0, 60, "the window")

    # The splash: its picture over a grey surround, then the help screen beneath it.
    def splash_shows():
        return pixel(WX + 20, WY + H // 2) == (30, 30, 30)

    wait_until(splash_shows, 120, "the splash")
    time.sleep(0.5)
    shot(out, "splash")
    wait_until(lambda: not splash_shows(), 60, "the splash to go")
    time.sleep(1.0)
    rgb = shot(out, "help")
    if toolbar_shows(WX, WY, W):
        fail("the help screen does not cover the toolbar on a first start")
    if lit_share(rgb) < 0.02:
        fail("no help screen after the splash")
    click(WX + W // 2, WY + H // 2)
    # The gallery comes next; a new Full HD artwork from it opens the painting view.
    if not interface.dismiss(WX, WY, W, H, timeout=60):
        fail("no painting view after the help screen and the gallery")

    # The eight toolbar buttons where the layout puts them: the dark round face beside each glyph.
    for index in range(8):
        x, y = button(index)
        got = pixel(x - 22, y)
        if any(abs(c - 62) > 10 for c in got):
            fail("no toolbar button %d at (%d, %d): %s" % (index, x - WX, y - WY, got))
    shot(out, "toolbar")

    # Each symmetry type, painted on a fresh black background.
    for entry, name in enumerate(["circle", "kaleido-hexagon", "square", "kaleido-square"]):
        choose(BACKGROUND, 1)
        choose(SYMMETRY, entry)
        stroke()
        rgb = shot(out, "symmetry-" + name)
        if lit_share(rgb) < PAINTED:
            fail("nothing painted in symmetry " + name)

    # Each brush.
    for entry, name in enumerate(["normal", "hairy", "dashed", "dotted", "calligraphic"]):
        choose(BACKGROUND, 1)
        choose(BRUSH, entry)
        stroke()
        rgb = shot(out, "brush-" + name)
        if lit_share(rgb) < PAINTED:
            fail("nothing painted with the %s brush" % name)

    # The brush panel: the Size slider dragged from the Normal brush's 1.5 to its end.
    choose(BACKGROUND, 1)
    choose(BRUSH, 0)
    choose(BRUSH, 5)
    shot(out, "panel-brush")
    track_left, track_width, size_y = 531 + 21, 195, 175 + 21
    knob = track_left + round(track_width * 5 / 99)
    xdo("mousemove", WX + knob, WY + size_y)
    time.sleep(0.5)
    xdo("mousedown", 1)
    for x in range(knob, track_left + track_width + 40, 20):
        xdo("mousemove", WX + x, WY + size_y)
        time.sleep(0.2)
    xdo("mouseup", 1)
    time.sleep(1.0)
    shot(out, "panel-brush-size-dragged")
    close_popups()
    thin = lit_share(shot(out, "before-wide-stroke"))
    stroke(radius=150, steps=16)
    wide = lit_share(shot(out, "brush-size-20"))
    if wide <= thin:
        fail("the wide brush painted nothing")

    # White background: the canvas starts over in white.
    choose(BACKGROUND, 2)
    time.sleep(1.0)
    centre = pixel(WX + W // 2, WY + H // 2)
    shot(out, "background-white")
    if min(centre) < 230:
        fail("the background is not white: %s" % (centre,))
    stroke()
    shot(out, "background-white-painted")

    # Pause: two screenshots a second apart show the same painting.
    choose(BACKGROUND, 1)
    stroke()
    x, y = button(PAUSE)
    click(x, y)
    time.sleep(1.5)
    first = shot(out, "paused-1")
    time.sleep(1.0)
    second = shot(out, "paused-2")
    differing = sum(1 for i in range(W * 70 * 3, W * (H - 90) * 3, 97) if abs(first[i] - second[i]) > 8)
    if differing > 20:
        fail("the paused picture still moves (%d sampled channels differ)" % differing)
    click(x, y)

    # The glow panel, its slider dragged to 0.
    gx, gy = button(GLOW)
    click(gx, gy)
    time.sleep(1.5)
    shot(out, "panel-glow")
    glow_y = 113 + 21
    knob = 531 + 21 + round(195 * 5 / 10)
    xdo("mousemove", WX + knob, WY + glow_y)
    time.sleep(0.5)
    xdo("mousedown", 1)
    for x in range(knob, 500, -20):
        xdo("mousemove", WX + x, WY + glow_y)
        time.sleep(0.2)
    xdo("mouseup", 1)
    time.sleep(1.0)
    shot(out, "panel-glow-0")
    close_popups()
    stroke()
    shot(out, "glow-0-painted")

    # The pickers, the credits and the export.
    choose(PALETTE, 7)
    shot(out, "picker-palette")
    close_popups()
    choose(BACKGROUND, 4)
    shot(out, "picker-background")
    close_popups()
    choose(BACKGROUND, 1)
    stroke()
    choose(OVERFLOW, 2)
    time.sleep(1.0)
    shot(out, "credits")
    click(WX + W // 2, WY + H // 2)
    wait_until(lambda: toolbar_shows(WX, WY, W), 20, "a click to close the credits")
    choose(OVERFLOW, 0)
    shot(out, "exported")
    pictures = os.path.join(home, "Pictures/Verandel/Pictures")
    if not any(name.endswith(".png") for name in os.listdir(pictures)):
        fail("the export wrote no picture into " + pictures)


if __name__ == "__main__":
    main()
