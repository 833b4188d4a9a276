#!/usr/bin/env python3
"""The program on an X display of its own, for the end-to-end tests: a private Xvfb on a free
display number, a fresh home with its own XDG folders whatever the caller's environment holds,
the program's window found at the place the program must give it, a real pointer and keys
(xdotool), screenshots, and the PNGs they make read back. Every step waits for what it leads to,
never a fixed time.

With VERANDEL_E2E_PRELOAD naming a library, the program runs with it preloaded (the tests' build
holds the program's first window move back with one).
"""
import contextlib
import ctypes
import ctypes.util
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import xml.etree.ElementTree
import zlib

# Generous for a loaded two-core machine with a software renderer.
TIMEOUT = 120.0
POLL = 0.1
# What the preloaded late_window_move library says once it holds back the first window move.
LATE_MOVE_NOTICE = "late_window_move: the first window move reaches the server 2 s late"


class Failure(Exception):
    pass


# The programs this test started: every wait stops as soon as one of them ends unasked.
_started_programs = []


def wait_for(condition, what, timeout=TIMEOUT, retry=None, every=POLL):
    """Polls until condition() is true and returns its value; `retry` runs between polls."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        for program in _started_programs:
            program.check_running(what)
        if time.monotonic() > deadline:
            raise Failure("gave up waiting %d s for %s" % (timeout, what))
        if retry:
            retry()
        time.sleep(every)


# ---------------------------------------------------------------------------------------
# A display and a home of the test's own


@contextlib.contextmanager
def own_display(width=1920, height=1080):
    """An Xvfb at 96 dpi on a display number it picks free itself; DISPLAY points to it inside.
    It never resets: a server resets when its last client leaves, and refuses a client that comes
    meanwhile, such as the program starting while a screenshot ends."""
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % (width, height), "-dpi", "96",
         "-nolisten", "tcp", "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    with os.fdopen(read, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        server.kill()
        raise Failure("Xvfb did not start")
    saved = os.environ.get("DISPLAY")
    os.environ["DISPLAY"] = ":" + number.decode().strip()
    try:
        yield os.environ["DISPLAY"]
    finally:
        server.terminate()
        server.wait(30)
        if saved is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = saved


@contextlib.contextmanager
def fresh_home(prefix="verandel-e2e-"):
    """A temporary home and the environment of a program run in it: every XDG folder below it,
    nothing of the caller's XDG or Qt settings."""
    home = tempfile.mkdtemp(prefix=prefix)
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("XDG_", "QT_", "VERANDEL_")) and k not in ("HOME", "DESKTOP_SESSION")}
    folders = {"XDG_DATA_HOME": ".local/share", "XDG_CONFIG_HOME": ".config", "XDG_CACHE_HOME": ".cache",
               "XDG_STATE_HOME": ".local/state", "XDG_RUNTIME_DIR": "runtime"}
    for name, folder in folders.items():
        path = os.path.join(home, folder)
        os.makedirs(path, mode=0o700)
        env[name] = path
    env["HOME"] = home
    env["QT_QPA_PLATFORM"] = "xcb"
    try:
        yield home, env
    finally:
        shutil.rmtree(home, ignore_errors=True)


@contextlib.contextmanager
def screenshot_on_failure(path):
    """The whole screen saved when a step fails, to show what the program showed instead."""
    try:
        yield
    except Exception:
        with contextlib.suppress(Exception):
            write_png(path, grab())
        raise


def as_failure(error):
    """Any error of a step as the test's failure: what went wrong, and where in the test."""
    if isinstance(error, Failure):
        return error
    return Failure("the step failed: %s\n%s" % (
        error, "".join(traceback.format_exception(type(error), error, error.__traceback__))))


def run_end_to_end(name, body, prepare_home=None):
    """The frame of an end-to-end test run as `name.py PROGRAM OUTPUT_FOLDER`: its own display and
    home, the program's log and a screenshot on failure in the output folder. prepare_home(home,
    env) runs before the program exists; body(program, home, out) drives it."""
    if len(sys.argv) != 3:
        sys.exit(sys.modules["__main__"].__doc__)
    out = os.path.realpath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    program = None
    try:
        with own_display(), fresh_home("verandel-%s-" % name) as (home, env):
            if prepare_home:
                prepare_home(home, env)
            program = Program(sys.argv[1], env, os.path.join(out, name + ".log"))
            try:
                with screenshot_on_failure(os.path.join(out, "failure.png")):
                    body(program, home, out)
            except Exception as error:
                raise Failure("%s\n%s" % (as_failure(error), program.window_places())) from None
            finally:
                program.stop()
    except Exception as error:
        failure = as_failure(error)
        if program is None:
            sys.exit("%s: %s" % (name, failure))
        sys.exit("%s: %s\n--- the program's last output (%s) ---\n%s" % (
            name, failure, program.log_path, program.output()))


