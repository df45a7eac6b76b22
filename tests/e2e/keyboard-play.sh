#!/usr/bin/env bash
# End to end by keyboard alone: the real program on a real X server, played
# with xdotool's keys and no pointer event at all. Return starts a game and
# its level, H puts the cursor on a hinted animal, Space and an arrow key
# play swaps until some have stood and some were undone, P pauses (the gauge
# stands still, the board is covered) and resumes, and the level is played
# out to time up: the game-over screen is back and the score is in the
# ranking file. Usage: keyboard-play.sh BRAMBOOLY WM_CLOSE
set -euo pipefail
game=$1 wm_close=$2

# shellcheck source=scripts/lib/desktop-session.sh
source "$(dirname "$0")/../../scripts/lib/desktop-session.sh"

begin_desktop_test "$game"
start_private_x_server

fail() { echo "keyboard: $*" >&2; exit 1; }

QT_QPA_PLATFORM=xcb "$work/Brambooly" 2>>"$GAME_LOG" &
game_pid=$!
window=$(wait_for_main_window)
# Without a window manager nothing gives the window the keyboard's focus.
xdotool windowfocus --sync "$window"
key() { xdotool key --window "$window" "$@"; }

shot() { import -window "$window" "$work/shot.png"; }
# A hash of the cells' insides only: the line bands, where the cursor is
# drawn, are painted over.
board_x=${BOARD_ORIGIN[0]} board_y=${BOARD_ORIGIN[1]}
bands=()
for k in $(seq 0 8); do
  bands+=(-draw "rectangle $((board_x + k * 35)),$board_y $((board_x + k * 35 + 2)),$((board_y + 282))")
  bands+=(-draw "rectangle $board_x,$((board_y + k * 35)) $((board_x + 282)),$((board_y + k * 35 + 2))")
done
cells() {
  shot
  convert "$work/shot.png" -fill black "${bands[@]}" -crop "283x283+$board_x+$board_y" +repage rgb:- | md5sum
}
gauge() { shot; convert "$work/shot.png" -crop 209x13+50+359 +repage rgb:- | md5sum; }
pixels_of() {  # colour, then the crop geometry: how many pixels of that colour
  shot
  convert "$work/shot.png" -crop "$2" +repage -fill black +opaque "$1" -fill white -opaque "$1" \
    -format '%[fx:round(mean*w*h)]' info:
}
# The board once it has stopped moving: the same cells three times in a row.
settled_cells() {
  local last now same=0
  last=$(cells)
  for _ in $(seq 60); do
    sleep 0.25
    now=$(cells)
    if [[ $now == "$last" ]]; then
      same=$((same + 1))
      ((same < 2)) || { echo "$now"; return 0; }
    else
      same=0
    fi
    last=$now
  done
  fail "the board did not settle"
}

status_bars() { (($(pixels_of '#FFFF00' 292x41+10+10) > 0)); }
cursor_frames() { pixels_of '#0000FF' "283x283+$board_x+$board_y"; }
cursor_shown() { (($(cursor_frames) > 0)); }
cells_differ_from() { [[ $(cells) != "$1" ]]; }

key Return   # CLICK TO PLAY has the focus on the first screen
wait_until "Return to leave the game-over screen" status_bars
title=$(settled_cells)
key Return   # CLICK TO START has it on the title panel
wait_until "Return to start the level" cells_differ_from "$title"
settled_cells >/dev/null
[ "$(cursor_frames)" -eq 0 ] || fail "a cursor shows before any arrow key"
key Right
wait_until "the arrow key to show the cursor" cursor_shown

# H, Space, an arrow and Space: a swap of the hinted animal with a
# neighbour, which stands in the hint's direction and is undone in others.
stood=0 undone=0
for _ in $(seq 12); do
  for direction in Left Up Right Down; do
    before=$(settled_cells)
    key h space "$direction" space
    after=$(settled_cells)
    if [[ $after == "$before" ]]; then undone=$((undone + 1)); else stood=$((stood + 1)); fi
    ((stood == 0 || undone == 0)) || break 2
  done
done
((stood > 0 && undone > 0)) || fail "swaps: $stood stood, $undone undone"
echo "swaps by keyboard: $stood stood, $undone undone"

playing=$(settled_cells)
key p
wait_until "P to cover the board" cells_differ_from "$playing"
covered=$(settled_cells)
[ "$(cursor_frames)" -eq 0 ] || fail "the paused board is not covered"
# Running, the gauge would step several times in this while.
paused=$(gauge)
sleep 1.5
[ "$(gauge)" == "$paused" ] || fail "the gauge moved while paused"
key p
gauge_moved() { [[ $(gauge) != "$paused" ]]; }
wait_until "the gauge to move after P resumed" gauge_moved
wait_until "the board to show after P resumed" cells_differ_from "$covered"
echo "paused and resumed by P"

# Played out: the clock runs out within a minute or so of play.
over=0
for _ in $(seq 1500); do
  sleep 0.1
  shot
  if [ "$(convert "$work/shot.png" -format '%[hex:p{150,250}]' info: | cut -c1-6)" == FFFFFF ] &&
    [ "$(pixels_of '#FFFF00' 292x41+10+10)" -eq 0 ]; then
    over=1
    break
  fi
done
((over)) || fail "no game-over screen after the level's time"

"$wm_close" "$window"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after its window was closed"
wait "$game_pid"
grep -q '^[1-9][0-9]*,1,' "$work/Brambooly.dat" || fail "no score of level 1 in the ranking file"
echo "time up reached by keyboard; the score is in the ranking file"
