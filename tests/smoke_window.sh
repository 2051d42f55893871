#!/usr/bin/env bash
# Starts the real calendar window under a virtual X server, takes a screenshot and
# looks at it: the window's size, a few pixels of today's page, and the page as a
# whole against the one lunacal-cli renders for today; then asks the window for another
# size (it keeps its own), and starts it on a month given on its command line.
#
# smoke_window.sh LUNACAL LUNACAL_CLI WORKDIR [SCREENSHOT_COPY]
# Exits 77 (skipped) when Xvfb, xwininfo or ImageMagick is missing.
set -uo pipefail
lunacal=$1 cli=$2 work=$3 copy=${4:-}

for tool in Xvfb xwininfo xdotool import convert compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work" || exit 1

server= app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

. "$(dirname "$0")/xvfb_display.sh"
start_xvfb

QT_QPA_PLATFORM=xcb "$lunacal" > "$work/lunacal.log" 2>&1 &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Календарь фаз Луны$' | head -n1)
[ -n "$window" ] || fail "no window appeared: $(cat "$work/lunacal.log")"
# The first paint follows the map; the page is on screen once the window has drawn.
for _ in $(seq 50); do
  geometry=$(xwininfo -id "$window")
  grep -q 'Map State: IsViewable' <<< "$geometry" && break
  sleep 0.1
done
sleep 1
left=$(awk '/Absolute upper-left X/ {print $4}' <<< "$geometry")
top=$(awk '/Absolute upper-left Y/ {print $4}' <<< "$geometry")
width=$(awk '/Width:/ {print $2}' <<< "$geometry")
height=$(awk '/Height:/ {print $2}' <<< "$geometry")
[ "$width" = 865 ] && [ "$height" = 622 ] || fail "window is $width x $height, not 865 x 622"
# Centred on the 1280 x 1024 screen (no window manager: no frame), to a pixel.
off_centre() { local d=$(($1 - $2)); [ "${d#-}" -gt 1 ]; }
if off_centre "$left" $(((1280 - 865) / 2)) || off_centre "$top" $(((1024 - 622) / 2)); then
  fail "window at ($left, $top), not centred"
fi

import -window root "$work/screen.png" || fail "no screenshot"
convert "$work/screen.png" -crop "865x622+$left+$top" +repage "$work/window.png" || exit 1
[ -n "$copy" ] && cp "$work/window.png" "$copy"

pixel() { convert "$work/window.png" -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }
# x y colour what
checks=(
  "400 40 FFFFA0 the header band"
  "54 300 808080 a grid line"
  "60 170 000000 a cell"
  "30 300 FFFFFF the left margin"
  "400 60 FFFFFF the line between the bands"
  "800 600 FFFFFF the panel"
)
for check in "${checks[@]}"; do
  read -r x y expected what <<< "$check"
  got=$(pixel "$x" "$y")
  [ "$got" = "$expected" ] || fail "$what at ($x, $y) is $got, not $expected"
done

# The page itself, pixel for pixel, is today's page as lunacal-cli draws it, but for
# the window's marker of today: a yellow frame inside today's cell. The cell: the
# grid's column and row of the day (the month's day 1 in the second row when it is a
# Sunday or a Monday), 108 x 77 pixels from (54, 98).
today=$(date +%Y-%m-%d)
"$cli" render "$today" -o "$work/today.png" || fail "lunacal-cli render failed"
convert "$work/window.png" -crop 865x581+0+0 +repage "$work/page.png" || exit 1
position=$(date -d "$(date +%Y-%m-01)" +%w)
while [ "$position" -lt 2 ]; do position=$((position + 7)); done
position=$((position + 10#$(date +%d) - 1))
cell_x=$((54 + position % 7 * 108)) cell_y=$((98 + position / 7 * 77))
frame=$(convert "$work/page.png" -format "%[hex:p{$((cell_x + 1)),$((cell_y + 1))}]" info: | cut -c1-6)
[ "$frame" = FFC400 ] || fail "today's cell at ($cell_x, $cell_y) has no marker (found $frame)"
cover="rectangle $cell_x,$cell_y $((cell_x + 108)),$((cell_y + 77))"
convert "$work/page.png" -fill magenta -draw "$cover" "$work/page-masked.png" || exit 1
convert "$work/today.png" -fill magenta -draw "$cover" "$work/today-masked.png" || exit 1
differing=$(compare -metric AE "$work/page-masked.png" "$work/today-masked.png" null: 2>&1)
[ "$differing" = 0 ] || fail "$differing pixels of the page differ from today's page ($today)"
echo "window 865 x 622 at ($left, $top) shows the page of $today"

# Without a window manager nothing holds the window to its size: it takes it back.
xdotool windowsize "$window" 1000 800
sleep 1
size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = 865x622 ] || fail "after a resize request the window is $size, not 865x622"
echo "the window keeps its size after a resize request"

# lunacal YYYY-MM opens on that month: its page is render's (no marker of today).
kill "$app" && wait "$app" 2>/dev/null
QT_QPA_PLATFORM=xcb "$lunacal" 2027-03 > "$work/lunacal-2027-03.log" 2>&1 &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Календарь фаз Луны$' | head -n1)
[ -n "$window" ] || fail "no window appeared for lunacal 2027-03: $(cat "$work/lunacal-2027-03.log")"
sleep 1.5
geometry=$(xwininfo -id "$window")
left=$(awk '/Absolute upper-left X/ {print $4}' <<< "$geometry")
top=$(awk '/Absolute upper-left Y/ {print $4}' <<< "$geometry")
import -window root "$work/screen-2027-03.png" || fail "no screenshot"
convert "$work/screen-2027-03.png" -crop "865x581+$left+$top" +repage "$work/page-2027-03.png" || exit 1
"$cli" render 2027-03 -o "$work/render-2027-03.png" || fail "lunacal-cli render failed"
differing=$(compare -metric AE "$work/page-2027-03.png" "$work/render-2027-03.png" null: 2>&1)
[ "$differing" = 0 ] || fail "lunacal 2027-03: $differing pixels differ from the page of 2027-03"
echo "lunacal 2027-03 opens on the page of 2027-03"
