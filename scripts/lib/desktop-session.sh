# shellcheck shell=bash disable=SC2034  # sourced: its variables are for the scripts that source it
# Shared by the end-to-end test and the desktop benchmark: a private X server
# and the places a player clicks in the main window. Source it from bash.

# Window-relative centres of the buttons; the panels start inside the
# window's 10-pixel margin.
PLAY_BUTTON=(154 282)    # CLICK TO PLAY on the game-over panel
VERSION_BUTTON=(254 366) # VERSION on the game-over panel
START_BUTTON=(156 256)   # CLICK TO START on the title panel
BOARD_ORIGIN=(15 61)     # the board's top-left corner

# The opening every end-to-end test shares. Makes the work folder ($work),
# copies the program given into it ($work/Brambooly, so that its ranking file
# lands there too) and sets the EXIT trap: the game ($game_pid), what the
# test added to session_pids and the X server are stopped, and when the test
# fails, what the game wrote on its standard error ($GAME_LOG: start it with
# 2>>"$GAME_LOG") is shown before the folder goes. Call it before the first
# server starts.
begin_desktop_test() {
  work=$(mktemp -d)
  GAME_LOG=$work/game.log
  : >"$GAME_LOG"
  session_pids=()
  trap end_desktop_test EXIT
  [[ -z ${1-} ]] || cp "$1" "$work/Brambooly"
}

end_desktop_test() {
  local status=$? pid pids=()
  for pid in "${game_pid:-}" "${session_pids[@]}" "${XVFB_PID:-}"; do [[ -z $pid ]] || pids+=("$pid"); done
  stop_x_servers "${pids[@]}"
  if ((status != 0)) && [[ -s $GAME_LOG ]]; then
    # Without the Wayland protocol's trace, which a test may ask for.
    echo "--- the game's standard error:" >&2
    grep -Ev '^\[ *[0-9]+\.[0-9]+\] ' "$GAME_LOG" | tail -n 200 >&2 || true
  fi
  rm -rf "$work"
}

# Waits until a command succeeds, up to 30 s; fails the test with the
# description otherwise. Usage: wait_until DESCRIPTION COMMAND [ARGS...]
wait_until() {
  local what=$1
  shift
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  echo "timed out waiting for $what" >&2
  exit 1
}

# Starts Xvfb on a free display it chooses itself, which only a client that
# shows this session's cookie may use, and returns once a client has reached
# it; sets DISPLAY, XAUTHORITY and XVFB_PID. Servers of other tests, users or
# roots on the machine stay out of reach both ways: the number Xvfb reports
# may still be answered by another root's server (the abstract socket names
# are shared by the whole machine), which refuses our cookie, so then the
# next free number is tried.
start_private_x_server() {
  local attempt number pid dead=()
  x_session_cookie
  for attempt in 1 2 3 4 5; do
    start_xvfb
    number=$XVFB_NUMBER pid=$XVFB_PID
    if x_server_answers ":$number"; then
      export DISPLAY=":$number"
      # The refused ones held their numbers until now, so that the next one
      # could not take them again.
      stop_x_servers "${dead[@]}"
      return 0
    fi
    echo "start_private_x_server: no answer on :$number with our cookie (attempt $attempt); starting another" >&2
    cat "$XVFB_LOG" >&2
    dead+=("$pid")
  done
  stop_x_servers "${dead[@]}"
  echo "start_private_x_server: no X server of our own answered" >&2
  return 1
}

# The session's cookie (MIT-MAGIC-COOKIE-1, for any display number) in a
# file of its own, made once per shell and removed when it exits: by a step
# added to the EXIT trap, so a caller sets its own trap before the first
# server. Sets XAUTHORITY.
x_session_cookie() {
  [[ -n ${X_SESSION_COOKIE_DIR-} && ${XAUTHORITY-} == "$X_SESSION_COOKIE_DIR/cookie" ]] && return 0
  X_SESSION_COOKIE_DIR=$(mktemp -d)
  export XAUTHORITY=$X_SESSION_COOKIE_DIR/cookie
  local cookie exit_trap
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  # Family "wild", no address and no display number: good for every server
  # this shell starts (nmerge's hex form; 0012 is the protocol name's length).
  : >"$XAUTHORITY"
  echo "ffff 0000  0000  0012 $(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n') 0010 $cookie" |
    xauth -q -f "$XAUTHORITY" nmerge -
  # trap -p prints "trap -- COMMAND EXIT", quoted for the shell.
  eval "exit_trap=($(trap -p EXIT))"
  # shellcheck disable=SC2064  # the folder's name is fixed now
  trap "${exit_trap[2]:+${exit_trap[2]}; }rm -rf '$X_SESSION_COOKIE_DIR'" EXIT
}

