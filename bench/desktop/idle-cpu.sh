#!/usr/bin/env bash
# The real program on real X servers (Xvfb), side by side with its peers
# KDiamond and gweled (Debian's kdiamond and gweled packages, if installed):
#   1. idle in a running level, all in the same window of time: CPU of every
#      thread (from /proc's schedstat, in nanoseconds), wake-ups a second
#      (context switches) of the whole program and of the game's engine
#      thread, and each one's X server; with a program that only sleeps 1 ms
#      in a loop as the floor the game's first design stood on, and a bare
#      Qt Widgets window that only repaints a gauge step every 600 ms from a
#      timer as the floor of the toolkit;
#   2. active play, again side by side: a clicker swapping every 300 ms;
#   3. one after another: the time from a click's release to the first
#      changed pixel of the board, 50 clicks (min / median / max);
#   4. start-up, one program at a time on one X server, the median of
#      several starts in turns: the time until the window is mapped and until
#      it first shows something, for the game, the game with a ranking file
#      at its 1 MiB bound, and the bare Qt window;
# and, in the idle window of time of 1., the game with its info window open.
# Also the game's resident memory, with an empty and with a full ranking. Each program gets its own X server and a fresh HOME; gweled plays
# into a null ALSA device. With --against COMMIT the game as it was at that
# commit is built too (the game alone, once, kept in the build folder's
# against/) and idles in a level beside it in 1., for the old-against-new
# figure. Not a test: CI does not run it. From the top of the repository
# after a build:
#   bench/desktop/idle-cpu.sh [--against COMMIT] [build-folder]
set -euo pipefail

if [[ -z "${IDLE_CPU_BUS:-}" ]] && command -v dbus-run-session >/dev/null 2>&1; then
  IDLE_CPU_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

against=
repository=$(realpath "$(dirname "$0")/../..")
if [[ ${1-} == --against ]]; then
  against=$(git -C "$repository" rev-parse --short "$2^{commit}")
  shift 2
fi
build=$(realpath "${1:-build}")
game=$build/mainwindow/Brambooly
floor=$build/bench/desktop/sleep_floor
repaint_floor=$build/bench/desktop/repaint_floor
probe=$build/bench/desktop/map_time
clicker=$build/bench/desktop/xclicker
seconds=${SECONDS_TO_MEASURE:-20}
clicks=${LATENCY_CLICKS:-50}
starts=${START_RUNS:-9}
kdiamond=$(command -v kdiamond || echo /usr/games/kdiamond)
gweled=$(command -v gweled || echo /usr/games/gweled)
peers=()
[[ -x $kdiamond ]] && peers+=(kdiamond)
[[ -x $gweled ]] && peers+=(gweled)

source "$(dirname "$0")/../../scripts/lib/desktop-session.sh"

# The game as it was at the commit to compare with, built from that
# commit's own tree with its own rules.
build_against() {
  local folder=$build/against/$against
  if [[ ! -x $folder/build/mainwindow/Brambooly ]]; then
    echo "building the game at $against in $folder" >&2
    rm -rf "$folder" && mkdir -p "$folder/src"
    git -C "$repository" archive "$against" | tar -x -C "$folder/src"
    cmake -S "$folder/src" -B "$folder/build" -G Ninja -DBUILD_TESTING=OFF -DBRAMBOOLY_BENCH=OFF >/dev/null
    cmake --build "$folder/build" --target Brambooly >/dev/null
  fi
  echo "$folder/build/mainwindow/Brambooly"
}

work=$(mktemp -d)
cp "$game" "$work/Brambooly"
if [[ -n $against ]]; then
  mkdir "$work/against"
  cp "$(build_against)" "$work/against/Brambooly"
fi
declare -A pid display xserver window
started=()
stop_all() {
  local name
  for name in "${started[@]}"; do kill "${pid[$name]}" "${xserver[$name]}" 2>/dev/null || true; done
  for name in "${started[@]}"; do wait "${xserver[$name]}" 2>/dev/null || true; done
  started=()
}
trap 'stop_all; rm -rf "$work"' EXIT

# ---- where each program's board is, in window coordinates ----
# centre of the first cell, pitch across and down, columns, rows; the board's area
declare -A grid area pair
grid[game]="34 80 35 35 8 8";          area[game]="15 61 283 283";  pair[game]="69 115 209 255"
grid[kdiamond]="22 64 23.1 22.9 12 12"; area[kdiamond]="10 52 282 278"; pair[kdiamond]="68 110 206 248"
grid[gweled]="24 51 48 48 8 8";        area[gweled]="0 27 384 384"; pair[gweled]="72 99 264 291"

