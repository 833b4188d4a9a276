#!/usr/bin/env python3
"""Clicks as quick as a mouse user gives them, with the real program on an X display of its own, a
fresh home and a real pointer (xdotool). A double click on each size of the new-artwork screen,
40 to 150 ms apart, makes exactly one new artwork: the drag that follows paints into it, Esc
saves it, and every other file of the gallery stays byte for byte as it was, with no empty file
left beside them. Twenty quick clicks on a tile open its artwork once and paint nothing into it;
a click on the help screen over a tile closes it and opens nothing; with
SIGTERM right after a burst on a tile the program leaves through its exit with status 0, opening
nothing more.
Screenshots of the steps are kept in the output folder.

Usage: double_click.py PROGRAM OUTPUT_DIR
"""
import os
import signal
import time
import zipfile

import interface
from x_program import Failure, click, dialog_accept, drag, grab_window, key, move, pixel, run_end_to_end, wait_for, xdo

# Tile 0 of the gallery at width 1300 and scale 1 (window coordinates): the newest artwork.
TILE = (194, 229)
# The gallery's help button, from the window's right edge: width - 3 * 50 - 25, its centre 25 on.
HELP_FROM_RIGHT = 150
# The seven rows of the new-artwork screen, top to bottom, each with the gap between the two
# clicks of its double click in milliseconds.
ROWS = [(150, 50 + 40 * row + 18) for row in range(7)]
GAPS_MS = [40, 60, 80, 100, 120, 150, 40]
# Written by every canvas allocation: once per new or opened artwork.
OPEN_MARK = "mPaintW:"


def say(message):
    print("double_click: " + message, flush=True)


def tour(program, home, out):
    gallery = os.path.join(home, "Pictures/Verandel/Gallery")

    def contents():
        return interface.artwork_contents(gallery)

    def shot(name):
        image = grab_window(win)
        image.save(os.path.join(out, name + ".png"))
        return image

    def opens():
        return program.output_since_start().count(OPEN_MARK)

    def clicks(x, y, count, gap_ms):
        xdo("mousemove", int(x), int(y), "click", "--repeat", count, "--delay", gap_ms, 1)

    def newest_artwork():
        return max(interface.artwork_names(gallery),
                   key=lambda name: os.path.getmtime(os.path.join(gallery, name)))

    def canvas_of(name):
        with zipfile.ZipFile(os.path.join(gallery, name)) as archive:
            return archive.read("canvas.png")

    def open_and_close(click_tile, what):
        """Esc once the opened painting shows: until a frame after the open, the window still
        shows the gallery from before it, which would pass for the gallery after Esc. The
        server hands the program the clicks before the key, so what they did is done when the
        gallery is back."""
        before = opens()
        click_tile()
        wait_for(lambda: opens() > before, what + " to open its artwork")
        interface.wait_painting(win, "the painting view after " + what)
        key(win, "Escape")
        interface.wait_gallery(win, "the gallery after %s and Esc" % what)

    program.start()
    dialog_accept("Verandel Projects Path")
    win = program.window()
    say(str(win))
    interface.pass_splash_and_help(win)
    wait_for(lambda: len(contents()) >= 4, "the examples in the gallery")

    for row, (point, gap) in enumerate(zip(ROWS, GAPS_MS)):
        before = contents()
        interface.open_new_artwork_screen(win)
        clicks(*win.screen(*point), 2, gap)
        interface.wait_painting(win, "the painting view after a double click on row %d" % row)
        drag(interface.petals(win, 30, 0.2, 0.22))
        key(win, "Escape")
        interface.wait_gallery(win, "the gallery after Esc on row %d" % row)
        after = contents()
        shot("gallery_after_row_%d" % row)
        new = [name for name in after if name not in before]
        if len(new) != 1:
            raise Failure("row %d, clicks %d ms apart: expected one new artwork, found %s" % (row, gap, new))
        changed = [name for name in before if after.get(name) != before[name]]
        if changed:
            raise Failure("row %d, clicks %d ms apart: other artworks changed: %s" % (row, gap, changed))
        empty = [name for name, data in after.items() if not data]
        if empty:
            raise Failure("row %d, clicks %d ms apart: empty files in the gallery: %s" % (row, gap, empty))
        with zipfile.ZipFile(os.path.join(gallery, new[0])) as archive:
            if archive.testzip() is not None or "canvas.png" not in archive.namelist():
                raise Failure("row %d: %s is no whole artwork" % (row, new[0]))
        say("row %d, clicks %d ms apart: one new artwork %s, %d others unchanged, no empty file"
            % (row, gap, new[0], len(before)))

    # The newest artwork once through the program, so that its canvas is as the program saves it.
    newest = newest_artwork()
    open_and_close(lambda: clicks(*win.screen(*TILE), 1, 0), "one click on a tile")
    canvas = canvas_of(newest)

    # Twenty clicks 10 ms apart on the first tile: the first opens the artwork, and the others
    # leave the painting they uncover as it was.
    before = opens()
    open_and_close(lambda: clicks(*win.screen(*TILE), 20, 10), "a burst of clicks on a tile")
    if opens() - before != 1:
        raise Failure("20 clicks on a tile opened its artwork %d times" % (opens() - before))
    if canvas_of(newest) != canvas:
        raise Failure("20 clicks on a tile painted into %s" % newest)
    say("20 clicks on a tile opened its artwork once and left its canvas as it was")

    # The help screen over the gallery: the click that closes it opens no tile under it. The
    # help button after it is clicked once the gallery shows, and shows the help again only
    # from a gallery that still takes input.
    def help_shows():
        return interface.near(pixel(*win.screen(4, 4)), (0, 0, 0))

    interface.wait_gallery(win, "the gallery before its help button")
    click(*win.screen(win.width - HELP_FROM_RIGHT, interface.NEW_BUTTON[1]))
    wait_for(help_shows, "the help screen over the gallery")
    before = opens()
    click(*win.screen(*TILE))
    interface.wait_gallery(win, "the gallery after a click on the help screen")
    shot("gallery_after_a_click_on_help")
    click(*win.screen(win.width - HELP_FROM_RIGHT, interface.NEW_BUTTON[1]))
    if wait_for(lambda: "help" if help_shows() else "painting" if interface.painting_shows(win) else None,
                "the help screen again") == "painting":
        raise Failure("the painting view instead of the help screen: the click on it opened a tile")
    if opens() != before:
        raise Failure("the click on the help screen opened the tile under it")
    say("a click on the help screen over a tile closed it and opened nothing")
    interface.strip_click(win)
    interface.wait_gallery(win, "the gallery after the help screen")

    # The same burst, with SIGTERM right after it: the exit is not held off by what is queued.
    move(*win.screen(*TILE))
    before = opens()
    clicks(*win.screen(*TILE), 20, 10)
    start = time.monotonic()
    program.process.send_signal(signal.SIGTERM)
    program.wait_exit("the program to leave after SIGTERM behind a burst of clicks")
    took = time.monotonic() - start
    if opens() - before > 1:
        raise Failure("after SIGTERM the burst still opened the artwork %d times" % (opens() - before))
    say("SIGTERM after 20 clicks: status 0 after %.2f s, %d open(s)" % (took, opens() - before))
    empty = [name for name, data in contents().items() if not data]
    if empty:
        raise Failure("empty files in the gallery after SIGTERM: %s" % empty)


if __name__ == "__main__":
    run_end_to_end("double_click", tour)
