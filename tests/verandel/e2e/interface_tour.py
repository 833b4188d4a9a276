#!/usr/bin/env python3
"""The real program on an X display of its own, driven by a real pointer (xdotool), with a
fresh home: the splash goes, the help screen shows on a first start and a click closes it, the
toolbar buttons stand where the layout puts them, every symmetry type and every brush is chosen
and painted, the brush panel's Size slider is dragged, the background turns white, the pause
freezes the picture and the glow goes to 0. A screenshot of each step is kept.

Usage: interface_tour.py PROGRAM OUTPUT_DIR
"""
import math
import os
import time

import interface
from x_program import Failure, click, drag, grab, pixel, run_end_to_end, wait_for, write_png

WX, WY, W, H = 310, 90, 1300, 900
BUTTON_PITCH = 56
BACKGROUND, GRADIENT, PALETTE, BRUSH, SYMMETRY, GLOW, PAUSE, OVERFLOW = range(8)


def fail(message):
    raise Failure(message)


def shot(out, name):
    image = grab(WX, WY, W, H)
    write_png(os.path.join(out, name + ".png"), image)
    return image.rgb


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
    wait_for(condition, what, max(seconds, 120))


def settles_away_from(point, before, what):
    """Waits until the pixel at a screen point is no longer `before` and two reads a moment
    apart agree: a fade that reaches it has run to its end. Returns the pixel."""
    last = [None]

    def settled():
        now = pixel(*point)
        steady = now != before and now == last[0]
        last[0] = now
        return steady

    wait_for(settled, what, every=0.15)
    return last[0]


def choose(win, face, entry):
    """Opens a toolbar drop-down, waits for its entries, presses one and waits for them to go."""
    x, y = interface.toolbar_button_centre(win, face)
    # The left edge of the entry's round face, which shows the face's grey once it is open.
    spot = (x - 22, y + BUTTON_PITCH * (entry + 1))
    click(x, y)
    wait_for(lambda: interface.near(pixel(*spot), (interface.FACE_GREY,) * 3, 2),
             "the entries of drop-down %d" % face)
    click(x, spot[1])
    last = [None]

    def gone():
        now = pixel(*spot)
        steady = now == last[0] and not interface.near(now, (interface.FACE_GREY,) * 3, 10)
        last[0] = now
        return steady

    wait_for(gone, "drop-down %d to close after entry %d" % (face, entry), every=0.3)


def close_popups(spot=None):
    """A press on the rotation strip closes panels and pickers and paints nothing; waits until
    the screen point of the closed popup, when one is given, shows something else."""
    before = pixel(*spot) if spot else None
    click(WX + 40, WY + H - 40)
    if spot:
        settles_away_from(spot, before, "the popup to close")


def painted(out, name, least):
    """The screenshot `name` when the painting has paint on it, else None."""
    rgb = shot(out, name)
    return rgb if lit_share(rgb) >= least else None