# ---- starting each program in a level, on an X server of its own ----
on_own_display() {  # name: starts an X server for it
  start_private_x_server
  display[$1]=$DISPLAY
  xserver[$1]=$XVFB_PID
  started+=("$1")
}
fresh_home() { local home; home=$(mktemp -d -p "$work"); mkdir -p "$home/.runtime"; chmod 700 "$home/.runtime"; echo "$home"; }

# A game in a level, on its own display, as NAME, from PROGRAM.
start_level() {
  local name=$1 program=$2 mapped painted
  on_own_display "$name"
  read -r mapped painted "pid[$name]" < <(QT_QPA_PLATFORM=xcb HOME=$(fresh_home) "$probe" "$program")
  window[$name]=$(wait_for_main_window)
  click_in "${window[$name]}" "${PLAY_BUTTON[@]}"
  click_in "${window[$name]}" "${START_BUTTON[@]}"
}
start_game() { start_level game "$work/Brambooly"; }
start_against() { start_level against "$work/against/Brambooly"; } # the game at the older commit
start_info() {  # the game on its game-over screen with the info window open
  on_own_display info
  local mapped painted
  read -r mapped painted "pid[info]" < <(QT_QPA_PLATFORM=xcb HOME=$(fresh_home) "$probe" "$work/Brambooly")
  window[info]=$(wait_for_main_window)
  click_in "${window[info]}" "${VERSION_BUTTON[@]}"
  wait_for_window ' InfoForm$' >/dev/null
}
start_floor() {
  on_own_display floor
  "$floor" & pid[floor]=$!
}
start_qtfloor() {
  on_own_display qtfloor
  QT_QPA_PLATFORM=xcb HOME=$(fresh_home) "$repaint_floor" >/dev/null 2>&1 & pid[qtfloor]=$!
  sleep 1
}
start_kdiamond() {  # a timed game starts with the window
  on_own_display kdiamond
  local home; home=$(fresh_home)
  HOME=$home XDG_RUNTIME_DIR=$home/.runtime "$kdiamond" >/dev/null 2>&1 & pid[kdiamond]=$!
  window[kdiamond]=$(wait_for_window '^KDiamond$')
  sleep 2
}
start_gweled() {  # the timed game, chosen on the welcome screen
  on_own_display gweled
  local home; home=$(fresh_home)
  printf 'pcm.!default { type null }\n' >"$home/.asoundrc"
  HOME=$home XDG_RUNTIME_DIR=$home/.runtime "$gweled" >/dev/null 2>&1 & pid[gweled]=$!
  window[gweled]=$(wait_for_window '^Gweled$')
  sleep 1
  # Without the focus gweled pauses its timed game at once.
  DISPLAY=${display[gweled]} xdotool windowfocus --sync "${window[gweled]}"
  click_in "${window[gweled]}" 51 252
  sleep 1
}
mouse_away() { DISPLAY=${display[$1]} xdotool mousemove 1200 1000; }  # nothing but the clock changes
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
median_of() { tr ' ' '\n' <<<"$1" | grep . | median; }  # of a list of numbers with blanks between
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# A ranking file at its 1 MiB bound, entries of the usual shape.
full_ranking=$work/full.dat
awk 'BEGIN { srand(18); size = 0
  while (1) {
    line = sprintf("%d,%d,2024/%02d/%02d/%02d:%02d:%02d\r\n", 1 + int(rand() * 999999999), 1 + int(rand() * 99),
                   1 + int(rand() * 12), 1 + int(rand() * 28), int(rand() * 24), int(rand() * 60), int(rand() * 60))
    if (size + length(line) > 1048576) break
    printf "%s", line; size += length(line)
  } }' >"$full_ranking"
full_entries=$(wc -l <"$full_ranking")

# One start of PROGRAM [RANKING] from a fresh copy and home; prints the
# mapped and painted milliseconds and the resident kilobytes a second after
# the start.
start_once() {
  local program=$1 ranking=${2:-} copy home mapped painted child rss
  copy=$(mktemp -d -p "$work")
  cp "$program" "$copy/"
  [[ -n $ranking ]] && cp "$ranking" "$copy/Brambooly.dat"
  home=$(fresh_home)
  read -r mapped painted child < <(QT_QPA_PLATFORM=xcb HOME=$home "$probe" "$copy/${program##*/}" 2>/dev/null)
  sleep 1
  rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$child/status")
  # Started by the probe, so not ours to wait for: it may still be writing
  # its ranking while its folder is removed.
  kill "$child"
  while kill -0 "$child" 2>/dev/null; do sleep 0.02; done
  rm -rf "$copy" "$home"
  echo "$mapped $painted $rss"
}

