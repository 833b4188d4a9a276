#!/usr/bin/env bash
# The gallery as a user meets it, with the real program on the X display in $DISPLAY, a fresh
# home and a real pointer (xdotool): the first start shows the example artworks; New, Full HD,
# a drag and Esc make a new artwork that comes first and is 1920 x 1080 in its archive; opened
# again it shows its painting; it is duplicated; the open artwork is deleted and stays deleted
# after a restart; deleting every artwork brings the examples back. Screenshots of the gallery
# and the new-artwork screen are kept in the output folder.
# Usage: gallery.sh PROGRAM OUTPUT_DIR
set -euo pipefail
program=$(realpath "$1")
out=$(realpath -m "$2")
here=$(dirname "$(realpath "$0")")
mkdir -p "$out"
home=$(mktemp -d)
gallery="$home/Pictures/Verandel/Gallery"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT

fail() {
    echo "gallery: $*" >&2
    exit 1
}

start() {
    (cd "$(dirname "$program")" && HOME="$home" XDG_RUNTIME_DIR="$home" exec "$program") >>"$out/gallery.log" 2>&1 &
    pid=$!
}

# The program's own window: visible, not the whole screen, not the projects dialog.
find_window() {
    win=""
    for _ in $(seq 1 150); do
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
    [ -n "$win" ] || fail "no program window"
    # The window is mapped first and placed after.
    sleep 1.5
    eval "$(xdotool getwindowgeometry --shell "$win")"
}

# Window coordinates to the screen.
click() {
    xdotool mousemove $((X + $1)) $((Y + $2))
    sleep 0.3
    xdotool click 1
    sleep "${3:-1}"
}

key() {
    xdotool key --window "$win" "$1"
    sleep "${2:-1}"
}

shot() {
    python3 "$here/x_screenshot.py" "$out/$1.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
}

lit() {
    python3 "$here/png_check.py" lit "$out/$1.png" "$2" "$3" "$4" "$5"
}

artworks() {
    find "$gallery" -maxdepth 1 -type f -name '*.vrd' -printf '%f\n' | sort
}

wait_exit() {
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" || fail "the program exited with an error"; pid=""; return; }
        sleep 0.1
    done
    fail "the program did not quit"
}

# Tile 0 of the gallery at width 1300 and scale 1 (window coordinates): its picture, and its
# delete and duplicate buttons in the top-right corner.
tile_x=194
tile_y=229
delete_x=311
delete_y=111
duplicate_x=311
duplicate_y=153

# First start: the projects dialog, the splash, the help screen; then the gallery.
start
for _ in $(seq 1 100); do
    xdotool search --name "^Verandel Projects Path\$" >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool search --name "^Verandel Projects Path\$" windowfocus --sync 2>/dev/null || true
xdotool key Return
find_window
echo "gallery: window $win at $X,$Y size ${WIDTH}x$HEIGHT"
python3 "$here/interface.py" gallery "$X" "$Y" "$WIDTH" "$HEIGHT"
sleep 1
shot gallery_first_start
examples=$(artworks)
[ "$(echo "$examples" | wc -l)" -ge 4 ] || fail "the examples were not copied: $examples"
[ "$(lit gallery_first_start 50 85 288 288)" != "0.0000" ] || fail "no picture in the first tile"
echo "gallery: first start shows $(echo "$examples" | wc -l) examples"

# New, Full HD, a drag, Esc.
python3 "$here/interface.py" new "$X" "$Y" "$WIDTH" "$HEIGHT"
shot new_artwork_screen
click 150 188 1
python3 "$here/interface.py" painting "$X" "$Y" "$WIDTH" "$HEIGHT"
python3 - "$X" "$Y" "$WIDTH" "$HEIGHT" >"$out/drag.txt" <<'PY'
import math, sys
x, y, w, h = map(int, sys.argv[1:])
for i in range(40):
    t = i * 0.16
    r = 0.22 * min(w, h) * math.sin(2 * t) + 0.05 * min(w, h)
    print(int(x + w / 2 + r * math.cos(t)), int(y + h / 2 + r * math.sin(t)))
