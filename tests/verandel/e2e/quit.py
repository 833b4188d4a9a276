#!/usr/bin/env python3
"""Quitting with a painting open, with the real program on an X display of its own, a fresh home
and a real pointer (xdotool). SIGTERM ends the program through its exit, as q does: the painting,
the painting first, then the state and the window settings are saved, and the painting opens again
after a restart. A q whose save fails stays with the painting; q again while the save's toast shows
tries the save once more and quits, here with the cause gone, so the painting is in its file.
SIGTERM when the painting's own file cannot take it keeps the painting in the state folder.
Screenshots of the steps are kept in the output folder.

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
ENTRIES = ["artwork.xml", "canvas.png", "scene_thumb.png"]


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
        lit = drag(interface.petals(win, 40, 0.16, 0.22), until=lambda: centre_lit(shot(name)))
        new = [n for n in artworks() if n not in before]
        if len(new) != 1:
            raise Failure("expected one new artwork's file, found: %s" % new)
        return new[0], lit

    def log_has(text):
        return text in program.output_since_start()

    def block_gallery():
        """A file stands where the gallery folder was: nothing can be written there, not even by
        root, so the open painting's save fails."""
        os.rename(gallery, gallery + ".away")
        with open(gallery, "wb") as blocker:
            blocker.write(NOT_AN_ARCHIVE)

    def unblock_gallery():
        os.remove(gallery)
        os.rename(gallery + ".away", gallery)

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
    if entries != ENTRIES:
        raise Failure("after SIGTERM %s holds %s" % (name, entries))
    settings_path = os.path.join(data, "Data/settings.xml")
    with open(settings_path) as settings:
        if "<width>" not in settings.read():
            raise Failure("the window settings were not saved on SIGTERM")
    state_path = os.path.join(data, "prefs/preferences.txt")
    if not os.path.isfile(state_path):
        raise Failure("the state was not saved on SIGTERM")
    # The time a signal leaves goes to the painting first.
    for later in (state_path, settings_path):
        if os.stat(path).st_mtime_ns > os.stat(later).st_mtime_ns:
            raise Failure("on SIGTERM %s was written before the painting" % later)
    say("SIGTERM saved %s (%d bytes), then the state and the window settings" % (name, os.path.getsize(path)))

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

    # A save that fails, until the cause goes.
    name, _ = paint_new_artwork("failing_painted")
    path = os.path.join(gallery, name)
    block_gallery()
    refused = "not quitting: " + path
    key(win, "q")
    wait_for(lambda: log_has(refused), "the quit to be refused")
    shot("failing_quit_refused")
    if not program.running():
        raise Failure("the program ended although the painting could not be saved")
    interface.wait_painting(win, "the painting view after the refused quit")
    unblock_gallery()
    key(win, "q")
    program.wait_exit("the second q to quit")
    with zipfile.ZipFile(path) as archive:
        entries = sorted(archive.namelist())
    if entries != ENTRIES:
        raise Failure("after the second q %s holds %s" % (name, entries))
    # On a slow machine the toast may have gone before the q: then it was a first quit again.
    second_try = log_has("quit: %s saved on the second try" % path)
    say("q with a failing save stayed; q again after the cause had gone saved %s (%d bytes)%s"
        % (name, os.path.getsize(path), "" if second_try else ", after the toast had gone"))

    # SIGTERM when the save fails: nobody is left to ask, and the painting goes to the state folder.
    program.start()
    win = program.window()
    interface.pass_splash_and_help(win)
    name, _ = paint_new_artwork("sigterm_failing_painted")
    block_gallery()
    program.process.send_signal(signal.SIGTERM)
    program.wait_exit("the program to end on SIGTERM although the save fails")
    kept = os.path.join(data, "prefs", name)
    if not os.path.isfile(kept):
        raise Failure("SIGTERM with a failing save left no copy at %s" % kept)
    with zipfile.ZipFile(kept) as archive:
        entries = sorted(archive.namelist())
    if entries != ENTRIES:
        raise Failure("the copy kept on SIGTERM holds %s" % entries)
    with open(gallery, "rb") as left:
        if left.read() != NOT_AN_ARCHIVE:
            raise Failure("the file in the gallery's place was changed on SIGTERM")
    unblock_gallery()
    say("SIGTERM with a failing save kept the painting as %s (%d bytes)" % (kept, os.path.getsize(kept)))


if __name__ == "__main__":
    run_end_to_end("quit", tour)
