#!/usr/bin/env bash
# Builds the Debian package, has lintian check it, unpacks it into a scratch
# root and plays its program there as an ordinary user with a fresh home
# under a private X server: its window must carry the class the menu entry
# names, the ranking must land in that user's data folder and nothing may be
# written under the unpacked /usr.
# Usage: package-check.sh BUILD-FOLDER WM_CLOSE
set -euo pipefail
build=$1 wm_close=$2

# shellcheck source=scripts/lib/desktop-session.sh
source "$(dirname "$0")/../../scripts/lib/desktop-session.sh"

begin_desktop_test
chmod 755 "$work"
fail() { echo "package: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null
deb=$(compgen -G "$work/out/brambooly_*.deb") || fail "cpack made no package"
dpkg-deb -f "$deb" Section | grep -qx games || fail "not in section games"
dpkg-deb -f "$deb" Depends | grep -q 'fonts-liberation2, fonts-dejavu-core.*libqt6widgets6' || fail "Depends lacks the fonts or Qt"
[ "$(dpkg-deb -f "$deb" Recommends)" = "qt6-wayland, fonts-urw-base35, fonts-ipafont-gothic" ] ||
  fail "does not recommend qt6-wayland and the fonts the game can do without"
lintian --fail-on error "$deb" 2>/dev/null >&2 || fail "lintian reports errors"
# The hardening lintian only mentions among its informational tags.
hardening=$(lintian --display-info "$deb" 2>/dev/null | grep -o 'hardening-[a-z-]*' || true)
[ -z "$hardening" ] || fail "not hardened: $hardening"

root=$work/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/games/Brambooly
test -x "$program" || fail "no program in /usr/games"
# Read-only as an installed copy is; root ignores that, so the player is
# an ordinary user.
chmod -R a-w "$root/usr"
listing() { (cd "$root" && find . -printf '%p %s %T@\n' | sort); }
listing >"$work/before"

home=$work/home
mkdir "$home"
player=() player_name=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  player_name=nobody
  chown "$player_name" "$home"
  player=(setpriv --reuid="$player_name" --regid=nogroup --clear-groups)
fi

start_private_x_server
# The player gets a copy of the server's cookie, which only the tester may read.
install -m 600 "$XAUTHORITY" "$home/.Xauthority"
chown "$player_name" "$home/.Xauthority"
env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" XAUTHORITY="$home/.Xauthority" QT_QPA_PLATFORM=xcb \
  "${player[@]}" "$program" /starup 2>>"$GAME_LOG" &
game_pid=$!
window=$(wait_for_main_window)
# A desktop ties the window to its menu entry by the X11 window class.
wm_class=$(xprop -id "$window" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
entry_class=$(sed -n 's/^StartupWMClass=//p' "$root"/usr/share/applications/*.desktop)
[ "$wm_class" = "$entry_class" ] || fail "window class \"$wm_class\", menu entry's StartupWMClass \"$entry_class\""
click_in "$window" "${PLAY_BUTTON[@]}"
click_in "$window" "${START_BUTTON[@]}"
"$wm_close" "$window"
wait "$game_pid" || fail "the game ended with status $?"

ranking=$home/.local/share/Brambooly/Brambooly.dat
test -f "$ranking" || fail "no ranking in the player's data folder: $(find "$home" "$root" -name '*.dat')"
[ "$(stat -c %U "$ranking")" = "$player_name" ] || fail "the ranking belongs to $(stat -c %U "$ranking")"
listing | diff "$work/before" - >&2 || fail "the game wrote under the unpacked /usr"
echo "package: lintian clean of errors; played as $player_name, ranking in ~/.local/share/Brambooly, /usr untouched"