def stroke(centre_x=W // 2, centre_y=H // 2, radius=300, steps=28, until=None, what=None):
    """Petals around a point, one move per frame or so; with `until`, along them and back with the
    button held until it holds."""
    points = []
    for i in range(steps):
        t = i * 0.22
        r = radius * math.sin(2 * t) + 40
        points.append((int(WX + centre_x + r * math.cos(t)), int(WY + centre_y + r * math.sin(t))))
    return drag(points, until=until, what=what)


def painted_stroke(out, name, least=PAINTED, **petals):
    """A stroke until the screenshot `name` shows paint (the strokes' followers lag the pointer)."""
    return stroke(until=lambda: painted(out, name, least), what="paint in screenshot %s" % name, **petals)


def place_window(_home, env):
    """The window where the screenshots' coordinates expect it."""
    data = os.path.join(env["XDG_DATA_HOME"], "Brimwell/Verandel/Data")
    os.makedirs(data)
    with open(os.path.join(data, "settings.xml"), "w") as f:
        f.write("<window><windowMode>0</windowMode><width>%d</width><height>%d</height><x>%d</x>"
                "<y>%d</y></window>\n" % (W, H, WX, WY))


def run(program, home, out):
    program.start()
    # The window where the settings put it, which the coordinates here take for granted.
    win = program.window()
    tour(out, home, win)
    print("interface_tour: every step passed; screenshots in " + out)


def tour(out, home, win):
    # The splash: its picture over a grey surround, then the help screen beneath it. The splash
    # lasts under three seconds of the program's clock from the first frame, before the window's
    # late move, and a loaded machine may draw all of it in a frame or two: when it has gone by
    # before the first look, the help screen is what shows. The application tests time it.
    def splash_shows():
        return pixel(WX + 20, WY + H // 2) == (30, 30, 30)

    def splash_or_help():
        if splash_shows():
            return "splash"
        return "help" if lit_share(shot(out, "help")) >= 0.02 and not splash_shows() else None

    if wait_for(splash_or_help, "the splash or the help screen after it") == "splash":
        shot(out, "splash")
        wait_until(lambda: not splash_shows(), 60, "the splash to go")
    else:
        print("interface_tour: the splash had gone by before the window stood at its place")
    # The help screen fades in where the splash was.
    rgb = wait_for(lambda: (lambda rgb: rgb if lit_share(rgb) >= 0.02 else None)(shot(out, "help")),
                   "the help screen after the splash")
    if interface.toolbar_shows(win):
        fail("the help screen does not cover the toolbar on a first start")
    click(WX + W // 2, WY + H // 2)
    # The gallery comes next; a new Full HD artwork from it opens the painting view.
    interface.pass_splash_and_help(win)
    interface.new_full_hd(win)

    # The eight toolbar buttons where the layout puts them: the dark round face beside each glyph.
    for index in range(8):
        x, y = interface.toolbar_button_centre(win, index)
        got = pixel(x - 22, y)
        if any(abs(c - 62) > 10 for c in got):
            fail("no toolbar button %d at (%d, %d): %s" % (index, x - WX, y - WY, got))
    shot(out, "toolbar")

    # Each symmetry type, painted on a fresh black background.
    for entry, name in enumerate(["circle", "kaleido-hexagon", "square", "kaleido-square"]):
        choose(win, BACKGROUND, 1)
        choose(win, SYMMETRY, entry)
        painted_stroke(out, "symmetry-" + name)

    # Each brush.
    for entry, name in enumerate(["normal", "hairy", "dashed", "dotted", "calligraphic"]):
        choose(win, BACKGROUND, 1)
        choose(win, BRUSH, entry)
        painted_stroke(out, "brush-" + name)

    # The brush panel: the Size slider dragged from the Normal brush's 1.5 to its end.
    choose(win, BACKGROUND, 1)
    choose(win, BRUSH, 0)
    choose(win, BRUSH, 5)
    track_left, track_width, size_y = 531 + 21, 195, 175 + 21
    knob = track_left + round(track_width * 5 / 99)
    # The panel is there once its Size knob shows.
    wait_for(lambda: min(pixel(WX + knob, WY + size_y)) > 200, "the brush panel's Size knob")
    shot(out, "panel-brush")
    drag([(WX + x, WY + size_y) for x in range(knob, track_left + track_width + 40, 20)], step=0.2)
    end = track_left + track_width
    wait_for(lambda: min(pixel(WX + end - 6, WY + size_y)) > 200, "the Size knob at the end of its track")
    shot(out, "panel-brush-size-dragged")
    close_popups((WX + end - 6, WY + size_y))
    thin = lit_share(shot(out, "before-wide-stroke"))
    painted_stroke(out, "brush-size-20", least=thin + PAINTED, radius=150, steps=16)

    # White background: the canvas starts over in white.
    choose(win, BACKGROUND, 2)
    wait_for(lambda: min(pixel(WX + W // 2, WY + H // 2)) >= 230,
             "a white background (the centre shows %s)" % (pixel(WX + W // 2, WY + H // 2),))
    shot(out, "background-white")
    stroke()
    shot(out, "background-white-painted")

    # Pause: two screenshots a second apart show the same painting.
    choose(win, BACKGROUND, 1)
    stroke()
    x, y = interface.toolbar_button_centre(win, PAUSE)
    click(x, y)

    # The turning slows to a stop, then stays still.
    def still():
        first = shot(out, "paused-1")
        time.sleep(1.0)
        second = shot(out, "paused-2")
        return sum(1 for i in range(W * 70 * 3, W * (H - 90) * 3, 97) if abs(first[i] - second[i]) > 8) <= 20

    wait_for(still, "the paused picture to stand still (two screenshots a second apart)", timeout=60)
    click(x, y)

    # The glow panel, its slider dragged to 0.
    gx, gy = interface.toolbar_button_centre(win, GLOW)
    click(gx, gy)
    glow_y = 113 + 21
    knob = 531 + 21 + round(195 * 5 / 10)
    wait_for(lambda: min(pixel(WX + knob, WY + glow_y)) > 200, "the glow panel's knob")
    shot(out, "panel-glow")
    drag([(WX + x, WY + glow_y) for x in range(knob, 500, -20)], step=0.2)
    start = 531 + 21
    wait_for(lambda: min(pixel(WX + start + 6, WY + glow_y)) > 200, "the glow knob at the start of its track")
    shot(out, "panel-glow-0")
    close_popups((WX + start + 6, WY + glow_y))
    stroke()
    shot(out, "glow-0-painted")

    # The pickers, the credits and the export.
    choose(win, PALETTE, 7)
    shot(out, "picker-palette")
    close_popups()
    choose(win, BACKGROUND, 4)
    shot(out, "picker-background")
    close_popups()
    choose(win, BACKGROUND, 1)
    stroke()
    choose(win, OVERFLOW, 2)
    # The toolbar fades out while the credits show.
    wait_for(lambda: not interface.toolbar_shows(win), "the credits")
    shot(out, "credits")
    click(WX + W // 2, WY + H // 2)
    # Until their fade has ended the credits take the clicks, also one on the overflow button.
    interface.wait_painting(win, "a click to close the credits")
    choose(win, OVERFLOW, 0)
    shot(out, "exported")
    pictures = os.path.join(home, "Pictures/Verandel/Pictures")
    wait_for(lambda: any(name.endswith(".png") for name in os.listdir(pictures)),
             "the export to write a picture into " + pictures)


if __name__ == "__main__":
    run_end_to_end("interface_tour", run, place_window)
