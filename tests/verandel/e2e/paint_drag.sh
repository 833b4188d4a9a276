#!/usr/bin/env bash
# The real program on the X display in $DISPLAY: accepts the projects folder at first start,
# waits for the splash and closes the help screen, drags the pointer in petals over the canvas
# with xdotool, then a slow short stroke, takes a screenshot and checks that paint lies under
# the slow stroke.
# Usage: paint_drag.sh PROGRAM OUTPUT_DIR
set -euo pipefail
program=$(realpath "$1")
out=$(realpath -m "$2")
here=$(dirname "$(realpath "$0")")
mkdir -p "$out"
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT

(cd "$(dirname "$program")" && HOME="$home" XDG_RUNTIME_DIR="$home" exec "$program") >"$out/paint_drag.log" 2>&1 &
pid=$!

wait_for_window() {
    for _ in $(seq 1 100); do
        if xdotool search --name "^$1\$" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    echo "paint_drag: no window named '$1'" >&2
    return 1
}

wait_for_window "Verandel Projects Path"
xdotool search --name "^Verandel Projects Path\$" windowfocus --sync 2>/dev/null || true
xdotool key Return
# The painting window: the visible one below the root that is not the dialog.
win=""
for _ in $(seq 1 100); do
    for candidate in $(xdotool search --onlyvisible --name "" 2>/dev/null); do
        size=$(xdotool getwindowgeometry "$candidate" | awk '/Geometry/ {print $2}')
        name=$(xdotool getwindowname "$candidate")
        if [ "${size%x*}" -gt 100 ] && [ "$size" != "$(xdotool getdisplaygeometry | tr ' ' x)" ] &&
            [ "$name" != "Verandel Projects Path" ]; then
            win=$candidate
        fi
    done
    [ -n "$win" ] && break
    sleep 0.1
done
[ -n "$win" ] || { echo "paint_drag: no painting window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"
echo "paint_drag: window $win at $X,$Y size ${WIDTH}x$HEIGHT"
python3 "$here/interface.py" dismiss "$X" "$Y" "$WIDTH" "$HEIGHT"

# Petals around the window centre: r = 0.25 min side x sin(2t) + 0.05 min side.
path=$(python3 - "$X" "$Y" "$WIDTH" "$HEIGHT" <<'PY'
import math, sys
x, y, w, h = map(int, sys.argv[1:])
m = min(w, h)
for i in range(45):
    t = i * 0.14
    r = 0.25 * m * math.sin(2 * t) + 0.05 * m
    print(int(x + w / 2 + r * math.cos(t)), int(y + h / 2 + r * math.sin(t)))
PY
)
first=$(echo "$path" | head -1)
xdotool mousemove ${first% *} ${first#* }
sleep 0.2
xdotool mousedown 1
while read -r px py; do
    xdotool mousemove "$px" "$py"
    sleep 0.3
done <<<"$path"
xdotool mouseup 1
sleep 0.5
# A slow short stroke, a few pixels per frame even on a software renderer, so the free set
# paints right under the pointer: it is what the check below looks for.
slow=$(python3 - "$X" "$Y" "$WIDTH" "$HEIGHT" <<'PY'
import sys
x, y, w, h = map(int, sys.argv[1:])
for i in range(16):
    print(int(x + w / 2 + 0.12 * min(w, h) + 2 * i), int(y + h / 2 - 0.1 * min(w, h) + i))
PY
)
start=$(echo "$slow" | head -1)
xdotool mousemove ${start% *} ${start#* }
sleep 0.3
xdotool mousedown 1
while read -r px py; do
    xdotool mousemove "$px" "$py"
    sleep 0.4
done <<<"$slow"
xdotool mouseup 1
sleep 1
python3 "$here/x_screenshot.py" "$out/paint_drag.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
echo "$slow" | awk -v x="$X" -v y="$Y" '{print $1 - x, $2 - y}' >"$out/paint_drag_path.txt"

python3 - "$out/paint_drag.png" "$out/paint_drag_path.txt" <<'PY'
import struct, sys, zlib
png = open(sys.argv[1], "rb").read()
w, h = struct.unpack(">II", png[16:24])
idat = b""
pos = 8
while pos < len(png):
    length, kind = struct.unpack(">I4s", png[pos:pos + 8])
    if kind == b"IDAT":
        idat += png[pos + 8:pos + 8 + length]
    pos += 12 + length
raw = zlib.decompress(idat)
def brightness(px, py):
    o = py * (w * 3 + 1) + 1 + px * 3
    return sum(raw[o:o + 3])
def brightest_near(px, py, radius=12):
    return max(brightness(x, y) for y in range(max(0, py - radius), min(h, py + radius + 1))
               for x in range(max(0, px - radius), min(w, px + radius + 1)))
points = [tuple(map(int, line.split())) for line in open(sys.argv[2])]
# From the sixth point to the third last: the smoothing and the followers lag behind the
# pointer, and the release may come before the last moves were painted.
checked = points[6:-2:3]
dark = [p for p in checked if brightest_near(*p) < 40]
if dark:
    sys.exit("paint_drag: no paint under the pointer at %s" % dark)
lit = sum(1 for y in range(0, h, 4) for x in range(0, w, 4) if brightness(x, y) > 60)
print("paint_drag: paint under all %d checked points; %d of %d sampled pixels lit" % (
    len(checked), lit, (w // 4) * (h // 4)))
PY
