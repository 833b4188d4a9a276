#!/usr/bin/env python3
"""The gallery as a user meets it, with the real program on an X display of its own, a fresh
home and a real pointer (xdotool): the first start shows the example artworks; New, Full HD,
a drag and Esc make a new artwork that comes first and is 1920 x 1080 in its archive; opened
again it shows its painting; it is duplicated; the open artwork is deleted and stays deleted
after a restart; deleting every artwork brings the examples back. Screenshots of the steps are
kept in the output folder.

Usage: gallery.py PROGRAM OUTPUT_DIR
"""
import os
import re
import zipfile

import interface
from x_program import Failure, click, dialog_accept, drag, grab_window, key, move, run_end_to_end, wait_for

# Tile 0 of the gallery at width 1300 and scale 1 (window coordinates): its picture, and its
# delete and duplicate buttons in the top-right corner.
TILE = (194, 229)
DELETE = (311, 111)
DUPLICATE = (311, 153)
# The middle of a painting, where the drag below paints.
CENTRE = (300, 150, 700, 600)


def say(message):
    print("gallery: " + message, flush=True)


def tour(program, home, out):
    gallery = os.path.join(home, "Pictures/Verandel/Gallery")

    def artworks():
        return interface.artwork_names(gallery)

    def shot(name):
        image = grab_window(win)
        image.save(os.path.join(out, name + ".png"))
        return image

    def centre_lit(image):
        return image.lit_share(*CENTRE, step=2)

    # First start: the projects dialog, the splash, the help screen; then the gallery.
    program.start()
    dialog_accept("Verandel Projects Path")
    win = program.window()
    say(str(win))
    interface.pass_splash_and_help(win)
    examples = wait_for(lambda: artworks() if len(artworks()) >= 4 else None, "the examples in the gallery")
    wait_for(lambda: (lambda image: image if image.lit_share(50, 85, 288, 288) > 0 else None)(
        shot("gallery_first_start")), "a picture in the first tile")
    say("first start shows %d examples" % len(examples))

    # New, Full HD, a drag, Esc.
    interface.new_full_hd(win)
    painted = drag(interface.petals(win, 40, 0.16, 0.22), until=lambda: centre_lit(shot("painted")))
    key(win, "Escape")
    new = wait_for(lambda: [name for name in artworks() if name not in examples], "the new artwork's file")
    if len(new) != 1:
        raise Failure("expected one new artwork, found: %s" % new)
    new = new[0]
    interface.wait_gallery(win, "the gallery after Esc")
    xml = zipfile.ZipFile(os.path.join(gallery, new)).read("artwork.xml").decode()
    scene = re.search(r'<scene[^>]*width="(\d+)" height="(\d+)"', xml)
    if not scene or scene.groups() != ("1920", "1080"):
        raise Failure("the archive of %s is not 1920 x 1080" % new)
    shot("gallery_after_new")
    say("new artwork %s" % new)

    # Opened again, the painting is there: the new tile comes first.
    click(*win.screen(*TILE))
    interface.wait_painting(win, "the reopened artwork")
    reopened = wait_for(lambda: (lambda share: share if share > 0.3 * painted else None)(
        centre_lit(shot("reopened"))), "the reopened artwork to show the painting (%.4f lit)" % painted)
    say("reopened with %.4f of the centre lit (painted: %.4f)" % (reopened, painted))
    key(win, "Escape")
    interface.wait_gallery(win, "the gallery after closing the reopened artwork")

    # Duplicate the first tile.
    copy = new[:-len(".vrd")] + "_2.vrd"
    move(*win.screen(*TILE))
    click(*win.screen(*DUPLICATE))
    wait_for(lambda: os.path.exists(os.path.join(gallery, copy)), "the copy %s" % copy)
    say("duplicated as %s" % copy)

    # Open the copy (first now), close it, delete it while it is still the open artwork, quit.
    click(*win.screen(*TILE))
    interface.wait_painting(win, "the copy opened")
    key(win, "Escape")
    interface.wait_gallery(win, "the gallery after closing the copy")
    move(*win.screen(*TILE))
    click(*win.screen(*DELETE))
    wait_for(lambda: not os.path.exists(os.path.join(gallery, copy)), "the copy to be deleted")
    key(win, "Escape")
    program.wait_exit()
    if os.path.exists(os.path.join(gallery, copy)):
        raise Failure("quitting wrote the deleted artwork back")
    program.start()
    win = program.window()
    interface.pass_splash_and_help(win)
    shot("gallery_restarted")
    if os.path.exists(os.path.join(gallery, copy)):
        raise Failure("the deleted artwork came back after a restart")
    if not os.path.exists(os.path.join(gallery, new)):
        raise Failure("the original artwork is gone")
    say("the deleted copy stays deleted after a restart")

    # Delete every artwork, one click at a time: the examples come back. A click that the
    # program has not taken yet is waited for, not repeated. A click beside the tiles comes
    # between two of them, which would otherwise be one double click.
    count = len(artworks())
    for _ in range(count):
        before = artworks()
        interface.strip_click(win)
        move(*win.screen(*TILE))
        click(*win.screen(*DELETE))
        wait_for(lambda: artworks() != before, "a delete to take an artwork (%d left)" % len(before))
    wait_for(lambda: artworks() == examples, "the examples to come back after deleting everything: %s"
             % artworks())
    wait_for(lambda: shot("gallery_examples_back").lit_share(50, 85, 288, 288) > 0, "the examples' tiles")
    say("deleting all %d artworks brought the examples back" % count)
    key(win, "Escape")
    program.wait_exit()


if __name__ == "__main__":
    run_end_to_end("gallery", tour)
