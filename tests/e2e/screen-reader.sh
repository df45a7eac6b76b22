#!/usr/bin/env bash
# End to end through the accessibility bus, as a screen reader reads the
# game: the real program on a private X server and a private session bus
# with its accessibility bus, read and played by screen-reader.py through
# libatspi (pyatspi). Usage: screen-reader.sh BRAMBOOLY [CLIENT]
# With CLIENT (a script beside this one) that client talks to the game
# instead, given the game's process id; accessibility-calls.py makes every
# call a client can make. BRAMBOOLY_RANKING names a ranking file the game
# starts with; without it the ranking is empty.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/lib/desktop-session.sh
source "$here/../../scripts/lib/desktop-session.sh"

# The work folder and the game's log belong to the outer run, which shows the
# log if the session fails.
if [ "${1:-}" != --in-session ]; then
  begin_desktop_test "$1"
  mkdir -m 700 "$work/runtime" "$work/home"
  env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
    HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    dbus-run-session -- "$0" --in-session "$work" "$@"
  exit
fi
work=$2 client=${4:-}

cleanup() {
  kill "${game_pid:-}" "${A11Y_BUS_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
start_private_x_server

start_accessibility_bus

[[ -z ${BRAMBOOLY_RANKING:-} ]] || cp "$BRAMBOOLY_RANKING" "$work/Brambooly.dat"
QT_QPA_PLATFORM=xcb "$work/Brambooly" 2>>"$work/game.log" &
game_pid=$!
window=$(wait_for_main_window)
# Without a window manager nothing gives the window the keyboard's focus.
xdotool windowfocus --sync "$window"

if [[ -n $client ]]; then
  /usr/bin/python3 "$here/$client" "$game_pid"
else
  /usr/bin/python3 "$here/screen-reader.py" "$game_pid" "$window" "$work/Brambooly.dat"
fi
