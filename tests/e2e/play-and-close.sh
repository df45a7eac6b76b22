#!/usr/bin/env bash
# End to end: the real program on a real X server, driven like a player with
# xdotool: play, start, a few clicks on the board and a hint, then close the
# window. Afterwards the ranking file must exist beside the program.
# Usage: play-and-close.sh BRAMBOOLY WM_CLOSE [SCREENSHOT-FOLDER]
set -euo pipefail
game=$1 wm_close=$2 shots=${3:-}

# shellcheck source=scripts/lib/desktop-session.sh
source "$(dirname "$0")/../../scripts/lib/desktop-session.sh"

begin_desktop_test "$game"
start_private_x_server

QT_QPA_PLATFORM=xcb "$work/Brambooly" 2>>"$GAME_LOG" &
game_pid=$!
window=$(wait_for_main_window)

click() { click_in "$window" "$@"; }
shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

# The first screen as the X server shows it: the olive margin, the white
# game-over panel over the whole client area, the green title with its two
# lions in place of the letters O.
first=$work/first.png
import -window "$window" "$first"
colour_at() { convert "$first" -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }
pixels_of() {  # colour, then the crop geometry: how many pixels of that colour
  convert "$first" -crop "$2" +repage -fill black +opaque "$1" -fill white -opaque "$1" \
    -format '%[fx:round(mean*w*h)]' info:
}
expect() { test "$2" "$3" "$4" || { echo "first screen: $1 ($2 $3 $4)" >&2; exit 1; }; }
expect "olive margin" "$(colour_at 3 3)" = 808000
expect "white panel" "$(colour_at 150 250)" = FFFFFF
expect "green title" "$(pixels_of '#008000' 260x50+26+16)" -gt 400
expect "lions in the title" "$(pixels_of '#EE9C00' 80x34+120+24)" -gt 100
expect "status bars hidden" "$(pixels_of '#FFFF00' 292x41+10+10)" -eq 0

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
QT_QPA_PLATFORM=xcb "$work/Brambooly" 2>>"$GAME_LOG" &
game_pid=$!
wait_for_main_window >/dev/null
kill -TERM "$game_pid"
wait "$game_pid"
test -f "$work/Brambooly.dat" || { echo "no ranking file after SIGTERM" >&2; exit 1; }
echo "terminated cleanly; ranking file written"
