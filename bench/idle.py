#!/usr/bin/env python3
"""CPU time the real program takes while a user leaves it alone, per second of wall time.

   idle.py PROGRAM BARE_WINDOW [--seconds S] [--cores LIST]

Starts its own Xvfb and the program with a fresh home, goes through the projects dialog, the
splash and the help screen with a real pointer (xdotool) to the gallery, the new-artwork screen,
a new Full HD artwork with a stroke (the turning painting view) and that view paused. In each
it waits until the screen shows the state: the turning view until two looks a second apart
differ, the still states until they match; then reads the program's CPU time from /proc over S
seconds. BARE_WINDOW is a kit window of the same size that only clears and swaps at the
frame-rate cap: the figure beside each row. Both run pinned to two cores. The goals are for the
gallery at rest and the paused view; the exit status is 1 when one is missed.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "verandel", "e2e"))

# Share of one core, in per cent, the still states may take.
GOAL = 5.0
# The toolbar's pause button, counted from the left.
PAUSE_BUTTON = 6
TIMEOUT = 90


def fail(message):
    sys.exit("idle: " + message)


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-dpi", "96",
                             "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        fail("Xvfb did not start")
    return xvfb, ":" + number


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


def wait_for(condition, what, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    fail("timed out waiting for " + what)


def xdotool(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], check=False, capture_output=True,
                          text=True).stdout


def find_window(name):
    """The visible window of this name, mapped and placed: (id, x, y, width, height)."""

    def placed():
        for win in xdotool("search", "--onlyvisible", "--name", name).split():
            geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", win).split())
            if int(geometry["WIDTH"]) > 100:
                return win, int(geometry["X"]), int(geometry["Y"]), int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        return None

    def agrees():
        first = placed()
        time.sleep(0.5)
        return first if first and placed() == first else None

    # The window is mapped first and placed after.
    return wait_for(agrees, "the window " + name)


def still(rect):
    """The window shows the same pixels twice, a second apart."""
    from x_screenshot import grab

    first = grab(*rect)[2]
    time.sleep(1.0)
    return grab(*rect)[2] == first


def settled(rect, what):
    wait_for(lambda: still(rect), what + " to come to rest")


def paint_stroke(x, y, w, h):
    cx, cy = x + w // 2, y + h // 2
    xdotool("mousemove", cx - 200, cy, "mousedown", "1")
    # At a hand's pace: moves that all land between two frames paint nothing.
    for step in range(1, 21):
        xdotool("mousemove", cx - 200 + 20 * step, cy + (60 if step % 2 else -60))
        time.sleep(0.05)
    xdotool("mouseup", "1")


def two_cores():
    cores = sorted(os.sched_getaffinity(0))
    return ",".join(str(c) for c in cores[:2])


def run_program(program, seconds, cores, env):
    import interface

    log = open(os.path.join(env["HOME"], "program.log"), "w")
    proc = subprocess.Popen(["taskset", "-c", cores, program], cwd=os.path.dirname(program), env=env, stdout=log,
                            stderr=subprocess.STDOUT)
    rows = {}
    try:
        wait_for(lambda: xdotool("search", "--name", "^Verandel Projects Path$").strip(), "the projects dialog")
        xdotool("search", "--name", "^Verandel Projects Path$", "windowfocus", "--sync")
        xdotool("key", "Return")
        win, x, y, w, h = find_window("^Verandel$")
        rect = (x, y, w, h)

        # The splash's grey surround can pass for the gallery's strip: its New button tells them apart.
        def gallery_shows():
            return interface.gallery_shows(x, y, w) and all(
                c > 200 for c in interface.pixel(x + interface.NEW_BUTTON[0], y + interface.NEW_BUTTON[1]))

        wait_for(lambda: interface.dismiss(x, y, w, h, until_gallery=True) and gallery_shows(), "the gallery")
        settled(rect, "the gallery")
        rows["gallery at rest"] = core_share(proc.pid, seconds)

        if not interface.wait_for(lambda: interface.new_artwork_screen_shows(x, y), timeout=TIMEOUT,
                                  retry=lambda: interface.click(x + interface.NEW_BUTTON[0],
                                                                y + interface.NEW_BUTTON[1])):
            fail("the new-artwork screen never showed")
        settled(rect, "the new-artwork screen")
        rows["new-artwork screen"] = core_share(proc.pid, seconds)

        interface.click(x + interface.FULL_HD_ROW[0], y + interface.FULL_HD_ROW[1])
        wait_for(lambda: interface.toolbar_shows(x, y, w), "the painting view")
        # A stroke across the middle, so the turning shows and a paused view can be told from it.
        paint_stroke(x, y, w, h)
        wait_for(lambda: not still(rect), "the painting to turn")
        rows["turning painting view"] = core_share(proc.pid, seconds)

        bx, by = interface.toolbar_button_centre(x, y, w, PAUSE_BUTTON)
        interface.click(bx, by)
        # Away from the toolbar, over the rotation strip, where a resting pointer changes nothing.
        xdotool("mousemove", x + 40, y + h - 40)
        settled(rect, "the paused painting view")
        rows["paused painting view"] = core_share(proc.pid, seconds)
    finally:
        proc.terminate()
        proc.wait(timeout=30)
        log.close()
    return rows, (w, h)


def run_bare_window(bare, size, seconds, cores, env):
    proc = subprocess.Popen(["taskset", "-c", cores, bare, str(size[0]), str(size[1])], env=env)
    try:
        find_window("^idle bare window$")
        return core_share(proc.pid, seconds)
    finally:
        proc.terminate()
        proc.wait(timeout=30)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("bare_window")
    parser.add_argument("--seconds", type=float, default=10.0, help="measured time per state")
    parser.add_argument("--cores", default=two_cores(), help="cores both programs are pinned to")
    args = parser.parse_args()

    xvfb, display = start_xvfb()
    home = tempfile.TemporaryDirectory(prefix="idle-bench-")
    env = dict(os.environ, DISPLAY=display, HOME=home.name, XDG_RUNTIME_DIR=home.name,
               XDG_DATA_HOME=os.path.join(home.name, ".local", "share"),
               XDG_CONFIG_HOME=os.path.join(home.name, ".config"), XDG_CACHE_HOME=os.path.join(home.name, ".cache"))
    os.environ["DISPLAY"] = display
    try:
        rows, size = run_program(os.path.realpath(args.program), args.seconds, args.cores, env)
        bare = run_bare_window(os.path.realpath(args.bare_window), size, args.seconds, args.cores, env)
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=30)
        home.cleanup()

    print("CPU time per second of wall time, in per cent of one core (%gs each, cores %s, window %dx%d)"
          % (args.seconds, args.cores, size[0], size[1]))
    print("%-24s %9s %12s  %s" % ("state", "program", "bare window", "goal"))
    missed = False
    for state, share in rows.items():
        goal = ""
        if state in ("gallery at rest", "paused painting view"):
            met = share < GOAL
            missed = missed or not met
            goal = "< %g%%: %s" % (GOAL, "met" if met else "missed")
        print("%-24s %8.1f%% %11.1f%%  %s" % (state, share, bare, goal))
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
