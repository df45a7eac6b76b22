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
# Without a display the game itself says so and ends with an error status,
# rather than aborting with advice to reinstall it.
status=0
err=$("${no_display[@]}" "$game" 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "without a display the game ended with status $status: $err"
grep -q 'no display could be opened' <<<"$err" || fail "without a display the game said: $err"
echo "--version and --help answered without a display, and the game says it has none"
