#!/usr/bin/env bash
# Runs the window's keyboard and screen-reader tests (test_window_keyboard) where Qt
# reports accessibility events: the xcb platform on a virtual X server of its own, a
# D-Bus session of its own with the accessibility bus (at-spi2-core's bus launcher and
# registry), and Qt's at-spi bridge switched on without a screen reader
# (QT_LINUX_ACCESSIBILITY_ALWAYS_ON). The tests that read the events then run instead
# of being skipped, and fail when the bridge does not come up.
#
# window_accessibility.sh TEST_WINDOW_KEYBOARD WORKDIR
# Exits 77 (skipped) when Xvfb, dbus-run-session or dbus-send is missing, or no
# accessibility bus can be started.
set -uo pipefail
test_binary=$1 work=$2

for tool in Xvfb dbus-run-session dbus-send; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work/home" "$work/run" || exit 1
chmod 700 "$work/run"

server=
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; }
trap cleanup EXIT

. "$(dirname "$0")/xvfb_display.sh"
start_xvfb

# The accessibility bus keeps its socket under the home and runtime folders given here,
# not the user's. It is started before the tests, so that the bridge finds it at once.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LUNACAL_REQUIRE_ACCESSIBILITY=1
dbus-run-session -- bash -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    > "$1/bus.log" 2>&1 || { echo "skipped: no accessibility bus: $(cat "$1/bus.log")"; exit 77; }
  exec "$0" --gtest_filter="WindowKeyboard.*"' "$test_binary" "$work" 2> >(grep -v "Failed to set fd limit" >&2)
