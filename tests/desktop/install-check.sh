#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop looks for:
# the program, a menu entry and metainfo that their validators accept, the
# icon the entry names at every size, the manual page and the licence.
# Usage: install-check.sh BUILD-FOLDER APP-ID ICON-SOURCE...
set -euo pipefail
build=$1 app_id=$2
shift 2
icon_sources=("$@")

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "install: $*" >&2; exit 1; }

program=$prefix/bin/Brambooly
entry=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
test -x "$program" || fail "no program in bin/"
test -f "$entry" || fail "no menu entry $entry"
test -f "$metainfo" || fail "no metainfo $metainfo"

# desktop-file-validate reports warnings on its output without failing.
problems=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $problems"
[ -z "$problems" ] || fail "desktop-file-validate: $problems"
# Warnings fail appstreamcli's validation; notes for information do not.
appstreamcli validate --no-net "$metainfo" >&2 || fail "appstreamcli rejects the metainfo"

key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Exec)" = "$program" ] || fail "Exec is \"$(key Exec)\", not the installed program"
[ "$(key Icon)" = "$app_id" ] || fail "Icon is \"$(key Icon)\""
[ "$(key Categories)" = "Game;LogicGame;" ] || fail "Categories are \"$(key Categories)\""
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch the menu entry"

# The icon at every size, each scaled from the pixel art without blending a
# colour: no size holds a colour the art does not have. (Without its alpha a
# transparent pixel reads as black, which the art's outline has anyway.)
colours_of() { convert "$@" -alpha off +append -unique-colors txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u; }
art_colours=$(colours_of "${icon_sources[@]}")
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  test -f "$icon" || fail "no icon at $size pixels"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the $size-pixel icon has another size"
  extra=$(comm -13 <(echo "$art_colours") <(colours_of "$icon"))
  [ -z "$extra" ] || fail "the $size-pixel icon blends colours: $extra"
  # Drawn for its size, not a smaller size's art on a wide margin, which
  # would stand smaller than its neighbours in a menu.
  drawn=$(convert "$icon" -trim -format '%w' info:)
  ((drawn * 10 >= size * 9)) || fail "the $size-pixel icon's art is only $drawn pixels wide"
done
svg=$prefix/share/icons/hicolor/scalable/apps/$app_id.svg
grep -q '<rect ' "$svg" || fail "no scalable icon"

zcat "$prefix/share/man/man6/Brambooly.6.gz" | grep -q '^\.TH BRAMBOOLY 6' || fail "no manual page in section 6"
grep -q 'MIT\|Expat' "$prefix/share/doc/brambooly/copyright" || fail "no licence"
# Nothing installed may point back into the build.
if grep -rlF "$(cd "$build" && pwd)" "$prefix/share" >&2; then fail "installed files name the build folder"; fi
# Installed, even into a prefix of the user's own, the program keeps its
# scores in the user's data folder, never beside itself in bin/: started and
# ended by a signal once it has chosen the folder, it leaves the ranking
# there.
home=$prefix/home
data=$home/.local/share/Brambooly
mkdir -m 700 "$home"
env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$program" >"$prefix/game.log" 2>&1 &
game=$!
for _ in $(seq 300); do [ -d "$data" ] && break; sleep 0.1; done
[ -d "$data" ] || { kill "$game"; cat "$prefix/game.log" >&2; fail "the installed program made no data folder $data"; }
kill -TERM "$game"
wait "$game" || { cat "$prefix/game.log" >&2; fail "the installed program ended with status $?"; }
test -f "$data/Brambooly.dat" || { cat "$prefix/game.log" >&2; fail "no ranking in the data folder"; }
[ -z "$(find "$prefix/bin" -name '*Brambooly.dat*')" ] || fail "the installed program wrote beside itself"
echo "installed: program, menu entry, metainfo, icons at every size, manual page, licence; scores in the data folder"
