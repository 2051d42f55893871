#!/usr/bin/env bash
# Takes the README's screenshots of the window under a virtual X server: the window
# with a day's tooltip open, and the page's context menu.
#
# window_screenshots.sh LUNACAL OUTDIR [YYYY-MM-DD]
# Writes OUTDIR/window-tooltip.png, OUTDIR/window-menu.png and OUTDIR/window-day-view.png
# (the day's view, opened by a double click on its cell). The window opens on
# today, or on the date given; the tooltip is that of the date's day (default the 24th).
set -euo pipefail
lunacal=$1 out=$2 date=${3:-}
work=$(mktemp -d)
server= app=
# The window and the server end by SIGTERM: their status (143) is no failure of ours.
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && { wait "$app" 2>/dev/null || true; }
  [ -n "$server" ] && kill "$server" 2>/dev/null && { wait "$server" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/xvfb_display.sh"
start_xvfb
export XDG_CONFIG_HOME=$work/config  # the default view, whatever the user's settings

QT_QPA_PLATFORM=xcb "$lunacal" ${date:+"$date"} > "$work/lunacal.log" 2>&1 &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Календарь фаз Луны$' | head -n1)
# No window manager: the window gets the focus from us (Qt shows tooltips in the
# active window).
xdotool windowfocus --sync "$window" || true
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT

# The cell of the day: its grid position from the weekday of day 1 (2..8).
day=${date:+$((10#${date:8:2}))}
day=${day:-24}
month=${date:0:7}
month=${month:-$(date +%Y-%m)}
first=$(date -d "$month-01" +%w)
[ "$first" -lt 2 ] && first=$((first + 7))
cell=$((first + day - 1))
cx=$((X + 54 + cell % 7 * 108 + 70)) cy=$((Y + 98 + cell / 7 * 77 + 40))

# The tooltip: the pointer rests on the cell.
xdotool mousemove "$cx" "$cy"
sleep 0.3
xdotool mousemove $((cx + 1)) $((cy + 1))
sleep 2
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/window-tooltip.png"

# The context menu: a right click on the page.
xdotool mousemove $((X + 300)) $((Y + 250))
sleep 0.5
xdotool click 3
sleep 1
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/window-menu.png"

# The day's view: the menu closed, a double click on the day's cell.
xdotool key Escape
sleep 0.5
xdotool mousemove "$cx" "$cy" click --repeat 2 --delay 80 1
sleep 2
view=$(timeout 10 xdotool search --onlyvisible --name ' — ' | grep -vx "$window" | head -n1)
eval "$(xdotool getwindowgeometry --shell "$view")"
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/window-day-view.png"
echo "wrote $out/window-tooltip.png, $out/window-menu.png and $out/window-day-view.png"
