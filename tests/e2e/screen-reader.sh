#!/usr/bin/env bash
# End to end through the accessibility bus, as a screen reader reads the
# game: the real program on a private X server and a private session bus
# with its accessibility bus, read and played by screen-reader.py through
# libatspi (pyatspi). Usage: screen-reader.sh BRAMBOOLY
set -euo pipefail

if [ "${1:-}" != --in-session ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -m 700 "$work/runtime" "$work/home"
  env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
    HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    dbus-run-session -- "$0" --in-session "$work" "$@"
  exit
fi
work=$2 game=$3
here=$(dirname "$0")
source "$here/../../scripts/lib/desktop-session.sh"

cleanup() {
  kill "${game_pid:-}" "${A11Y_BUS_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
start_private_x_server

start_accessibility_bus

cp "$game" "$work/Brambooly"
QT_QPA_PLATFORM=xcb "$work/Brambooly" 2>"$work/stderr" &
game_pid=$!
window=$(wait_for_main_window)
# Without a window manager nothing gives the window the keyboard's focus.
xdotool windowfocus --sync "$window"

/usr/bin/python3 "$here/screen-reader.py" "$game_pid" "$window" "$work/Brambooly.dat"
