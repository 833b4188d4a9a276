#!/usr/bin/env python3
"""CPU time the real program takes while a user leaves it alone, per second of wall time.

   idle.py PROGRAM BARE_WINDOW [--seconds S] [--cores LIST]

Starts its own Xvfb and the program with a fresh home, goes through the projects dialog, the
splash and the help screen with a real pointer (xdotool) to the gallery, the new-artwork screen,
a new Full HD artwork with a stroke (the turning painting view), that view with the window
unmapped (as a window manager hides an iconified window), and the view paused once the window
shows again. In each it waits until the screen shows the state: the turning view until two
looks a second apart differ, the still states until they match; then reads the program's CPU
time from /proc over S seconds. BARE_WINDOW is a kit window of the same size that only clears
and swaps at the frame-rate cap: the figure beside each row. Both run pinned to two cores. The
goals are for the gallery at rest, the unmapped window and the paused view; the exit status is
1 when one is missed.
"""
import argparse
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "verandel", "e2e"))

import interface  # noqa: E402
from x_program import (Failure, click, dialog_accept, drag, expected_window_place,  # noqa: E402
                       fresh_home, grab_window, move, own_display, program_window, wait_for, xdo)

# Share of one core, in per cent, the still states and the hidden window may take.
GOAL = 5.0
GOAL_STATES = ("gallery at rest", "turning view, unmapped", "paused painting view")
# The toolbar's pause button, counted from the left.
PAUSE_BUTTON = 6


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        # The name may hold spaces; the fields after it are fixed.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def core_share(pid, seconds):
    """Per cent of one core over the next `seconds` of wall time."""
    wall0, cpu0 = time.monotonic(), cpu_seconds(pid)
    deadline = wall0 + seconds
    while time.monotonic() < deadline:
        time.sleep(min(0.2, max(0.0, deadline - time.monotonic())))
    return 100.0 * (cpu_seconds(pid) - cpu0) / (time.monotonic() - wall0)


def still(win):
    """The window shows the same pixels twice, a second apart."""
    first = grab_window(win).rgb
    time.sleep(1.0)
    return grab_window(win).rgb == first


def settled(win, what):
    wait_for(lambda: still(win), what + " to come to rest")


def paint_stroke(win):
    """A zigzag across the middle at a hand's pace: moves that all land between two frames
    paint nothing."""
    cx, cy = win.width // 2, win.height // 2
    points = [win.screen(cx - 200 + 20 * step, cy + (0 if step == 0 else 60 if step % 2 else -60))
              for step in range(21)]
    drag(points, step=0.05)


def two_cores():
    cores = sorted(os.sched_getaffinity(0))
    return ",".join(str(c) for c in cores[:2])


def pinned(command, cores, env):
    return subprocess.Popen(["taskset", "-c", cores] + command, cwd=os.path.dirname(command[0]), env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(proc):
    proc.terminate()
    proc.wait(timeout=30)


def run_program(program, seconds, cores, env):
    place = expected_window_place(env)
    proc = pinned([program], cores, env)
    rows = {}
    try:
        dialog_accept("Verandel Projects Path")
        win = program_window(place)
        interface.pass_splash_and_help(win)
        settled(win, "the gallery")
        rows["gallery at rest"] = core_share(proc.pid, seconds)

        interface.open_new_artwork_screen(win)
        settled(win, "the new-artwork screen")
        rows["new-artwork screen"] = core_share(proc.pid, seconds)

        interface.new_full_hd(win)
        # A stroke across the middle, so the turning shows and a paused view can be told from it.
        paint_stroke(win)
        wait_for(lambda: not still(win), "the painting to turn")
        rows["turning painting view"] = core_share(proc.pid, seconds)

        xdo("windowunmap", "--sync", win.id)
        rows["turning view, unmapped"] = core_share(proc.pid, seconds)
        xdo("windowmap", "--sync", win.id)
        wait_for(lambda: not still(win), "the painting to turn once the window shows again")

        click(*interface.toolbar_button_centre(win, PAUSE_BUTTON))
        # Away from the toolbar, over the rotation strip, where a resting pointer changes nothing.
        move(*win.screen(40, win.height - 40))
        settled(win, "the paused painting view")
        rows["paused painting view"] = core_share(proc.pid, seconds)
    finally:
        stop(proc)
    return rows, (win.width, win.height)


def run_bare_window(bare, size, seconds, cores, env):
    proc = pinned([bare, str(size[0]), str(size[1])], cores, env)
    try:
        # The kit opens a window where no place is asked for at the top left corner.
        program_window((0, 0) + tuple(size), "idle bare window")
        return core_share(proc.pid, seconds)
    finally:
        stop(proc)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("bare_window")
    parser.add_argument("--seconds", type=float, default=10.0, help="measured time per state")
    parser.add_argument("--cores", default=two_cores(), help="cores both programs are pinned to")
    args = parser.parse_args()

    try:
        with own_display(), fresh_home("idle-bench-") as (_, env):
            env["DISPLAY"] = os.environ["DISPLAY"]
            rows, size = run_program(os.path.realpath(args.program), args.seconds, args.cores, env)
            bare = run_bare_window(os.path.realpath(args.bare_window), size, args.seconds, args.cores, env)
    except Failure as failure:
        sys.exit("idle: %s" % failure)

    print("CPU time per second of wall time, in per cent of one core (%gs each, cores %s, window %dx%d)"
          % (args.seconds, args.cores, size[0], size[1]))
    print("%-24s %9s %12s  %s" % ("state", "program", "bare window", "goal"))
    missed = False
    for state, share in rows.items():
        goal = ""
        if state in GOAL_STATES:
            met = share < GOAL
            missed = missed or not met
            goal = "< %g%%: %s" % (GOAL, "met" if met else "missed")
        print("%-24s %8.1f%% %11.1f%%  %s" % (state, share, bare, goal))
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