# The starts of the game, the game with a full ranking and the bare window
# in turns, so that all three meet the machine in the same states; prints
# each one's median mapped and painted milliseconds and resident kilobytes,
# a line each, in that order.
measure_starts() {
  local -A maps=() paints=() sizes=()
  local kind mapped painted rss
  local -a kinds=(game full bare)
  for _ in $(seq "$starts"); do
    for kind in "${kinds[@]}"; do
      case $kind in
        game) read -r mapped painted rss < <(start_once "$work/Brambooly") ;;
        full) read -r mapped painted rss < <(start_once "$work/Brambooly" "$full_ranking") ;;
        bare) read -r mapped painted rss < <(start_once "$repaint_floor") ;;
      esac
      maps[$kind]+="$mapped " paints[$kind]+="$painted " sizes[$kind]+="$rss "
    done
  done
  for kind in "${kinds[@]}"; do
    echo "$(median_of "${maps[$kind]}") $(median_of "${paints[$kind]}") $(median_of "${sizes[$kind]}")"
  done
}

# ---- what a program has used so far ----
cpu_ns() {  # pid: nanoseconds on a CPU, every thread alive
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}
switches() {  # /proc/PID[/task/TID]: voluntary context switches, one for every wake-up from a sleep
  awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }' "$1"/status 2>/dev/null || echo 0
}
thread_switches() {  # pid: of every thread
  local sum=0 task
  for task in /proc/"$1"/task/*; do sum=$((sum + $(switches "$task"))); done
  echo "$sum"
}
engine_task() {  # the game's engine thread: the one std::thread, named after the program
  local task
  for task in /proc/"${pid[game]}"/task/*; do
    [[ ${task##*/} != "${pid[game]}" && $(cat "$task/comm") == Brambooly ]] && { echo "$task"; return; }
  done
}

declare -A cpu0 cpu1 x0 x1 sw0 sw1
engine0='' engine1=''  # set by sample through their names
sample() {  # into the arrays named by $1 (0 or 1)
  local name
  for name in "${started[@]}"; do
    eval "cpu$1[\$name]=\$(cpu_ns \${pid[\$name]})"
    eval "x$1[\$name]=\$(cpu_ns \${xserver[\$name]})"
    eval "sw$1[\$name]=\$(thread_switches \${pid[\$name]})"
  done
  [[ -n ${engine:-} ]] && eval "engine$1=\$(switches \$engine)"
  return 0
}
measure_window() {  # all programs started, over the same $seconds
  sample 0
  sleep "$seconds"
  sample 1
}
percent() { awk -v a="$1" -v b="$2" -v s="$seconds" 'BEGIN { printf "%.3f", 100 * (b - a) / (s * 1e9) }'; }
per_second() { awk -v a="$1" -v b="$2" -v s="$seconds" 'BEGIN { printf "%.1f", (b - a) / s }'; }

declare -A idle_cpu idle_x idle_wake active_cpu active_x latency
programs=(game info floor qtfloor "${peers[@]}")
[[ -z $against ]] || programs+=(against)

# 1. idle, side by side
start_game
engine=$(engine_task)
for name in "${programs[@]:1}"; do "start_$name"; done
for name in "${programs[@]}"; do [[ $name == floor || $name == qtfloor ]] || mouse_away "$name"; done
sleep 1
measure_window
for name in "${programs[@]}"; do
  idle_cpu[$name]=$(percent "${cpu0[$name]}" "${cpu1[$name]}")
  idle_x[$name]=$(percent "${x0[$name]}" "${x1[$name]}")
  idle_wake[$name]=$(per_second "${sw0[$name]}" "${sw1[$name]}")
done
engine_wake=$(per_second "$engine0" "$engine1")
rss_kb=$(awk '/^VmRSS/ {print $2}' "/proc/${pid[game]}/status")
stop_all
engine=

# 2. active play, side by side
players=(game "${peers[@]}")
for name in "${players[@]}"; do "start_$name"; done
sample 0
clickers=()
for name in "${players[@]}"; do
  DISPLAY=${display[$name]} "$clicker" play "${window[$name]}" "$seconds" 300 ${grid[$name]} &
  clickers+=($!)
