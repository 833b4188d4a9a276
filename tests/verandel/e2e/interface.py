#!/usr/bin/env python3
"""Looks at and drives the program's window through the X server.

   interface.py dismiss X Y WIDTH HEIGHT   waits for the splash and closes the help screen
                                           with clicks on the rotation strip; from the gallery
                                           starts a Full HD artwork; until the toolbar shows
   interface.py gallery X Y WIDTH HEIGHT   the same, but stops when the gallery shows
   interface.py new X Y WIDTH HEIGHT       from the gallery, clicks New until the new-artwork
                                           screen shows
   interface.py painting X Y WIDTH HEIGHT  waits until the painting view's toolbar shows
"""
import subprocess
import sys
import time

from x_screenshot import grab

# The toolbar at scale 1: 50 px buttons at y = 5, the first at W / 2 - 260.
BUTTON = 50
TOP = 5
PITCH = 56
FACE_GREY = 62


def pixel(x, y):
    _, _, rgb = grab(x, y, 1, 1)
    return tuple(rgb[0:3])


def toolbar_button_centre(wx, wy, width, index):
    """Centre of toolbar button 0 to 7, left to right, in screen pixels."""
    left = width // 2 - 260
    right = width // 2 + 260 - BUTTON
    x = left + index * PITCH if index < 4 else right - (7 - index) * PITCH
    return wx + x + BUTTON // 2, wy + TOP + BUTTON // 2


def toolbar_shows(wx, wy, width):
    """The first button's dark face, beside its glyph, with nothing over it."""
    cx, cy = toolbar_button_centre(wx, wy, width, 0)
    r, g, b = pixel(cx - 22, cy)
    return all(abs(c - FACE_GREY) <= 10 for c in (r, g, b))


# The gallery at scale 1: a strip of grey 30 along the top, 75 px high, the New button at its
# left; the new-artwork screen's rows 36 px high every 40 px from y = 50, x = 75.
GALLERY_GREY = 30
NEW_BUTTON = (37, 37)
FULL_HD_ROW = (150, 50 + 40 * 3 + 18)


def gallery_shows(wx, wy, width):
    """The empty ends of the gallery's top strip, where neither a button nor the title lies."""
    return all(all(abs(c - GALLERY_GREY) <= 3 for c in pixel(wx + x, wy + y))
               for x, y in ((width // 2 - 200, 4), (width // 2 + 200, 70)))


def near(colour, expected, tolerance=3):
    return all(abs(c - e) <= tolerance for c, e in zip(colour, expected))


def new_artwork_screen_shows(wx, wy):
    """The grey bar of the Full HD row, left of its name."""
    return near(pixel(wx + FULL_HD_ROW[0] - 70, wy + FULL_HD_ROW[1] - 10), (60, 60, 60))


def wait_for(condition, timeout=60, retry=None):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if condition():
            return True
        if retry:
            retry()
        time.sleep(1.0)
    return False


def click(x, y):
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)


def dismiss(wx, wy, width, height, timeout=180, until_gallery=False):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if not until_gallery and toolbar_shows(wx, wy, width):
            return True
        if gallery_shows(wx, wy, width):
            if until_gallery:
                return True
            click(wx + NEW_BUTTON[0], wy + NEW_BUTTON[1])
            time.sleep(1.0)
            click(wx + FULL_HD_ROW[0], wy + FULL_HD_ROW[1])
            time.sleep(1.5)
            continue
        # The rotation strip, or left of the gallery's tiles: a click there neither paints,
        # turns nor opens anything.
        click(wx + 40, wy + height - 40)
        time.sleep(1.5)
    return False


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "dismiss":
        if not dismiss(*map(int, sys.argv[2:6])):
            sys.exit("interface: the toolbar never showed")
    elif len(sys.argv) == 6 and sys.argv[1] == "new":
        wx, wy, width, _ = map(int, sys.argv[2:6])
        if not wait_for(lambda: new_artwork_screen_shows(wx, wy),
                        retry=lambda: click(wx + NEW_BUTTON[0], wy + NEW_BUTTON[1])):
            sys.exit("interface: the new-artwork screen never showed")
    elif len(sys.argv) == 6 and sys.argv[1] == "painting":
        wx, wy, width, _ = map(int, sys.argv[2:6])
        if not wait_for(lambda: toolbar_shows(wx, wy, width)):
            sys.exit("interface: the painting view never showed")
    elif len(sys.argv) == 6 and sys.argv[1] == "gallery":
        if not dismiss(*map(int, sys.argv[2:6]), until_gallery=True):
            sys.exit("interface: the gallery never showed")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
