#!/usr/bin/env python3
"""Quitting with a painting open, with the real program on an X display of its own, a fresh home
and a real pointer (xdotool). SIGTERM ends the program through its exit, as q does: the painting,
the state and the window settings are saved, and the painting opens again after a restart. A q
whose save fails stays with the painting; q again while the save's toast shows quits and leaves
the file as it was. SIGTERM when the painting's own file cannot take it keeps the painting in the
state folder. Screenshots of the steps are kept in the output folder.

Usage: quit.py PROGRAM OUTPUT_DIR
"""
import os
import signal
import zipfile

import interface
from x_program import (Failure, click, dialog_accept, drag, grab_window, key, run_end_to_end,
                       wait_for)

# Tile 0 of the gallery at width 1300 and scale 1 (window coordinates): the newest artwork.
TILE = (194, 229)
# The middle of a painting, where the drag below paints.
CENTRE = (300, 150, 700, 600)
NOT_AN_ARCHIVE = b"not an archive"


def say(message):
    print("quit: " + message, flush=True)


def tour(program, home, out):
    gallery = os.path.join(home, "Pictures/Verandel/Gallery")
    data = os.path.join(home, ".local/share/Brimwell/Verandel")

    def artworks():
        return interface.artwork_names(gallery)

    def shot(name):
        image = grab_window(win)
        image.save(os.path.join(out, name + ".png"))
        return image

    def centre_lit(image):
        return image.lit_share(*CENTRE, step=2)

    def paint_new_artwork(name):
        """New, Full HD and a drag; the new artwork's file name and how much of the centre is lit."""
        before = artworks()
        interface.new_full_hd(win)
        drag(interface.petals(win, 40, 0.16, 0.22))
        lit = wait_for(lambda: centre_lit(shot(name)), "the drag's paint")
        new = [n for n in artworks() if n not in before]
        if len(new) != 1:
            raise Failure("expected one new artwork's file, found: %s" % new)
        return new[0], lit

    def log_has(text):
        return text in program.output_since_start()

    def log_count(text):
        return program.output_since_start().count(text)

    def quit_again(refused):
        """q until one comes while the failure toast shows and quits. A q that comes after the
        toast is a first q again: refused anew, with a new toast, and its log line tells it, so
        the next q follows at once. Each q waits for the outcome of the one before."""
        for _ in range(10):
            seen = log_count(refused)
            key(win, "q")
            program.exit_expected = True
            wait_for(lambda: not program.running() or log_count(refused) > seen,
                     "the second q to quit or to be refused as a first one")
            if not program.running():
                return
            program.exit_expected = False
            say("a q came after the failure toast and was refused again; q again")
        raise Failure("ten q in a row were each refused, none while the failure toast showed")

    program.start()
    dialog_accept("Verandel Projects Path")
    win = program.window()
    interface.pass_splash_and_help(win)

    # SIGTERM with a painting open: it ends through the exit, which saves everything.
    name, painted = paint_new_artwork("sigterm_painted")
    path = os.path.join(gallery, name)
    program.process.send_signal(signal.SIGTERM)
    program.wait_exit("the program to end on SIGTERM")
    with zipfile.ZipFile(path) as archive:
        entries = sorted(archive.namelist())
    if entries != ["artwork.xml", "canvas.png", "scene_thumb.png"]:
        raise Failure("after SIGTERM %s holds %s" % (name, entries))
    with open(os.path.join(data, "Data/settings.xml")) as settings:
        if "<width>" not in settings.read():
            raise Failure("the window settings were not saved on SIGTERM")
    if not os.path.isfile(os.path.join(data, "prefs/preferences.txt")):
        raise Failure("the state was not saved on SIGTERM")
    say("SIGTERM saved %s (%d bytes), the state and the window settings" % (name, os.path.getsize(path)))

    # After a restart the painting opens again.
    program.start()
    win = program.window()
    interface.pass_splash_and_help(win)
    click(*win.screen(*TILE))
    interface.wait_painting(win, "the artwork saved on SIGTERM")
    reopened = wait_for(lambda: (lambda share: share if share > 0.3 * painted else None)(
        centre_lit(shot("sigterm_reopened"))), "the painting saved on SIGTERM (%.4f lit)" % painted)
    say("reopened with %.4f of the centre lit (painted: %.4f)" % (reopened, painted))
    key(win, "Escape")
    interface.wait_gallery(win, "the gallery after closing it")

    # A save that fails: a file that is not an archive stands where the artwork is written.
    name, _ = paint_new_artwork("failing_painted")
    path = os.path.join(gallery, name)
    with open(path, "wb") as blocker:
        blocker.write(NOT_AN_ARCHIVE)
    refused = "not quitting: " + path
    key(win, "q")
    wait_for(lambda: log_has(refused), "the quit to be refused")
    shot("failing_quit_refused")
    if not program.running():
        raise Failure("the program ended although the painting could not be saved")
    interface.wait_painting(win, "the painting view after the refused quit")
    quit_again(refused)
    program.wait_exit("the second q to quit")
    if not log_has("quit without saving " + path):
        raise Failure("the second q did not say it quit without the save")
    with open(path, "rb") as left:
        if left.read() != NOT_AN_ARCHIVE:
            raise Failure("the file that is not an archive was changed")
    say("q with a failing save stayed; q again quit and left %s alone" % name)

    # SIGTERM when the save fails: nobody is left to ask, and the painting goes to the state folder.
    program.start()
    win = program.window()
    interface.pass_splash_and_help(win)
    name, _ = paint_new_artwork("sigterm_failing_painted")
    path = os.path.join(gallery, name)
    with open(path, "wb") as blocker:
        blocker.write(NOT_AN_ARCHIVE)
    program.process.send_signal(signal.SIGTERM)
    program.wait_exit("the program to end on SIGTERM although the save fails")
    kept = os.path.join(data, "prefs", name)
    if not os.path.isfile(kept):
        raise Failure("SIGTERM with a failing save left no copy at %s" % kept)
    with zipfile.ZipFile(kept) as archive:
        entries = sorted(archive.namelist())
    if entries != ["artwork.xml", "canvas.png", "scene_thumb.png"]:
        raise Failure("the copy kept on SIGTERM holds %s" % entries)
    with open(path, "rb") as left:
        if left.read() != NOT_AN_ARCHIVE:
            raise Failure("the file that is not an archive was changed on SIGTERM")
    say("SIGTERM with a failing save kept the painting as %s (%d bytes)" % (kept, os.path.getsize(kept)))


if __name__ == "__main__":
    run_end_to_end("quit", tour)
