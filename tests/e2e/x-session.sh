#!/usr/bin/env bash
# The tests' own X servers (scripts/lib/desktop-session.sh): a server is used
# only with this session's cookie, a client without it is refused, and when
# the number Xvfb reports is answered by someone else's server (another
# root's, whose sockets share the machine's names) the helper starts another
# rather than hand that one to the test. Usage: x-session.sh
set -euo pipefail
# shellcheck source=scripts/lib/desktop-session.sh
source "$(dirname "$0")/../../scripts/lib/desktop-session.sh"
fail() { echo "x-session: $*" >&2; exit 1; }

begin_desktop_test
# Someone else's server, with a cookie of its own.
foreign_cookie=$work/foreign-cookie
: >"$foreign_cookie"
xauth -q -f "$foreign_cookie" add :0 MIT-MAGIC-COOKIE-1 "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
mkfifo "$work/foreign-number"
Xvfb -displayfd 3 -auth "$foreign_cookie" -nolisten tcp 3>"$work/foreign-number" 2>/dev/null &
session_pids+=($!)
read -r foreign <"$work/foreign-number"

# An Xvfb that, the first time, reports the foreign server's number as its
# own, as the real one did where another root's server held it unseen.
mkdir "$work/bin"
cat >"$work/bin/Xvfb" <<EOF
#!/bin/sh
if [ ! -e "$work/reported" ]; then
  : >"$work/reported"
  echo $foreign >&3
  exec sleep 600
fi
exec $(command -v Xvfb) "\$@"
EOF
chmod +x "$work/bin/Xvfb"

PATH=$work/bin:$PATH start_private_x_server 2>"$work/helper.log" || { cat "$work/helper.log" >&2; fail "no server"; }
[ -e "$work/reported" ] || fail "the stand-in Xvfb was not started"
[ "$DISPLAY" != ":$foreign" ] || fail "the test was given the foreign server $DISPLAY"
grep -q "no answer on :$foreign" "$work/helper.log" || fail "the foreign server was not noticed: $(cat "$work/helper.log")"
xdpyinfo >/dev/null 2>&1 || fail "our own server $DISPLAY does not answer its cookie"
XAUTHORITY=/dev/null xdpyinfo >/dev/null 2>&1 && fail "$DISPLAY lets a client in without the cookie"
XAUTHORITY=$foreign_cookie xdpyinfo >/dev/null 2>&1 && fail "$DISPLAY lets in a client with another server's cookie"
echo "x-session: the foreign server on :$foreign was passed over; $DISPLAY admits this session's cookie alone"
