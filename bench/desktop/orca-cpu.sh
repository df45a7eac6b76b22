#!/usr/bin/env bash
# What a screen reader costs the game: the CPU (user and system, of all its
# threads, in clock ticks) of 100 arrow presses on the board of a running
# level with Orca attached, side by side with a bare Qt 8 x 8 QTableWidget
# under the same Orca (the toolkit's own table, bench/desktop/table_floor),
# and both again with Orca gone and the accessibility bus still up. The
# presses walk a small square, 25 times Right, Down, Left, Up, so that both
# vertical and horizontal moves are paid for. Orca (Debian's orca) runs
# without a speech server on a private session bus whose accessibility bus
# is up before it; what it would say goes to its debug log, from which the
# script also learns when a program is ready. Each program is measured from
# its first key until its CPU stands still again. Not a test: CI does not run
# it. From the top of the repository after a build:
#   bench/desktop/orca-cpu.sh [build-folder]
set -euo pipefail

build=$(realpath "${1:-build}")
if [ "${ORCA_CPU_SESSION:-}" != 1 ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -m 700 "$work/runtime" "$work/home" "$work/orca"
  env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
    HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" ORCA_CPU_SESSION=1 ORCA_CPU_WORK="$work" \
    dbus-run-session -- "$0" "$build"
  exit
fi
work=$ORCA_CPU_WORK
presses=100
source "$(dirname "$0")/../../scripts/lib/desktop-session.sh"

log=$work/orca.log
program_pid=
cleanup() {
  kill "${program_pid:-}" "${orca_pid:-}" "${A11Y_BUS_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

# Waits up to 60 s for Orca to say something matching $1.
wait_for_speech() {
  for _ in $(seq 600); do
    grep -aqE "SPEECH OUTPUT: '$1" "$log" && return 0
    sleep 0.1
  done
  echo "orca-cpu: Orca never said $1" >&2
  exit 1
}

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# The ticks of program $1 from the first of the presses until its CPU
# stands still again: no tick in a whole second, within a minute.
measure_presses() {
  local before now last
  before=$(ticks "$1")
  for _ in $(seq $((presses / 4))); do xdotool key --delay 100 Right Down Left Up; done
  last=-1
  for _ in $(seq 60); do
    sleep 1
    now=$(ticks "$1")
    ((now - last > 0)) || break
    last=$now
  done
  echo $((now - before))
}

start_game() {
  cp "$build/mainwindow/Brambooly" "$work/Brambooly"
  QT_QPA_PLATFORM=xcb "$work/Brambooly" 2>>"$work/stderr" &
  program_pid=$!
  local window
  window=$(wait_for_main_window)
  xdotool windowfocus --sync "$window"
  # Return plays and Return starts the level; the board then has the keys.
  xdotool key --delay 500 Return Return
}

start_table() {
  QT_QPA_PLATFORM=xcb "$build/bench/desktop/table_floor" 2>>"$work/stderr" &
  program_pid=$!
  local window
  window=$(wait_for_window '^TableFloor$')
  xdotool windowfocus --sync "$window"
}

stop_program() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=
}

start_private_x_server
start_accessibility_bus
start_orca "$log"

start_game
wait_for_speech 'board'
game_orca=$(measure_presses "$program_pid")
stop_program

start_table
wait_for_speech 'table with 8 rows'
table_orca=$(measure_presses "$program_pid")
stop_program

kill "$orca_pid" 2>/dev/null || true
wait "$orca_pid" 2>/dev/null || true
orca_pid=

start_game
game_alone=$(measure_presses "$program_pid")
stop_program
start_table
table_alone=$(measure_presses "$program_pid")
stop_program

hz=$(getconf CLK_TCK)
printf '%-28s %12s %12s\n' "$presses arrow presses" "with Orca" "without"
printf '%-28s %9d tk %9d tk\n' "the game's board" "$game_orca" "$game_alone"
printf '%-28s %9d tk %9d tk\n' "Qt's 8 x 8 QTableWidget" "$table_orca" "$table_alone"
awk -v g="$game_orca" -v t="$table_orca" -v hz="$hz" 'BEGIN {
  printf "(1 tk = %d ms) the game under Orca costs %.2f times the bare Qt table (target: at most 1)\n", 1000 / hz, (t > 0 ? g / t : 0)
}'
