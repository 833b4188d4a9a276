#!/usr/bin/env python3
"""What the program's window shows and how a user gets from one screen to the next, through the
X server: each step waits until the screen it leads to shows."""
import math
import os

from x_program import click, pixel, wait_for

# The toolbar at scale 1: 50 px buttons at y = 5, the first at W / 2 - 260.
BUTTON = 50
TOP = 5
PITCH = 56
FACE_GREY = 62

# The gallery at scale 1: a strip of grey 30 along the top, 75 px high, the New button at its
# left; the new-artwork screen's rows 36 px high every 40 px from y = 50, x = 75.
GALLERY_GREY = 30
NEW_BUTTON = (37, 37)
FULL_HD_ROW = (150, 50 + 40 * 3 + 18)
# The painting view's surround of the canvas.
SURROUND_GREY = 20


def near(colour, expected, tolerance=3):
    return all(abs(c - e) <= tolerance for c, e in zip(colour, expected))


def toolbar_button_centre(win, index):
    """Centre of toolbar button 0 to 7, left to right, in screen pixels."""
    left = win.width // 2 - 260
    right = win.width // 2 + 260 - BUTTON
    x = left + index * PITCH if index < 4 else right - (7 - index) * PITCH
    return win.screen(x + BUTTON // 2, TOP + BUTTON // 2)


def toolbar_shows(win):
    """The first button's dark face, beside its glyph, with nothing over it."""
    cx, cy = toolbar_button_centre(win, 0)
    return near(pixel(cx - 22, cy), (FACE_GREY,) * 3, 10)


def gallery_shows(win):
    """The gallery at full strength: the white glyph of its New button and the empty ends of its
    top strip, where neither a button nor the title lies, at their own values. The gallery takes
    clicks only once its own fade, or the help screen's over it, has ended, and the last frame
    of a fade is the first one drawn at full strength: a frame before it still shows an eighth
    or more of the screen beneath or above. The splash's surround has the strip's grey but no
    glyph."""
    return pixel(*win.screen(*NEW_BUTTON)) == (255, 255, 255) and all(
        pixel(*win.screen(x, y)) == (GALLERY_GREY,) * 3
        for x, y in ((win.width // 2 - 200, 4), (win.width // 2 + 200, 70)))


def painting_shows(win):
    """The painting view with nothing over it: the toolbar, and the grey surround of the canvas
    at its own value, which a gallery still fading out tints. The surround lies above a canvas
    wider than the window's shape, and beside a narrower one."""
    return toolbar_shows(win) and any(
        pixel(*win.screen(x, y)) == (SURROUND_GREY,) * 3
        for x, y in ((win.width // 2 - 200, 4), (4, win.height // 2)))


def new_artwork_screen_shows(win):
    """The grey bar of the Full HD row, left of its name."""
    return near(pixel(*win.screen(FULL_HD_ROW[0] - 70, FULL_HD_ROW[1] - 10)), (60, 60, 60))


def strip_click(win):
    # The rotation strip, or left of the gallery's tiles: a click there neither paints, turns
    # nor opens anything, so it may be repeated. At the window's place as it is now.
    win.refresh()
    click(*win.screen(40, win.height - 40))


def wait_gallery(win, what="the gallery"):
    wait_for(lambda: gallery_shows(win), what)


def wait_painting(win, what="the painting view"):
    wait_for(lambda: painting_shows(win), what)


def pass_splash_and_help(win):
    """From the start to the gallery: the splash goes by itself, a click closes the help
    screen; clicks on the strip until the gallery shows."""
    wait_for(lambda: gallery_shows(win), "the gallery after the splash and the help screen",
             retry=lambda: strip_click(win), every=1.5)


# The clicks below are made once, on a screen that takes them, and never repeated: a second
# click would land on whatever the first one brought, such as a screen on its way out.


def open_new_artwork_screen(win):
    """From the gallery, New: the new-artwork screen shows at the next frame."""
    wait_gallery(win, "the gallery before New")
    click(*win.screen(*NEW_BUTTON))
    wait_for(lambda: new_artwork_screen_shows(win), "the new-artwork screen")


def new_full_hd(win):
    """From the gallery or the new-artwork screen, New and the Full HD row, until the painting
    view shows."""
    if not new_artwork_screen_shows(win):
        open_new_artwork_screen(win)
    click(*win.screen(*FULL_HD_ROW))
    wait_painting(win, "the painting view of a new Full HD artwork")


def petals(win, count, step, reach):
    """Screen points of petals around the window centre, for a drag:
    r = reach x min side x sin(2t) + 0.05 min side, t = i x step."""
    side = min(win.width, win.height)
    points = []
    for i in range(count):
        t = i * step
        r = reach * side * math.sin(2 * t) + 0.05 * side
        points.append(win.screen(win.width / 2 + r * math.cos(t), win.height / 2 + r * math.sin(t)))
    return points


def artwork_names(gallery):
    """The artworks' file names in the gallery folder, sorted; none while it does not exist."""
    if not os.path.isdir(gallery):
        return []
    return sorted(name for name in os.listdir(gallery) if name.endswith(".vrd"))


def artwork_contents(gallery):
    """The artworks' file names in the gallery folder, each with its bytes."""
    result = {}
    for name in artwork_names(gallery):
        with open(os.path.join(gallery, name), "rb") as artwork:
            result[name] = artwork.read()
    return result
