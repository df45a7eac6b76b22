#!/usr/bin/env bash
# End to end: the info window gives the keyboard back to the VERSION button
# that opened it, however it is closed (a key, or the window manager's close
# box), under a real window manager: openbox on X11, or weston on Wayland
# (its X11 backend on a private X server, whose keyboard is weston's seat).
# VERSION is reached by Tab and pressed by Return; once the info window has
# closed, Return alone must open it again, which it does only if VERSION has
# the focus; on X11 the same once VERSION was clicked. Usage: info-window-focus.sh BRAMBOOLY WM_CLOSE x11|wayland
set -euo pipefail
game=$1 wm_close=$2 session=$3

# shellcheck source=scripts/lib/desktop-session.sh
source "$(dirname "$0")/../../scripts/lib/desktop-session.sh"

begin_desktop_test "$game"
mkdir -m 700 "$work/runtime" "$work/home"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
start_private_x_server

if [[ $session == x11 ]]; then
  openbox --sm-disable >/dev/null 2>&1 &
  session_pids+=($!)
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_until "openbox" wm_ready
  QT_QPA_PLATFORM=xcb "$work/Brambooly" 2>>"$GAME_LOG" &
  game_pid=$!
  main=$(wait_for_main_window)
  active_is() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }
  wait_until "the main window active" active_is "$main"
  info_windows() { xdotool search --onlyvisible --name 'InfoForm$' 2>/dev/null | wc -l; }
  info_opened() { [[ $(info_windows) -gt 0 ]]; }
  info_closed() { [[ $(info_windows) -eq 0 ]]; }
  info_window() { xdotool search --onlyvisible --name 'InfoForm$' 2>/dev/null | head -n 1; }
  close_by_manager() { "$wm_close" "$(info_window)"; }
  main_has_keyboard() { active_is "$main"; }
  info_has_keyboard() { active_is "$(info_window)"; }
else
  export WAYLAND_DISPLAY=brambooly-focus
  weston --backend=x11-backend.so --use-pixman --width=800 --height=600 --idle-time=0 \
    --socket="$WAYLAND_DISPLAY" --log="$work/weston.log" &
  session_pids+=($!)
  wait_until "weston's socket" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
  wait_until "weston's window" grep -q 'x11 output .*window id' "$work/weston.log"
  # Without a window manager nothing gives weston's window the keyboard.
  xdotool windowfocus --sync "$(grep -o 'window id [0-9]*' "$work/weston.log" | head -n 1 | cut -d' ' -f3)"
  WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland "$work/Brambooly" 2>>"$GAME_LOG" &
  game_pid=$!
  # What the game asks of the compositor tells its windows: each info window
  # is a toplevel titled after it, gone once that toplevel is destroyed (and
  # its number may be given to a later one).
  info_windows() {
    awk '/xdg_toplevel@[0-9]*\.set_title\(".*InfoForm"\)/ { match($0, /xdg_toplevel@[0-9]*/); open[substr($0, RSTART, RLENGTH)] = 1; seen = 1 }
         /xdg_toplevel@[0-9]*\.destroy\(\)/ { match($0, /xdg_toplevel@[0-9]*/); delete open[substr($0, RSTART, RLENGTH)] }
         END { n = 0; for (t in open) n++; print seen ? n : -1 }' "$GAME_LOG"
  }
  info_opened() { [[ $(info_windows) -gt 0 ]]; }
  info_closed() { [[ $(info_windows) -eq 0 ]]; }
  keyboard_events() { grep -o 'wl_keyboard@[0-9]*\.\(enter\|leave\)([0-9]*, [a-z_]*@*[0-9]*' "$GAME_LOG"; }
  # The main window has the keyboard first.
  wait_until "the keyboard" keyboard_events >/dev/null
  main_surface=$(keyboard_events | head -n 1 | grep -o 'wl_surface@[0-9]*')
  main_has_keyboard() { keyboard_events | tail -n 1 | grep -q "enter(.*$main_surface\$"; }
  info_has_keyboard() { keyboard_events | tail -n 1 | grep 'enter(' | grep -vq "$main_surface\$"; }
  # On Wayland the close box is the client's own decoration, which closes
  # the window as a key does; another key stands in for it.
  close_by_manager() { xdotool key Escape; }
fi
key() { xdotool key "$@"; }

openings=0
open_by_keys() {  # the keys that reach VERSION and press it
  # Keys go where the compositor or window manager sends the keyboard.
  wait_until "the main window with the keyboard" main_has_keyboard
  key "$@"
  openings=$((openings + 1))
  wait_until "info window $openings open" info_opened
  # A key typed before the new window has the keyboard would go elsewhere.
  wait_until "info window $openings with the keyboard" info_has_keyboard
}

# Tab from CLICK TO PLAY to VERSION, Return presses it.
open_by_keys Tab Return
key a
wait_until "the info window closed by a key" info_closed
# The focus is back on VERSION: Return alone opens the window again.
open_by_keys Return
close_by_manager
wait_until "the info window closed by the window manager" info_closed
open_by_keys Return
key a
wait_until "the third info window closed" info_closed
if [[ $session == x11 ]]; then
  # Clicked, VERSION takes the focus too: from CLICK TO PLAY, after a Tab
  # back, to VERSION under the pointer.
  wait_until "the main window with the keyboard" main_has_keyboard
  key shift+Tab
  click_in "$main" "${VERSION_BUTTON[@]}"
  openings=$((openings + 1))
  wait_until "info window $openings open by a click" info_opened
  wait_until "info window $openings with the keyboard" info_has_keyboard
  key a
  wait_until "the clicked info window closed" info_closed
  open_by_keys Return
  key a
  wait_until "the last info window closed" info_closed
fi
echo "info window opened $openings times; VERSION had the focus after every closing"
