#!/usr/bin/env bash
# The Qt window's icon in the notification area and its reminders, end to end, on a
# private session bus with two doubles (tests/bus_doubles.py: a notification server and
# a StatusNotifierWatcher) and a virtual X server: `lunacal --tray` registers its item
# with today's tooltip, gives one notification for the full moon an hour before it
# (named, with its local time and place), and gives it no second time after a restart.
# The program's clock starts at LUNACAL_TEST_NOW, 58 minutes before the full moon of
# 24 December 2026 (04:28 in Moscow).
#
# tray_reminders.sh LUNACAL WORKDIR
# Exits 77 (skipped) when Xvfb, dbus-daemon, dbus-send or Python's dbus and gi are missing.
set -uo pipefail
lunacal=$1 work=$2
python=/usr/bin/python3

for tool in Xvfb dbus-daemon dbus-send "$python"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
"$python" -c 'import dbus, gi' 2>/dev/null || { echo "skipped: python3-dbus or python3-gi is not installed"; exit 77; }
rm -rf "$work" && mkdir -p "$work/config/Lunacal" || exit 1

server= bus= doubles= app=
stop() { [ -n "$1" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null; }
cleanup() { stop "$app"; stop "$doubles"; stop "$bus"; stop "$server"; }
trap cleanup EXIT
fail() { echo "FAILED: $*"; echo "--- lunacal:"; cat "$work/lunacal.log" 2>/dev/null; exit 1; }

. "$(dirname "$0")/xvfb_display.sh"
start_xvfb

dbus-daemon --session --nofork --print-address=1 > "$work/bus" 2> "$work/bus.log" &
bus=$!
for _ in $(seq 100); do [ -s "$work/bus" ] && break; sleep 0.1; done
[ -s "$work/bus" ] || fail "no session bus: $(cat "$work/bus.log")"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
"$python" "$(dirname "$0")/bus_doubles.py" "$work/notifications" "$work/items" > "$work/doubles.log" 2>&1 &
doubles=$!
for _ in $(seq 100); do grep -q ready "$work/doubles.log" 2>/dev/null && break; sleep 0.1; done
grep -q ready "$work/doubles.log" || fail "the doubles did not start: $(cat "$work/doubles.log")"

# Moscow's settings: the full moon, an hour before.
cat > "$work/config/Lunacal/lunacal.conf" <<'CONF'
[reminders]
kinds=full
lead-minutes=60
CONF
export XDG_CONFIG_HOME=$work/config TZ=Europe/Moscow LUNACAL_TEST_NOW=2026-12-24T00:30:00
export QT_QPA_PLATFORM=xcb

# The item's tooltip as the watcher's hosts read it: (icon name, icon pixmaps, title, text).
tooltip() {
  local item
  item=$(tail -n1 "$work/items" 2>/dev/null) || return 1
  [ -n "$item" ] || return 1
  dbus-send --session --print-reply --dest="$item" /StatusNotifierItem \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:ToolTip 2>/dev/null
}
notifications() { [ -f "$work/notifications" ] && wc -l < "$work/notifications" || echo 0; }

# Runs the program until its item shows a tooltip with the live line.
run() {
  : > "$work/items"
  "$lunacal" --tray >> "$work/lunacal.log" 2>&1 &
  app=$!
  for _ in $(seq 200); do tooltip | grep -q 'Сейчас Луна' && return 0; sleep 0.1; done
  fail "no item with the live line in its tooltip: $(cat "$work/items")"
}

run
tooltip | grep -q 'Полнолуние через 58 мин' || fail "the tooltip has not the next phase: $(tooltip)"
for _ in $(seq 100); do [ "$(notifications)" -ge 1 ] && break; sleep 0.1; done
[ "$(notifications)" = 1 ] || fail "$(notifications) notifications, not one"
note=$(cat "$work/notifications")
grep -q '"summary": "Полнолуние"' <<< "$note" || fail "not the full moon: $note"
grep -q '"body": "в 04:28, Москва; суперлуние"' <<< "$note" || fail "not its local time and place: $note"
grep -q '"app_name": "Календарь фаз Луны"' <<< "$note" || fail "not the application's name: $note"
grep -q '"desktop_entry": "io.github.lunacal.Lunacal"' <<< "$note" || fail "not the desktop entry: $note"
grep -q 'reminders-given' <<< "$(ls "$work/config/Lunacal")" || fail "no log of the reminders given"
grep -q 'no notification area' "$work/lunacal.log" && fail "said there is no tray"
# No window while the icon is there.
command -v xdotool >/dev/null && xdotool search --onlyvisible --name '^Календарь фаз Луны$' >/dev/null &&
  fail "the window is shown with --tray"

# Started again in the same minute: the item again, no notification again.
stop "$app"; app=
run
count=$(dbus-send --session --print-reply --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
  org.freedesktop.Notifications.Count | awk '/uint32/ {print $2}')
[ "$count" = 1 ] || fail "$count notifications after the restart, not one"
echo "ok: $(cat "$work/notifications")"
