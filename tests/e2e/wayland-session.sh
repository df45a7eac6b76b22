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

if [ "${1:-}" != --in-session ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -m 700 "$work/runtime" "$work/home"
  # A private session bus, and nothing of the caller's desktop.
  env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    dbus-run-session -- "$0" --in-session "$work" "$@"
  exit
fi
work=$2 game=$3 app_id=$4 shots=${5:-}

cleanup() {
  kill "${game_pid:-}" "${weston_pid:-}" 2>/dev/null || true
  wait
}
trap cleanup EXIT
fail() { echo "wayland: $*" >&2; exit 1; }
wait_until() {  # a description, then a command that succeeds once it holds
  local what=$1; shift
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  fail "timed out waiting for $what"
}

export WAYLAND_DISPLAY=brambooly-test
weston --backend=headless-backend.so --use-pixman --width=800 --height=600 --idle-time=0 \
  --socket="$WAYLAND_DISPLAY" --debug --log="$work/weston.log" &
weston_pid=$!
wait_until "weston's socket" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"

# The accessibility bus is started on demand; the game finds it at start.
a11y_bus=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.a11y.Bus.GetAddress | sed "s/^('//; s/',)$//")

cp "$game" "$work/Brambooly"
# BRAMBOOLY_GAME_PRELOAD: libraries for the game alone (the sanitizer pass's).
LD_PRELOAD="${BRAMBOOLY_GAME_PRELOAD:-}" QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WAYLAND_DEBUG=client \
  "$work/Brambooly" /starup 2>"$work/client.log" &
game_pid=$!

has_app_id() { grep -q "xdg_toplevel@[0-9]*\.set_app_id(\"$app_id\")" "$work/client.log"; }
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

wait_until "the first frame" grep -q 'wl_surface@[0-9]*\.commit()' "$work/client.log"
sleep 0.5   # the compositor shows the frame at its next repaint
shoot game-over
expect "the green title on the first screen" "$(pixels_of "$work/game-over.png" '#008000')" -gt 400
expect "no status bars on the first screen" "$(pixels_of "$work/game-over.png" '#FFFF00')" -eq 0

press "CLICK TO PLAY"
press "CLICK TO START"
sleep 0.5
shoot playing
sleep 1
shoot later
expect "the status bars of a running level" "$(pixels_of "$work/playing.png" '#FFFF00')" -gt 1000
changed=$(compare -metric AE "$work/playing.png" "$work/later.png" null: 2>&1 || true)
expect "the level's clock running" "$changed" -gt 0

kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
if [ "$status" -ne 0 ]; then
  # What the sanitizers said, if anything; the protocol log is long.
  grep -v '^\[' "$work/client.log" | tail -n 40 >&2 || true
  fail "the game ended with status $status after SIGTERM"
fi
test -f "$work/Brambooly.dat" || fail "no ranking file after closing"
echo "window with app id $app_id; level running; closed cleanly, ranking file written"
