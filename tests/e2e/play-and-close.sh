#!/usr/bin/env bash
# End to end: the real program on a real X server, driven like a player with
# xdotool: play, start, a few clicks on the board and a hint, then close the
# window. Afterwards the ranking file must exist beside the program.
# Usage: play-and-close.sh BRAMBOOLY WM_CLOSE [SCREENSHOT-FOLDER]
set -euo pipefail
game=$1 wm_close=$2 shots=${3:-}

source "$(dirname "$0")/../../scripts/lib/desktop-session.sh"

work=$(mktemp -d)
trap 'kill "${game_pid:-}" "${XVFB_PID:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$game" "$work/Brambooly"
start_private_x_server

QT_QPA_PLATFORM=xcb "$work/Brambooly" &
game_pid=$!
window=$(wait_for_main_window)

click() { click_in "$window" "$@"; }
shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

shot game-over
click "${PLAY_BUTTON[@]}"
shot title
click "${START_BUTTON[@]}"
board_x=${BOARD_ORIGIN[0]} board_y=${BOARD_ORIGIN[1]}
for cell in "1 1" "1 2" "3 3" "4 3" "6 5" "6 6"; do
  read -r col row <<<"$cell"
  click $((board_x + 3 + col * 35 + 16)) $((board_y + 3 + row * 35 + 16))
done
click $((board_x + 100)) $((board_y + 100)) 3   # a hint
shot playing

"$wm_close" "$window"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then
  echo "the game did not end after its window was closed" >&2
  exit 1
fi
wait "$game_pid"
test -f "$work/Brambooly.dat" || { echo "no ranking file after closing" >&2; exit 1; }
echo "closed cleanly; ranking file written"

# Asked to terminate (a logout, Ctrl+C in a terminal), it ends the same way.
rm "$work/Brambooly.dat"
QT_QPA_PLATFORM=xcb "$work/Brambooly" &
game_pid=$!
wait_for_main_window >/dev/null
kill -TERM "$game_pid"
wait "$game_pid"
test -f "$work/Brambooly.dat" || { echo "no ranking file after SIGTERM" >&2; exit 1; }
echo "terminated cleanly; ranking file written"