done
wait "${clickers[@]}"
sample 1
for name in "${players[@]}"; do
  active_cpu[$name]=$(percent "${cpu0[$name]}" "${cpu1[$name]}")
  active_x[$name]=$(percent "${x0[$name]}" "${x1[$name]}")
done
stop_all

# 3. click to first changed pixel, one program at a time
for name in "${players[@]}"; do
  "start_$name"
  latency[$name]=$(DISPLAY=${display[$name]} "$clicker" latency "${window[$name]}" "$clicks" ${pair[$name]} ${area[$name]} || true)
  stop_all
done

# 4. start-up, one program at a time
on_own_display starts
pid[starts]=""
{
  read -r start_map start_paint start_rss
  read -r full_map full_paint full_rss
  read -r bare_map bare_paint _
} < <(measure_starts)
stop_all

# ---- the figures ----
printf 'start, median of %d (ms):           mapped  painted  resident MB\n' "$starts"
printf '  %-32s %6d %8d %10.1f\n' "game" "$start_map" "$start_paint" "$(awk -v k="$start_rss" 'BEGIN{print k/1024}')"
printf '  %-32s %6d %8d %10.1f\n' "game, $full_entries-entry ranking" "$full_map" "$full_paint" \
  "$(awk -v k="$full_rss" 'BEGIN{print k/1024}')"
printf '  %-32s %6d %8d\n' "bare Qt window" "$bare_map" "$bare_paint"
printf '  game / bare window              %6s %8s   (target <= 1.3)\n' \
  "$(ratio "$start_map" "$bare_map")" "$(ratio "$start_paint" "$bare_paint")"
printf '  full ranking / empty            %6s %8s   (target <= 1.5)\n' \
  "$(ratio "$full_map" "$start_map")" "$(ratio "$full_paint" "$start_paint")"
printf 'game resident memory in a level     %8.1f MB  (target < 35)\n' "$(awk -v k="$rss_kb" 'BEGIN{print k/1024}')"
printf '\nidle in a level, %d s side by side:   CPU %%   wake-ups/s   its X server CPU %%\n' "$seconds"
for name in "${programs[@]}"; do
  printf '  %-12s %22s %12s %18s\n' "$name" "${idle_cpu[$name]}" "${idle_wake[$name]}" "${idle_x[$name]}"
done
printf '  %-12s %35s   (target <= 5)\n' "game engine thread" "$engine_wake"
printf '  (info: the game on its game-over screen with the info window open)\n'
printf 'info window / idle level            %8s     (target <= 3)\n' "$(ratio "${idle_cpu[info]}" "${idle_cpu[game]}")"
if [[ -n $against ]]; then
  printf '  (against: the game as it was at %s)\n' "$against"
  printf 'idle level, game / game at %-9s %8s   its X server %s\n' "$against" \
    "$(ratio "${idle_cpu[game]}" "${idle_cpu[against]}")" "$(ratio "${idle_x[game]}" "${idle_x[against]}")"
fi
printf '\nactive play, a swap every 300 ms:     CPU %%   its X server CPU %%\n'
for name in "${players[@]}"; do
  printf '  %-12s %22s %18s\n' "$name" "${active_cpu[$name]}" "${active_x[$name]}"
done
printf '\nclick release to first changed pixel, %d clicks: min median max (ms), no change seen\n' "$clicks"
for name in "${players[@]}"; do
  printf '  %-12s %s\n' "$name" "${latency[$name]}"
done
for name in "${peers[@]}"; do
  printf 'game idle / %-8s idle            %8s   active %s\n' "$name" "$(ratio "${idle_cpu[game]}" "${idle_cpu[$name]}")" \
    "$(ratio "${active_cpu[game]}" "${active_cpu[$name]}")"
done
if [[ -n ${idle_cpu[kdiamond]:-} ]]; then
  printf '\ngame idle / KDiamond idle            %8s     (target <= 0.1)\n' \
    "$(awk -v g="${idle_cpu[game]}" -v k="${idle_cpu[kdiamond]}" 'BEGIN{ if (k > 0) printf "%.3f", g/k; else print "-" }')"
  printf 'toolkit floor / KDiamond idle        %8s\n' \
    "$(awk -v g="${idle_cpu[qtfloor]}" -v k="${idle_cpu[kdiamond]}" 'BEGIN{ if (k > 0) printf "%.3f", g/k; else print "-" }')"
fi