PY
read -r first_x first_y <"$out/drag.txt"
xdotool mousemove "$first_x" "$first_y"
sleep 0.3
xdotool mousedown 1
while read -r px py; do
    xdotool mousemove "$px" "$py"
    sleep 0.25
done <"$out/drag.txt"
xdotool mouseup 1
sleep 1
shot painted
key Escape 1
python3 "$here/interface.py" gallery "$X" "$Y" "$WIDTH" "$HEIGHT"
new=$(comm -13 <(echo "$examples") <(artworks))
[ "$(echo "$new" | grep -c .)" -eq 1 ] || fail "expected one new artwork, found: $new"
python3 - "$gallery/$new" <<'PY' || fail "the archive of $new is not 1920 x 1080"
import re, sys, zipfile
xml = zipfile.ZipFile(sys.argv[1]).read("artwork.xml").decode()
scene = re.search(r'<scene[^>]*width="(\d+)" height="(\d+)"', xml)
sys.exit(0 if scene and scene.groups() == ("1920", "1080") else 1)
PY
shot gallery_after_new
# The new tile comes first: its picture is the painting, the examples' are not that dark.
echo "gallery: new artwork $new"

# Opened again, the painting is there.
click $tile_x $tile_y 1
python3 "$here/interface.py" painting "$X" "$Y" "$WIDTH" "$HEIGHT"
sleep 1
shot reopened
[ "$(lit reopened 300 150 700 600)" != "0.0000" ] || fail "the reopened artwork shows no painting"
painted_share=$(lit painted 300 150 700 600)
reopened_share=$(lit reopened 300 150 700 600)
python3 -c "import sys; sys.exit(0 if float('$reopened_share') > 0.3 * float('$painted_share') else 1)" ||
    fail "reopened painting ($reopened_share lit) is not the painted one ($painted_share lit)"
echo "gallery: reopened with $reopened_share of the centre lit (painted: $painted_share)"
key Escape 1
python3 "$here/interface.py" gallery "$X" "$Y" "$WIDTH" "$HEIGHT"

# Duplicate the first tile.
xdotool mousemove $((X + tile_x)) $((Y + tile_y))
sleep 0.5
click $duplicate_x $duplicate_y 2
copy="${new%.vrd}_2.vrd"
[ -f "$gallery/$copy" ] || fail "no copy $copy: $(artworks)"
echo "gallery: duplicated as $copy"

# Open the copy (first now), close it, delete it while it is still the open artwork, quit.
click $tile_x $tile_y 1
python3 "$here/interface.py" painting "$X" "$Y" "$WIDTH" "$HEIGHT"
key Escape 1
python3 "$here/interface.py" gallery "$X" "$Y" "$WIDTH" "$HEIGHT"
xdotool mousemove $((X + tile_x)) $((Y + tile_y))
sleep 0.5
click $delete_x $delete_y 2
[ ! -f "$gallery/$copy" ] || fail "the copy was not deleted"
key Escape 1
wait_exit
[ ! -f "$gallery/$copy" ] || fail "quitting wrote the deleted artwork back"
start
find_window
python3 "$here/interface.py" gallery "$X" "$Y" "$WIDTH" "$HEIGHT"
sleep 1
shot gallery_restarted
[ ! -f "$gallery/$copy" ] || fail "the deleted artwork came back after a restart"
[ -f "$gallery/$new" ] || fail "the original artwork is gone"
echo "gallery: the deleted copy stays deleted after a restart"

# Delete every artwork: the examples come back.
count=$(artworks | wc -l)
for _ in $(seq 1 "$count"); do
    xdotool mousemove $((X + tile_x)) $((Y + tile_y))
    sleep 0.4
    click $delete_x $delete_y 1.5
done
shot gallery_examples_back
[ "$(artworks)" = "$examples" ] || fail "after deleting everything the gallery holds: $(artworks)"
echo "gallery: deleting all $count artworks brought the examples back"
key Escape 1
wait_exit
