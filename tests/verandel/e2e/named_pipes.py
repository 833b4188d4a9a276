#!/usr/bin/env python3
"""Named pipes where the program's files belong, with the real program on an X display of its own,
a fresh home and real keys (xdotool). Nothing that waits for a writer may stall the start: with a
pipe named x.vrd in the gallery the gallery shows every real artwork and no tile more; with pipes
at the state canvas, the state and the statistics files the program starts as usual; with a pipe
at the settings file the projects dialog asks, as for a missing file, and the program starts. After
q every pipe is still there, still a pipe. A start that blocks fails at the test's usual time
limit, with the program's output. Screenshots of the gallery are kept in the output folder.

Usage: named_pipes.py PROGRAM OUTPUT_DIR
"""
import os
import stat

import interface
from x_program import Failure, dialog_accept, grab_window, key, run_end_to_end, wait_for

# Gallery tiles at width 1300 and scale 1 (window coordinates): four columns of 300 px cells from
# x = 50, rows from y = 85 under the top strip; a tile's picture and caption fill 288 px of it.
TILE_ORIGIN = (50, 85)
CELL = 300
COLUMNS = 4
TILE_SIDE = 288


def say(message):
    print("named_pipes: " + message, flush=True)


def tile_box(index):
    column, row = index % COLUMNS, index // COLUMNS
    return TILE_ORIGIN[0] + column * CELL, TILE_ORIGIN[1] + row * CELL, TILE_SIDE, TILE_SIDE


def make_pipe(path):
    if os.path.lexists(path):
        os.remove(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    os.mkfifo(path)


def tour(program, home, out):
    gallery = os.path.join(home, "Pictures/Verandel/Gallery")
    data = os.path.join(home, ".local/share/Brimwell/Verandel")
    pipes = []

    def shot(win, name):
        image = grab_window(win)
        image.save(os.path.join(out, name + ".png"))
        return image

    def tiles_shown(win, name, count):
        """The gallery once tiles 0 to count - 1 show a picture and the next cell is empty."""
        def shown():
            image = shot(win, name)
            return all(image.lit_share(*tile_box(i), step=4) > 0 for i in range(count)) and \
                image.lit_share(*tile_box(count), step=4) == 0
        wait_for(shown, "the gallery to show %d tiles and no more (%s.png)" % (count, name))

    def start(what, asks=False):
        say("starting " + what)
        program.start()
        if asks:
            dialog_accept("Verandel Projects Path")
        win = program.window()
        interface.pass_splash_and_help(win)
        return win

    def quit_and_check_pipes(win, what):
        key(win, "q")
        program.wait_exit("the program to quit on q " + what)
        for path in pipes:
            if not stat.S_ISFIFO(os.lstat(path).st_mode):
                raise Failure("%s is no longer a named pipe after q %s" % (path, what))

    # First start: the examples come into the gallery.
    win = start("in a fresh home", asks=True)
    examples = interface.artwork_names(gallery)
    tiles_shown(win, "gallery_examples", len(examples))
    key(win, "q")
    program.wait_exit("the first start to quit on q")

    pipes.append(os.path.join(gallery, "x.vrd"))
    make_pipe(pipes[-1])
    win = start("with a pipe named x.vrd in the gallery")
    tiles_shown(win, "gallery_beside_a_pipe", len(examples))
    say("the gallery shows its %d artworks beside the pipe" % len(examples))
    quit_and_check_pipes(win, "with the gallery's pipe")

    for name in ("canvas.png", "preferences.txt", "stats.txt"):
        pipes.append(os.path.join(data, "prefs", name))
        make_pipe(pipes[-1])
    win = start("with pipes at the state canvas, the state and the statistics files")
    tiles_shown(win, "gallery_with_state_pipes", len(examples))
    quit_and_check_pipes(win, "with the state's pipes")

    pipes.append(os.path.join(data, "Data/settings.xml"))
    make_pipe(pipes[-1])
    win = start("with a pipe at the settings file, where the projects dialog must ask", asks=True)
    tiles_shown(win, "gallery_with_settings_pipe", len(examples))
    quit_and_check_pipes(win, "with the settings file's pipe")
    say("every pipe is still a pipe: %s" % ", ".join(os.path.relpath(p, home) for p in pipes))


if __name__ == "__main__":
    run_end_to_end("named_pipes", tour)
