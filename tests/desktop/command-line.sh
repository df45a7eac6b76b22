#!/usr/bin/env bash
# --version and --help are answered on standard output without a display:
# the program would fail at once if it tried to reach one here.
# Usage: command-line.sh BRAMBOOLY VERSION
set -euo pipefail
game=$1 version=$2
fail() { echo "command line: $*" >&2; exit 1; }
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)

out=$("${no_display[@]}" "$game" --version 2>/dev/null) || fail "--version ended with status $?"
[ "$out" = "Brambooly $version" ] || fail "--version printed \"$out\""
# The desktop shortcut's argument in front changes nothing.
out=$("${no_display[@]}" "$game" /starup --version 2>/dev/null) || fail "/starup --version ended with status $?"
[ "$out" = "Brambooly $version" ] || fail "/starup --version printed \"$out\""
out=$("${no_display[@]}" "$game" --help 2>/dev/null) || fail "--help ended with status $?"
grep -q '^Usage: Brambooly' <<<"$out" || fail "--help printed no usage"
grep -q -- '--version' <<<"$out" || fail "--help does not name --version"
echo "--version and --help answered without a display"