class Program:
    """The program started in a home's environment on the current display, its output in a log."""

    def __init__(self, path, env, log_path):
        self.path = os.path.realpath(path)
        self.env = env
        self.log_path = log_path
        self.process = None
        self.exit_expected = False
        # Where the program must put its window at this start, and the window the test drives.
        self.window_place = None
        self.last_window = None
        self.log_start = 0
        if os.environ.get("VERANDEL_E2E_PRELOAD"):
            self.env["LD_PRELOAD"] = os.environ["VERANDEL_E2E_PRELOAD"]

    def start(self):
        self.env["DISPLAY"] = os.environ["DISPLAY"]
        # Read as the program reads its settings, before it can write them.
        self.window_place = expected_window_place(self.env)
        self.last_window = None
        # A file takes the output as it comes: no pipe can fill up and block the program.
        with open(self.log_path, "a") as log:
            self.log_start = log.tell()
            self.process = subprocess.Popen([self.path], cwd=os.path.dirname(self.path), env=self.env,
                                            stdout=log, stderr=log)
        self.exit_expected = False
        if self not in _started_programs:
            _started_programs.append(self)

    def window(self, timeout=TIMEOUT):
        """The program's window, once it stands where this start must put it."""
        self.last_window = program_window(self.window_place, timeout=timeout)
        if "LD_PRELOAD" in self.env and LATE_MOVE_NOTICE not in self.output_since_start():
            raise Failure("the preloaded library held back no window move: the late move went untested")
        return self.last_window

    def window_places(self):
        """The window's place now beside the one the test used, for a failure's message."""
        if self.last_window is None:
            return "the test had not found the window (expected: %s)" % describe_place(self.window_place)
        return "the window now: %s; the test used: %s" % (
            describe_place(geometry(self.last_window.id)), describe_place(self.last_window.place()))

    def running(self):
        return self.process is not None and self.process.poll() is None

    def check_running(self, what):
        if not self.exit_expected and self.process is not None and self.process.poll() is not None:
            raise Failure("the program ended (%s) while waiting for %s" % (self.exit_reason(), what))

    def exit_reason(self):
        status = self.process.returncode
        return "killed by signal %d" % -status if status < 0 else "status %d" % status

    def output_since_start(self):
        with contextlib.suppress(OSError), open(self.log_path, errors="replace") as log:
            log.seek(self.log_start)
            return log.read()
        return ""

    def output(self, last_lines=60):
        with contextlib.suppress(OSError), open(self.log_path, errors="replace") as log:
            return "".join(log.readlines()[-last_lines:])
        return ""

    def wait_exit(self, what="the program to quit", timeout=TIMEOUT):
        self.exit_expected = True
        wait_for(lambda: not self.running(), what, timeout)
        if self.process.returncode != 0:
            raise Failure("the program exited with %s" % self.exit_reason())

    def stop(self):
        if self.running():
            self.process.terminate()
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


# ---------------------------------------------------------------------------------------
# Windows and input through xdotool


def xdo(*args):
    """xdotool's output; a failure of xdotool is the test's."""
    command = ["xdotool", *map(str, args)]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("%s exited with status %d: %s" % (
            " ".join(command), done.returncode, done.stderr.strip() or "nothing said"))
    return done.stdout


def windows_named(pattern, visible=True):
    flags = ["--onlyvisible"] if visible else []
    out = subprocess.run(["xdotool", "search", *flags, "--name", pattern], capture_output=True, text=True)
    return out.stdout.split()


def geometry(window):
    """(x, y, width, height) of a window, or None once it has gone."""
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True)
    if out.returncode != 0:
        return None
    values = dict(line.split("=", 1) for line in out.stdout.split() if "=" in line)
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def describe_place(place):
    if place is None:
        return "gone"
    return "%d,%d size %dx%d" % tuple(place)


