#!/usr/bin/env bash
# End to end: the real program on a real X server ends at SIGTERM whatever
# it shows, and never touches what lies in the ranking file's place when
# that is no ranking file: a FIFO (which used to hang start-up beyond any
# signal), the start-up box about a folder in the file's place, and the
# exit box about a save that cannot be done.
# Usage: signal-during-boxes.sh BRAMBOOLY WM_CLOSE
set -euo pipefail
game=$1 wm_close=$2

# shellcheck source=scripts/lib/desktop-session.sh
source "$(dirname "$0")/../../scripts/lib/desktop-session.sh"

begin_desktop_test "$game"
rank=$work/Brambooly.dat
start_private_x_server

fail() { echo "$1" >&2; exit 1; }
start_game() { QT_QPA_PLATFORM=xcb "$work/Brambooly" 2>>"$GAME_LOG" & game_pid=$!; }
wait_for_error_box() { wait_for_window '^Brambooly$'; }
# Ends within five seconds of the signal, with status 0.
terminate_and_expect_end() {
  kill -TERM "$game_pid"
  for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "$1: still running after SIGTERM"
  wait "$game_pid" || fail "$1: ended with status $?"
}

mkfifo "$rank"
start_game
wait_for_error_box >/dev/null
terminate_and_expect_end "FIFO in the file's place"
[ -p "$rank" ] || fail "the FIFO was replaced"
echo "FIFO reported at start, SIGTERM ended the program, the FIFO is still there"
rm "$rank"

mkdir "$rank"
start_game
wait_for_error_box >/dev/null
terminate_and_expect_end "box at start"
[ -d "$rank" ] || fail "the folder was replaced"
echo "SIGTERM during the start-up box ended the program"
rmdir "$rank"

printf '5000,3,2024/01/05/09:03:07\r\n' >"$rank"
start_game
window=$(wait_for_main_window)
rm "$rank"
mkfifo "$rank"   # the save at exit cannot be done: the exit box comes up
"$wm_close" "$window"
wait_for_error_box >/dev/null
kill -0 "$game_pid" 2>/dev/null || fail "no box at exit"
terminate_and_expect_end "box at exit"
[ -p "$rank" ] || fail "the FIFO was replaced at exit"
echo "SIGTERM during the exit box ended the program"
