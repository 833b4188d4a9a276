#!/usr/bin/env python3
"""A double click whose first click deletes, duplicates or brings in another screen, with the real
program on an X display of its own, a fresh home (the five examples) and a real pointer (xdotool):
the rest of the double click reaches nothing that the first click brought under the pointer. With
the pointer resting on the first tile until its buttons show, a double click 40 to 250 ms apart on
its delete button sends exactly that artwork to the trash, and every other artwork stays byte for
byte as it was; a double click on its duplicate button makes one copy; two clicks on the same
delete button further apart than a double click delete two artworks. Over a painting, a double
click on the background menu's gallery entry leaves the gallery showing, with no artwork opened.
Screenshots of the steps are kept in the output folder.

Usage: double_click_actions.py PROGRAM OUTPUT_DIR
"""
import os
import time

import interface
from x_program import Failure, click, dialog_accept, grab_window, move, pixel, run_end_to_end, wait_for, xdo

# Tile 0 of the gallery at width 1300 and scale 1 (window coordinates): its picture, its delete
# and duplicate buttons, and a point of a button's grey disc beside the glyph.
TILE = (194, 229)
TILE_BOX = (50, 85, 288, 288)
DELETE = (311, 111)
DUPLICATE = (311, 153)
DISC_LEFT = -11
# The gallery's help button, from the window's right edge: width - 3 * 50 - 25, its centre 25 on.
HELP_FROM_RIGHT = 150
# The background menu's first entry, the gallery, hangs this far below the menu's face.
ENTRY_BELOW_FACE = 56
# The program's double-click time, in seconds.
DOUBLE_CLICK_SECONDS = 0.4
# Gaps in milliseconds between the two clicks of a double click.
DELETE_GAPS_MS = [40, 80, 120, 150, 250]
DUPLICATE_GAPS_MS = [60, 200]
GALLERY_ENTRY_GAPS_MS = [60, 150, 250]
# Written by every canvas allocation: once per new or opened artwork.
OPEN_MARK = "mPaintW:"


def say(message):
    print("double_click_actions: " + message, flush=True)