class Window:
    def __init__(self, wid, x, y, width, height):
        self.id, self.x, self.y, self.width, self.height = wid, x, y, width, height

    def place(self):
        return self.x, self.y, self.width, self.height

    def refresh(self):
        """Reads the window's place again; it stays as it was once the window has gone."""
        now = geometry(self.id)
        if now:
            self.x, self.y, self.width, self.height = now

    def screen(self, x, y):
        return self.x + int(x), self.y + int(y)

    def __str__(self):
        return "window %s at %s" % (self.id, describe_place(self.place()))


# The program's start-up: a window of this size where the settings store none, centred on the
# primary screen where they store no place or one whose centre lies off the screen, cut down to the
# screen's size.
DEFAULT_WINDOW_SIZE = (1300, 900)


def screen_size():
    return tuple(int(v) for v in xdo("getdisplaygeometry").split())


def stored_window_settings(env):
    """The "window" values of the settings file in a program's home, as numbers by name."""
    path = os.path.join(env["XDG_DATA_HOME"], "Brimwell", "Verandel", "Data", "settings.xml")
    # Anything but a regular file (a pipe would block the open) counts as missing, as it does
    # for the program.
    if not os.path.isfile(path):
        return {}
    with open(path, encoding="utf-8") as f:
        text = f.read()
    # The file holds several top-level elements under one declaration.
    body = text.split("?>", 1)[1] if text.lstrip().startswith("<?xml") else text
    window = xml.etree.ElementTree.fromstring("<settings>%s</settings>" % body).find("window")
    if window is None:
        return {}
    return {child.tag: int(child.text) for child in window
            if child.text and child.text.strip().lstrip("-").isdigit()}


def expected_window_place(env):
    """(x, y, width, height) the program must give its window when it starts in this home on the
    current display, as its start-up works it out."""
    screen_width, screen_height = screen_size()
    stored = stored_window_settings(env)
    width = stored.get("width", 0)
    height = stored.get("height", 0)
    width = width if width > 0 else DEFAULT_WINDOW_SIZE[0]
    height = height if height > 0 else DEFAULT_WINDOW_SIZE[1]
    on_screen = False
    if "x" in stored:
        x, y = stored["x"], stored.get("y", 0)
        on_screen = 0 <= x + width // 2 < screen_width and 0 <= y + height // 2 < screen_height
    width, height = min(width, screen_width), min(height, screen_height)
    if not on_screen:
        x, y = int(screen_width * 0.5 - width * 0.5), int(screen_height * 0.5 - height * 0.5)
    return x, y, width, height


def program_window(place, title="Verandel", timeout=TIMEOUT):
    """The visible window with this title once it stands at `place` (x, y, width, height): a
    window is mapped before it is moved to its place, and the move may come late."""
    seen = {}

    def placed():
        for wid in windows_named("^%s$" % title):
            seen[wid] = geometry(wid)
            if seen[wid] == tuple(place):
                return wid
        return None

    try:
        wid = wait_for(placed, "the window titled %s at %s" % (title, describe_place(place)), timeout)
    except Failure as failure:
        raise Failure("%s; windows with that title: %s" % (failure, ", ".join(
            "%s at %s" % (wid, describe_place(g)) for wid, g in seen.items()) or "none")) from None
    return Window(wid, *place)


def dialog_accept(title, timeout=TIMEOUT):
    """Return into the window with this title once it shows, until it has gone."""
    wait_for(lambda: windows_named("^%s$" % title), "the dialog '%s'" % title, timeout)

    def press_return():
        for wid in windows_named("^%s$" % title):
            # The dialog may close before the press reaches it: the wait looks again.
            with contextlib.suppress(Failure):
                key(wid, "Return")

    wait_for(lambda: not windows_named("^%s$" % title), "the dialog '%s' to close" % title, timeout,
             retry=press_return, every=1.0)


def move(x, y):
    xdo("mousemove", int(x), int(y))


def click(x, y):
    xdo("mousemove", int(x), int(y), "click", 1)


def key(window, name):
    """A key pressed and let go, as on the keyboard, with the window (a Window or a window id)
    focused. A key may end the program or close its window on the press (q; Esc in the gallery;
    a dialog's Return): it has been sent once the press is in, and what it did shows in the
    program's exit and files. The release goes to the server rather than to the window, so it
    neither fails for want of the window nor leaves the key held down, repeating into the next
    window that takes the focus."""
    xdo("windowfocus", "--sync", getattr(window, "id", window), "keydown", name)
    xdo("keyup", name)


# A pointer path, one point per frame or so: the program draws at 40 frames a second, and a
# software renderer may take several times as long for a frame.
STEP = 0.25


