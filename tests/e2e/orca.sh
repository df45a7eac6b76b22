#!/usr/bin/env bash
# End to end with Orca itself, keyboard only: the real program on a private
# X server and a private session bus whose accessibility bus is up before
# Orca and the game start. Orca runs without a speech server; what it would
# say is read from its debug log ("SPEECH OUTPUT: '...'"). Each step presses
# keys and waits for what Orca must say next: the first screen's buttons and
# the ranking by Tab, a level's cells one at a time on horizontal and
# vertical moves, a selection heard, a hinted swap's result, pause and
# resume, time up with the rank, the ranking's row after it, and the focus
# back on VERSION once the info window it opened is closed.
# Usage: orca.sh BRAMBOOLY
set -euo pipefail

# shellcheck source=scripts/lib/desktop-session.sh
source "$(dirname "$0")/../../scripts/lib/desktop-session.sh"

# The work folder and the game's log belong to the outer run, which shows the
# log if the session fails.
if [ "${1:-}" != --in-session ]; then
  begin_desktop_test "$1"
  mkdir -m 700 "$work/runtime" "$work/home" "$work/orca"
  env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
    HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    dbus-run-session -- "$0" --in-session "$work"
  exit
fi
work=$2

log=$work/orca.log
cleanup() {
  kill "${game_pid:-}" "${orca_pid:-}" "${A11Y_BUS_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "orca: $*" >&2
  echo "--- what Orca said last" >&2
  grep -a "SPEECH OUTPUT" "$log" | tail -n 30 >&2 || true
  echo "--- the end of Orca's log" >&2
  tail -n 40 "$log" >&2 || true
  exit 1
}

# What Orca said, one utterance a line, from line $1 of its speech on.
said_since() {
  grep -a "SPEECH OUTPUT: '" "$log" | tail -n +"$1" | sed -E "s/^.*SPEECH OUTPUT: '(.*)' ?\{.*$/\1/"
}
spoken_count() { grep -ac "SPEECH OUTPUT: '" "$log" || true; }

# Waits up to $2 s for an utterance after mark $3 that matches the extended
# regular expression $1; prints it and moves the mark past it.
mark=1
expect() {
  local pattern=$1 bound=$2 line
  for _ in $(seq $((bound * 10))); do
    line=$(said_since "$mark" | grep -anE -m1 "$pattern" || true)
    if [[ -n $line ]]; then
      mark=$((mark + ${line%%:*}))
      heard=${line#*:}
      echo "heard: $heard"
      return 0
    fi
    sleep 0.1
  done
  fail "Orca never said /$pattern/ within $bound s"
}

# Waits up to 30 s for Orca to log the event given by its fixed text.
expect_event() {
  for _ in $(seq 300); do
    grep -aqF "$1" "$log" && return 0
    sleep 0.1
  done
  fail "Orca never had the event $1"
}

key() { xdotool key "$@"; }

start_private_x_server
start_accessibility_bus

start_orca "$log" || fail "Orca did not start"

QT_QPA_PLATFORM=xcb "$work/Brambooly" 2>>"$work/game.log" &
game_pid=$!
window=$(wait_for_main_window)
# Without a window manager nothing gives the window the keyboard's focus.
xdotool windowfocus --sync "$window"

# The first screen: the button that goes on, then the others by Tab.
expect '^CLICK TO PLAY push button' 60
key Tab
expect '^VERSION push button' 30
key Tab
expect '^ranking tree' 30
key Tab
expect '^CLICK TO PLAY push button' 30

key Return
expect '^CLICK TO START push button' 30
key Return
expect '^board' 30
# The board was covered, not hidden: only the game's own event says that
# it is in sight now.
expect_event "object:state-changed:showing for [panel | board] in [application | Brambooly] (1"

# One cell per move, across and down alike: nothing but the reached cell.
cell='^(empty|[a-z]+), row [1-8], column [1-8](, selected)?\.?$'
key Right
expect "$cell" 30
[[ $heard == *", row 1, column 2"* ]] || fail "Right read another cell: $heard"
key Down
expect "$cell" 30
[[ $heard == *", row 2, column 2"* ]] || fail "Down read another cell: $heard"
animal=${heard%%,*}

# Selecting and deselecting are heard.
key space
expect "^notification $animal selected" 30
expect_event "object:state-changed:selected for [table cell | $animal, row 2, column 2, selected]"
key space
expect '^notification deselected' 30

# Paused and resumed on a still board: nothing else is said meanwhile.
key p
expect '^notification paused, P to resume' 30
key p
expect '^notification resumed' 30

# The hint names an animal and its way; Space, that arrow and Space swap it.
key h
expect '^notification MOVE \([1-8],[1-8]\) (LEFT|DOWN|RIGHT|UP)' 30
way=${heard##* }
way=${way%.}
case $way in LEFT) arrow=Left ;; DOWN) arrow=Down ;; RIGHT) arrow=Right ;; *) arrow=Up ;; esac
key space
expect '^notification [a-z]+ selected' 30
key "$arrow" space
expect '^notification swap stands' 30
expect '^notification [0-9]+ animals removed, [0-9]+ points' 30

# The level's clock runs out within a minute or so of real time.
expect '^notification time up, score [1-9][0-9]*, rank 1' 240
score=${heard#*score }
score=${score%%,*}
expect_event "object:state-changed:showing for [panel | board] in [application | Brambooly] (0"

# The ranking's row, as rank, score, level and date, after time up.
key Tab
expect '^VERSION push button' 30
key Tab
expect '^ranking tree' 30
expect '^rank 1\.?$' 30
expect "^score $(printf %09d "$score")\\.?$" 30
expect '^level 1\.?$' 30
expect '^date [0-9]' 30

# VERSION opens the info window; a key closes it, and the focus is back on
# VERSION, where the player left it.
key shift+Tab
expect '^VERSION push button' 30
key Return
info=$(wait_for_window 'InfoForm') || fail "no info window"
# Without a window manager nothing gives the new window the keyboard's focus.
xdotool windowfocus --sync "$info"
key Escape
for _ in $(seq 300); do
  xdotool search --onlyvisible --name InfoForm >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name InfoForm >/dev/null 2>&1 && fail "a key did not close the info window"
expect '^VERSION push button' 30

kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
echo "orca: every step was heard"