# Starts one Xvfb with the session's cookie; sets XVFB_PID and XVFB_NUMBER
# (the display number it reports once it listens).
start_xvfb() {
  local fifo
  fifo=$X_SESSION_COOKIE_DIR/displayfd
  rm -f "$fifo"
  mkfifo "$fifo"
  # No reset when the last client leaves: a test that starts the game twice
  # meets the same server.
  # Its messages are kept aside (it reports every busy number it skips) and
  # shown when it fails.
  XVFB_LOG=$(mktemp -p "$X_SESSION_COOKIE_DIR" xvfb.XXXXXX)
  Xvfb -displayfd 3 -auth "$XAUTHORITY" -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>"$XVFB_LOG" &
  XVFB_PID=$!
  if ! read -r XVFB_NUMBER <"$fifo"; then
    echo "start_private_x_server: Xvfb did not start:" >&2
    cat "$XVFB_LOG" >&2
    return 1
  fi
  rm -f "$fifo"
}

# Whether a client with the session's cookie reaches the display within
# 10 s; a server that refuses the cookie is another's, and is not asked again.
x_server_answers() {
  local refusal
  for _ in $(seq 50); do
    refusal=$(DISPLAY=$1 timeout 10 xdpyinfo 2>&1 >/dev/null) && return 0
    [[ $refusal != *"Invalid MIT-MAGIC-COOKIE-1 key"* && $refusal != *"uthorization required"* ]] || return 1
    sleep 0.2
  done
  return 1
}

# Stops the processes given and waits for their end.
stop_x_servers() {
  (($# > 0)) || return 0
  kill "$@" 2>/dev/null || true
  wait "$@" 2>/dev/null || true
}

# Starts the accessibility bus on the session bus and says that a screen
# reader is on, as a desktop with Orca running does; sets A11Y_BUS_PID. A
# program started afterwards brings up its bridge at start.
start_accessibility_bus() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  A11Y_BUS_PID=$!
  for _ in $(seq 100); do
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
      --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "the accessibility bus did not come up" >&2
  return 1
}

# Starts Orca with no speech server, what it would say written to its debug
# log LOG, its settings in $work/orca and its own errors in $work/orca.out,
# and waits (up to 30 s) until it has started. Sets orca_pid.
start_orca() {
  local log=$1
  # Orca will not start beside any other Orca of the user's on the machine
  # (it asks pgrep), and would stop them if told to: this one belongs to a
  # private session and leaves the others alone, so its pgrep finds none.
  mkdir -p "$work/orca-bin"
  printf '#!/bin/sh\nexit 1\n' >"$work/orca-bin/pgrep"
  chmod +x "$work/orca-bin/pgrep"
  # Orca's debug file is written in blocks unless it is a terminal: script(1)
  # gives it one and copies each line to the log as it comes.
  PATH="$work/orca-bin:$PATH" \
    script -qfec "orca -d speech -u '$work/orca' --debug-file /dev/stdout 2>'$work/orca.out'" "$log" \
    </dev/null >/dev/null &
  orca_pid=$!
  for _ in $(seq 300); do
    grep -aq "ORCA: Initialized" "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "Orca did not start: $(cat "$work/orca.out")" >&2
  return 1
}

# Prints the id of the first visible window whose title matches the pattern,
# once there is one (within 30 s). A window that goes away while xdotool
# looks at it (a closing main window, say) makes that one search fail with an
# X error; it is simply searched again. A game that has ended ($game_pid)
# shows none: that fails at once.
wait_for_window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [[ -n $id ]] && { echo "$id"; return 0; }
    if [[ -n ${game_pid-} ]] && ! kill -0 "$game_pid" 2>/dev/null; then
      echo "the game ended before a window named $1 appeared" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "no window named $1 appeared" >&2
  return 1
}

# Prints the id of the game's main window once it is shown.
wait_for_main_window() { wait_for_window '^MainForm$'; }

# Clicks at window-relative (x, y) with a button (1 left, 3 right).
click_in() {
  xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
  sleep 0.3
}