def tour(program, home, out):
    gallery = os.path.join(home, "Pictures/Verandel/Gallery")
    trash = os.path.join(home, ".local/share/Trash/files")

    def contents():
        return interface.artwork_contents(gallery)

    def trashed():
        return sorted(os.listdir(trash)) if os.path.isdir(trash) else []

    def opens():
        return program.output_since_start().count(OPEN_MARK)

    def shot(name):
        grab_window(win).save(os.path.join(out, name + ".png"))

    def clicks(point, count, gap_ms):
        xdo("mousemove", *win.screen(*point), "click", "--repeat", count, "--delay", gap_ms, 1)

    def rest_on_tile(button):
        """The pointer on the first tile until its buttons have faded in, then on the button."""
        interface.wait_gallery(win, "the gallery before resting on its first tile")
        move(*win.screen(*TILE))
        wait_for(lambda: pixel(*win.screen(DELETE[0] + DISC_LEFT, DELETE[1])) == (interface.FACE_GREY,) * 3,
                 "the first tile's buttons to fade in")
        move(*win.screen(*button))

    def help_after(what):
        """The help button, then the help screen closed again. The server hands the program the
        clicks before, so what they did is done when the help shows; where they opened an
        artwork, the help never comes."""
        before = opens()
        click(*win.screen(win.width - HELP_FROM_RIGHT, interface.NEW_BUTTON[1]))
        if wait_for(lambda: "help" if interface.near(pixel(*win.screen(4, 4)), (0, 0, 0))
                    else "open" if opens() > before else None, "the help screen after " + what) == "open":
            raise Failure("%s opened an artwork" % what)
        shot("help_after_" + what.replace(" ", "_"))
        interface.strip_click(win)
        interface.wait_gallery(win, "the gallery after the help screen, after " + what)

    program.start()
    dialog_accept("Verandel Projects Path")
    win = program.window()
    say(str(win))
    interface.pass_splash_and_help(win)
    wait_for(lambda: len(contents()) == 5, "the five examples in the gallery")

    # Duplicate: one copy per double click, of the first tile; the copy comes first.
    for gap in DUPLICATE_GAPS_MS:
        before = contents()
        rest_on_tile(DUPLICATE)
        clicks(DUPLICATE, 2, gap)
        help_after("a double click on duplicate %d ms apart" % gap)
        after = contents()
        new = sorted(name for name in after if name not in before)
        if len(new) != 1:
            raise Failure("a double click on duplicate, %d ms apart, made %d copies: %s" % (gap, len(new), new))
        changed = [name for name in before if after.get(name) != before[name]]
        if changed:
            raise Failure("a double click on duplicate, %d ms apart, changed %s" % (gap, changed))
        say("double click on duplicate, %d ms apart: one copy %s, %d others unchanged" % (gap, new[0], len(before)))

    # Delete: exactly the first tile's artwork goes to the trash. The copies come first, newest
    # first, then the examples by name.
    first_tiles = ["15-violet-bloom_3.vrd", "15-violet-bloom_2.vrd", "15-violet-bloom.vrd", "14-ember-lattice.vrd",
                   "13-lagoon-tiles.vrd"]
    for gap, first in zip(DELETE_GAPS_MS, first_tiles):
        before = contents()
        in_trash = trashed()
        rest_on_tile(DELETE)
        clicks(DELETE, 2, gap)
        help_after("a double click on delete %d ms apart" % gap)
        after = contents()
        gone = sorted(name for name in before if name not in after)
        new_in_trash = sorted(name for name in trashed() if name not in in_trash)
        if gone != [first] or new_in_trash != [first]:
            raise Failure("a double click on delete, %d ms apart, over %s: gone %s, in the trash %s"
                          % (gap, first, gone, new_in_trash))
        changed = [name for name in after if after[name] != before[name]]
        if changed or len(after) != len(before) - 1:
            raise Failure("a double click on delete, %d ms apart: others changed %s, %d of %d left"
                          % (gap, changed, len(after), len(before)))
        say("double click on delete, %d ms apart: %s in the trash, %d others unchanged" % (gap, first, len(after)))

    # Two clicks on the same delete button, the second further from the first than a double
    # click: both delete, and the gallery, empty then, gets the examples back. The first has
    # ended once the next tile shows in its place.
    in_trash = trashed()
    rest_on_tile(DELETE)
    tile_before = grab_window(win)
    click(*win.screen(*DELETE))
    wait_for(lambda: len(trashed()) == len(in_trash) + 1 and any(
        a != b for a, b in zip(grab_window(win).box(*TILE_BOX, step=4), tile_before.box(*TILE_BOX, step=4))),
        "the first of two separate clicks to delete and show the next tile")
    # No wait for the program: the clicks are meant further apart than a double click.
    time.sleep(2 * DOUBLE_CLICK_SECONDS)
    click(*win.screen(*DELETE))
    wait_for(lambda: len(trashed()) == len(in_trash) + 2, "the second of two separate clicks to delete")
    help_after("two separate clicks on delete")
    gone = sorted(name for name in trashed() if name not in in_trash)
    if gone != ["11-ink-garden.vrd", "12-meadow-weave.vrd"]:
        raise Failure("two separate clicks on delete took %s" % gone)
    wait_for(lambda: len(contents()) == 5, "the examples to come back to the empty gallery")
    say("two clicks on delete %.1f s apart: both %s in the trash" % (2 * DOUBLE_CLICK_SECONDS, gone))

    # Over a painting, the background menu's gallery entry: the gallery comes and the tile that
    # lands under the entry stays closed.
    face = interface.toolbar_button_centre(win, 0)
    entry = (face[0] - win.x, face[1] - win.y + ENTRY_BELOW_FACE)
    for gap in GALLERY_ENTRY_GAPS_MS:
        interface.wait_gallery(win, "the gallery before opening its first tile")
        before = opens()
        click(*win.screen(*TILE))
        wait_for(lambda: opens() > before, "the first tile to open")
        interface.wait_painting(win, "the painting of the first tile")
        click(*face)
        wait_for(lambda: interface.near(pixel(*win.screen(entry[0] - 22, entry[1])), (interface.FACE_GREY,) * 3, 10),
                 "the background menu's gallery entry")
        clicks(entry, 2, gap)
        help_after("a double click on the gallery entry %d ms apart" % gap)
        if opens() != before + 1:
            raise Failure("a double click on the gallery entry, %d ms apart, opened %d more artwork(s)"
                          % (gap, opens() - before - 1))
        say("double click on the gallery entry, %d ms apart: the gallery shows, nothing opened" % gap)


if __name__ == "__main__":
    run_end_to_end("double_click_actions", tour)