def drag(points, step=STEP, until=None, what="the drag's paint"):
    """A press at the first point, moves through the rest, a release at the last. With `until`,
    the button stays down and the pointer goes back and forth along the path until until() holds,
    and its value is returned: a stroke paints once a frame, and a loaded program may take a whole
    pass of moves in one frame."""
    path = list(points)

    def pass_along():
        for p in path[1:]:
            move(*p)
            time.sleep(step)
        path.reverse()

    move(*path[0])
    xdo("mousedown", 1)
    try:
        pass_along()
        return wait_for(until, what, retry=pass_along) if until else None
    finally:
        xdo("mouseup", 1)


# ---------------------------------------------------------------------------------------
# Screenshots and PNGs

ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int)] + [
        ("rest", ctypes.c_byte * 256)]


_x11 = None


def _xlib():
    global _x11
    if _x11 is None:
        x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                             ctypes.POINTER(XWindowAttributes)]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        _x11 = x11
    return _x11


class Image:
    """8-bit RGB pixels, row by row."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        o = (y * self.width + x) * 3
        return tuple(self.rgb[o:o + 3])

    def box(self, x, y, w, h, step=1):
        for py in range(max(0, y), min(self.height, y + h), step):
            for px in range(max(0, x), min(self.width, x + w), step):
                yield self.pixel(px, py)

    def lit_share(self, x, y, w, h, step=1, above=180):
        """Share of the box's pixels whose channels add up to more than `above`."""
        pixels = list(self.box(x, y, w, h, step))
        return sum(1 for p in pixels if sum(p) > above) / max(1, len(pixels))

    def brightest_near(self, x, y, radius):
        return max(sum(p) for p in self.box(x - radius, y - radius, 2 * radius + 1, 2 * radius + 1))

    def save(self, path):
        write_png(path, self)


def grab(x=None, y=None, w=None, h=None):
    """The screen, or a rectangle of it, as an Image."""
    x11 = _xlib()
    display = x11.XOpenDisplay(None)
    if not display:
        raise Failure("no X display")
    try:
        root = x11.XDefaultRootWindow(display)
        if x is None:
            attributes = XWindowAttributes()
            x11.XGetWindowAttributes(display, root, ctypes.byref(attributes))
            x, y, w, h = 0, 0, attributes.width, attributes.height
        image = x11.XGetImage(display, root, x, y, w, h, ALL_PLANES, ZPIXMAP).contents
        stride = image.bytes_per_line
        raw = ctypes.string_at(image.data, stride * h)
    finally:
        x11.XCloseDisplay(display)
    rgb = bytearray(w * h * 3)
    for row in range(h):
        line = raw[row * stride:row * stride + w * 4]
        out = rgb[row * w * 3:(row + 1) * w * 3]
        out[0::3] = line[2::4]
        out[1::3] = line[1::4]
        out[2::3] = line[0::4]
        rgb[row * w * 3:(row + 1) * w * 3] = out
    return Image(w, h, bytes(rgb))


def grab_window(window):
    return grab(window.x, window.y, window.width, window.height)


def pixel(x, y):
    return grab(int(x), int(y), 1, 1).pixel(0, 0)


def write_png(path, image):
    rows = bytearray()
    for row in range(image.height):
        rows.append(0)
        rows += image.rgb[row * image.width * 3:(row + 1) * image.width * 3]

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 6)))
        f.write(chunk(b"IEND", b""))


def read_png(path):
    """An 8-bit RGB PNG with unfiltered rows, as write_png makes them."""
    png = open(path, "rb").read()
    w, h = struct.unpack(">II", png[16:24])
    idat = b""
    pos = 8
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        if kind == b"IDAT":
            idat += png[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw = zlib.decompress(idat)
    rgb = bytearray()
    for row in range(h):
        start = row * (w * 3 + 1)
        if raw[start] != 0:
            raise Failure("%s: filtered rows are not read here" % path)
        rgb += raw[start + 1:start + 1 + w * 3]
    return Image(w, h, bytes(rgb))


def main():
    if len(sys.argv) not in (2, 6):
        sys.exit("usage: x_program.py OUT.png [X Y WIDTH HEIGHT]   (a screenshot of $DISPLAY)")
    box = list(map(int, sys.argv[2:6])) if len(sys.argv) == 6 else []
    write_png(sys.argv[1], grab(*box))


if __name__ == "__main__":
    main()
