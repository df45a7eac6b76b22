# shellcheck shell=bash disable=SC2034  # sourced: its variables are for the scripts that source it
# Shared by the end-to-end test and the desktop benchmark: a private X server
# and the places a player clicks in the main window. Source it from bash.

# Window-relative centres of the buttons; the panels start inside the
# window's 10-pixel margin.
PLAY_BUTTON=(154 282)    # CLICK TO PLAY on the game-over panel
VERSION_BUTTON=(254 366) # VERSION on the game-over panel
START_BUTTON=(156 256)   # CLICK TO START on the title panel
BOARD_ORIGIN=(15 61)     # the board's top-left corner

# Starts Xvfb on a free display it chooses itself; sets DISPLAY and XVFB_PID.
start_private_x_server() {
  local fifo number
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" &
  XVFB_PID=$!
  read -r number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$number"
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

# Prints the id of the first visible window whose title matches the pattern,
# once there is one (within 30 s). A window that goes away while xdotool
# looks at it (a closing main window, say) makes that one search fail with an
# X error; it is simply searched again.
wait_for_window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [[ -n $id ]] && { echo "$id"; return 0; }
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
