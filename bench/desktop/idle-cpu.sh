#!/usr/bin/env bash
# Measures the real program on a real X server while a level runs with no
# input: the game's CPU, the X server's CPU and the game's resident memory
# over 20 seconds, and how soon the window is mapped after start. Then the
# same CPU figures for a program that only sleeps 1 ms in a loop, the floor
# this design allows. Run from the top of the repository after a build:
#   bench/desktop/idle-cpu.sh [build-folder]
set -euo pipefail
build=${1:-build}
game=$build/mainwindow/Brambooly
floor=$build/bench/desktop/sleep_floor
probe=$build/bench/desktop/map_time
seconds=${SECONDS_TO_MEASURE:-20}

source "$(dirname "$0")/../../scripts/lib/desktop-session.sh"

work=$(mktemp -d)
trap 'kill "${game_pid:-}" "${floor_pid:-}" "${XVFB_PID:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$game" "$work/Brambooly"
start_private_x_server

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }   # user + system clock ticks
hz=$(getconf CLK_TCK)
measure() {  # pid -> "game% xserver%" over $seconds
  local a0 x0 a1 x1
  a0=$(ticks "$1"); x0=$(ticks "$XVFB_PID")
  sleep "$seconds"
  a1=$(ticks "$1"); x1=$(ticks "$XVFB_PID")
  awk -v a=$((a1 - a0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%.2f %.2f\n", 100 * a / hz / s, 100 * x / hz / s }'
}

read -r map_ms game_pid < <(QT_QPA_PLATFORM=xcb "$probe" "$work/Brambooly")
window=$(wait_for_main_window)
click_in "$window" "${PLAY_BUTTON[@]}"
click_in "$window" "${START_BUTTON[@]}"
xdotool mousemove 1000 1000   # off the window: nothing but the clock changes
read -r game_cpu game_x < <(measure "$game_pid")
rss_kb=$(awk '/^VmRSS/ {print $2}' "/proc/$game_pid/status")
kill "$game_pid"

"$floor" &
floor_pid=$!
read -r floor_cpu floor_x < <(measure "$floor_pid")

printf 'window mapped after start     %6d ms   (target <= 150)\n' "$map_ms"
printf 'idle game CPU                 %6.2f %%\n' "$game_cpu"
printf 'X server CPU during the game  %6.2f %%\n' "$game_x"
printf 'game resident memory          %6.1f MB  (target < 35)\n' "$(awk -v k="$rss_kb" 'BEGIN{print k/1024}')"
printf 'floor: 1 ms sleep loop CPU    %6.2f %%   (X server %.2f %%)\n' "$floor_cpu" "$floor_x"
printf 'game / floor                  %6.2f     (target <= 1.5)\n' "$(awk -v g="$game_cpu" -v f="$floor_cpu" 'BEGIN{ if (f > 0) print g/f; else print 0 }')"
