#!/usr/bin/env python3
"""The real program on an X display of its own, in a fresh home: accepts the projects folder at
first start, gets past the splash, the help screen and the gallery into a new artwork, drags the
pointer in petals over the canvas with xdotool, then a slow short stroke, and checks on a
screenshot that paint lies under the slow stroke.

Usage: paint_drag.py PROGRAM OUTPUT_DIR
"""
import os

import interface
from x_program import Failure, dialog_accept, drag, grab_window, run_end_to_end


def run(program, _home, out):
    program.start()
    dialog_accept("Verandel Projects Path")
    win = program.window()
    print("paint_drag: %s" % win, flush=True)
    interface.pass_splash_and_help(win)
    interface.new_full_hd(win)

    drag(interface.petals(win, 45, 0.14, 0.25))
    side = min(win.width, win.height)

    # A slow short stroke, a few pixels per frame even on a software renderer, so the free set
    # paints right under the pointer: it is what the check below looks for.
    slow = [(int(win.width / 2 + 0.12 * side + 2 * i), int(win.height / 2 - 0.1 * side + i)) for i in range(16)]
    with open(os.path.join(out, "paint_drag_path.txt"), "w") as path:
        path.writelines("%d %d\n" % p for p in slow)

    # From the sixth point to the third last: the smoothing and the followers lag behind the
    # pointer, and the release may come before the last moves were painted.
    checked = slow[6:-2:3]
    shot = os.path.join(out, "paint_drag.png")

    def dark_points():
        image = grab_window(win)
        image.save(shot)
        return [p for p in checked if image.brightest_near(*p, radius=12) < 40]

    last = [None]

    def painted():
        last[0] = dark_points()
        return not last[0]

    try:
        drag([win.screen(x, y) for x, y in slow], step=0.4, until=painted, what="paint under the slow stroke")
    except Failure:
        raise Failure("no paint under the pointer at %s; see %s" % (last[0], shot))
    image = grab_window(win)
    lit = sum(1 for y in range(0, image.height, 4) for x in range(0, image.width, 4) if sum(image.pixel(x, y)) > 60)
    print("paint_drag: paint under all %d checked points; %d of %d sampled pixels lit" % (
        len(checked), lit, (image.width // 4) * (image.height // 4)))


if __name__ == "__main__":
    run_end_to_end("paint_drag", run)
