#!/usr/bin/env bash
# End to end on Wayland: the game as a native client of a real compositor
# (weston, headless). Its toplevel must carry the application id that names
# the menu entry; then it is driven to a running level and told to terminate,
# and the ranking file must be written.
#
# Weston's headless backend has no seat, so no pointer event can be injected.
# The buttons are pressed through the accessibility bus instead (AT-SPI, as a
# screen reader or a switch device would), which reaches the same click
# handlers. Usage: wayland-session.sh BRAMBOOLY APP-ID [SCREENSHOT-FOLDER]
set -euo pipefail
# shellcheck source=scripts/lib/desktop-session.sh
source "$(dirname "$0")/../../scripts/lib/desktop-session.sh"

# The work folder and the game's log belong to the outer run, which shows the
# log if the session fails.
if [ "${1:-}" != --in-session ]; then
  begin_desktop_test "$1"
  mkdir -m 700 "$work/runtime" "$work/home"
  # A private session bus, and nothing of the caller's desktop.
  env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    dbus-run-session -- "$0" --in-session "$work" "$@"
  exit
fi
work=$2 app_id=$4 shots=${5:-}

cleanup() {
  kill "${game_pid:-}" "${weston_pid:-}" 2>/dev/null || true
  wait
}
trap cleanup EXIT
fail() { echo "wayland: $*" >&2; exit 1; }

export WAYLAND_DISPLAY=brambooly-test
weston --backend=headless-backend.so --use-pixman --width=800 --height=600 --idle-time=0 \
  --socket="$WAYLAND_DISPLAY" --debug --log="$work/weston.log" &
weston_pid=$!
wait_until "weston's socket" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"

# The accessibility bus is started on demand; the game finds it at start.
a11y_bus=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.a11y.Bus.GetAddress | sed "s/^('//; s/',)$//")

# BRAMBOOLY_GAME_PRELOAD: libraries for the game alone (the sanitizer pass's).
LD_PRELOAD="${BRAMBOOLY_GAME_PRELOAD:-}" QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WAYLAND_DEBUG=client \
  "$work/Brambooly" /starup 2>>"$work/game.log" &
game_pid=$!

has_app_id() { grep -q "xdg_toplevel@[0-9]*\.set_app_id(\"$app_id\")" "$work/game.log"; }
wait_until "the toplevel's app id $app_id" has_app_id

atspi() {  # destination, object path, method and its arguments
  local dest=$1 path=$2; shift 2
  gdbus call --address "$a11y_bus" --dest "$dest" --object-path "$path" --method "$@"
}
game_bus_name() {
  atspi org.a11y.atspi.Registry /org/a11y/atspi/accessible/root org.a11y.atspi.Accessible.GetChildren |
    grep -o "':[0-9.]*'" | head -n 1 | tr -d "'"
}
registered() { app_bus=$(game_bus_name) && [ -n "$app_bus" ]; }
wait_until "the game on the accessibility bus" registered

# Prints the object path of the accessible below PATH whose name is NAME.
find_named() {
  local path=$1 name=$2 child
  if atspi "$app_bus" "$path" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name |
    grep -qxF "(<'$name'>,)"; then
    echo "$path"
    return 0
  fi
  for child in $(atspi "$app_bus" "$path" org.a11y.atspi.Accessible.GetChildren | grep -o "'/org/a11y[^']*'" | tr -d "'"); do
    find_named "$child" "$name" && return 0
  done
  return 1
}
press() {
  local button
  button=$(find_named /org/a11y/atspi/accessible/root "$1") || fail "no button \"$1\""
  atspi "$app_bus" "$button" org.a11y.atspi.Action.DoAction 0 >/dev/null
}

# Screenshots below weston's panel, whose clock may change meanwhile.
shoot() {
  local taken
  (cd "$work" && weston-screenshooter)
  taken=$(compgen -G "$work/wayland-screenshot-*.png") || fail "no screenshot"
  convert "$taken" -crop 800x560+0+40 +repage "$work/$1.png"
  rm "$taken"
  [ -z "$shots" ] || cp "$work/$1.png" "$shots/wayland-$1.png"
}
# Weston's capture may be one step off in a channel (0x7F for 0x80).
pixels_of() {  # an image and a colour: how many pixels have about that colour
  convert "$1" -fuzz 1% -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}
expect() { test "$2" "$3" "$4" || fail "$1 ($2 $3 $4)"; }

# The compositor shows a frame at its next repaint after the commit.
green_title() { shoot game-over && (($(pixels_of "$work/game-over.png" '#008000') > 400)); }
wait_until "the green title on the first screen" green_title
expect "no status bars on the first screen" "$(pixels_of "$work/game-over.png" '#FFFF00')" -eq 0

press "CLICK TO PLAY"
press "CLICK TO START"
status_bars() { shoot playing && (($(pixels_of "$work/playing.png" '#FFFF00') > 1000)); }
wait_until "the status bars" status_bars
# The screen changes on its own, again and again, only while the level's
# clock runs: twice after the first picture with the status bars (once may
# be the title panel giving way to the board).
changed_since() {  # an earlier picture, the name of the next one
  shoot "$2" && (($(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true) > 0))
}
wait_until "a change after the status bars showed" changed_since playing later
wait_until "the level's clock running" changed_since later latest

kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
[ "$status" -eq 0 ] || fail "the game ended with status $status after SIGTERM"
test -f "$work/Brambooly.dat" || fail "no ranking file after closing"
echo "window with app id $app_id; level running; closed cleanly, ranking file written"
