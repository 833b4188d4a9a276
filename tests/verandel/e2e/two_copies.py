#!/usr/bin/env python3
"""Two copies of the real program with one artwork open, on an X display of their own, one fresh
home and a real pointer (xdotool): copy A paints and presses Esc, its save lands; copy B, which
had opened the artwork before, then paints and presses Esc. B's save replaces nothing: A's
painting stays in the artwork's file and B's goes beside it as the next copy, which B's log names.
Screenshots of the steps are kept in the output folder.

Usage: two_copies.py PROGRAM OUTPUT_DIR
"""
import os
import zipfile

import interface
from x_program import (Failure, Program, Window, click, dialog_accept, drag, geometry, grab_window, key,
                       run_end_to_end, wait_for, windows_named, xdo)

# Tile 0 of the gallery at width 1300 and scale 1 (window coordinates): the newest artwork.
TILE = (194, 229)
# The middle of a painting, where the drags below paint.
CENTRE = (300, 150, 700, 600)
ENTRIES = ["artwork.xml", "canvas.png", "scene_thumb.png"]


def say(message):
    print("two_copies: " + message, flush=True)


def canvas_of(path):
    with zipfile.ZipFile(path) as archive:
        if sorted(archive.namelist()) != ENTRIES:
            raise Failure("%s holds %s" % (path, sorted(archive.namelist())))
        return archive.read("canvas.png")


def tour(first, home, out):
    gallery = os.path.join(home, "Pictures/Verandel/Gallery")
    second = Program(first.path, dict(first.env), os.path.join(out, "two_copies_b.log"))

    def shot(win, name):
        image = grab_window(win)
        image.save(os.path.join(out, name + ".png"))
        return image

    def on_top(win):
        """The window over the other, with the keyboard focus, so pointer and keys go to it alone."""
        xdo("windowraise", win.id)
        xdo("windowfocus", "--sync", win.id)

    def open_newest(win, what):
        """A click on the first tile until the painting view shows."""
        interface.wait_gallery(win, "the gallery of " + what)
        wait_for(lambda: interface.toolbar_shows(win), "the painting view of " + what,
                 retry=lambda: interface.gallery_shows(win) and click(*win.screen(*TILE)), every=4.0)

    def paint_and_close(win, name, reach):
        """A drag in the painting view, then Esc until the gallery shows."""
        before = shot(win, name + "_before").lit_share(*CENTRE, step=2)
        drag(interface.petals(win, 40, 0.16, reach), until=lambda: shot(win, name).lit_share(*CENTRE, step=2) > before,
             what="the paint of " + name)
        key(win, "Escape")
        interface.wait_gallery(win, "the gallery after Esc in " + name)

    # Copy A: the first start, and one artwork saved in the gallery.
    first.start()
    dialog_accept("Verandel Projects Path")
    win_a = first.window()
    interface.pass_splash_and_help(win_a)
    before = interface.artwork_names(gallery)
    interface.new_full_hd(win_a)
    paint_and_close(win_a, "a_first_painting", 0.22)
    new = [n for n in interface.artwork_names(gallery) if n not in before]
    if len(new) != 1:
        raise Failure("expected one new artwork, found: %s" % new)
    name = new[0]
    path = os.path.join(gallery, name)
    open_newest(win_a, "copy A")

    # Copy B starts in the same home, on top of A at the same place, and opens the same artwork.
    second.start()
    try:
        place = tuple(second.window_place)
        wid = wait_for(lambda: next((w for w in windows_named("^Verandel$")
                                     if w != win_a.id and geometry(w) == place), None),
                       "copy B's window at %s" % (place,))
        win_b = Window(wid, *place)
        on_top(win_b)
        interface.pass_splash_and_help(win_b)
        open_newest(win_b, "copy B")
        if sorted(interface.artwork_names(gallery)) != sorted(before + [name]):
            raise Failure("opening the artwork in two copies changed the gallery: %s"
                          % interface.artwork_names(gallery))

        # A paints and closes: its save lands in the artwork's file.
        on_top(win_a)
        paint_and_close(win_a, "a_second_painting", 0.12)
        a_canvas = canvas_of(path)
        say("copy A saved %s (%d bytes)" % (name, os.path.getsize(path)))

        # B paints other petals and closes: A's version is not its to replace.
        on_top(win_b)
        interface.wait_painting(win_b, "copy B's painting view")
        paint_and_close(win_b, "b_painting", 0.3)
        shot(win_b, "b_gallery_after_its_save")
        if canvas_of(path) != a_canvas:
            raise Failure("copy B's save replaced copy A's painting in %s" % name)
        copies = [n for n in interface.artwork_names(gallery) if n not in before + [name]]
        if len(copies) != 1:
            raise Failure("expected copy B's painting as one new artwork, found: %s" % copies)
        copy = os.path.join(gallery, copies[0])
        if canvas_of(copy) == a_canvas:
            raise Failure("the copy %s holds copy A's painting, not B's" % copies[0])
        wait_for(lambda: "the painting was saved beside it as " + copy in second.output(last_lines=400),
                 "copy B's log to name the copy")
        say("copy B's painting went beside as %s (%d bytes); %s kept copy A's (%d bytes)"
            % (copies[0], os.path.getsize(copy), name, os.path.getsize(path)))
    finally:
        second.stop()


if __name__ == "__main__":
    run_end_to_end("two_copies", tour)
