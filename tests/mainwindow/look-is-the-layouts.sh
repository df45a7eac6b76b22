#!/usr/bin/env bash
# The game looks as its layouts say on every desktop: the four screens come
# out pixel-identical under the default look, a dark KDE colour scheme
# (Qt's KDE platform theme reading kdeglobals), and the Fusion and Windows
# styles. Run under an X server: the desktop themes need a real platform.
# Usage: look-is-the-layouts.sh LOOK_RENDERS
set -euo pipefail
renders=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A private home whose kdeglobals holds a dark scheme.
mkdir -p "$work/home/config"
{
  echo "[General]"
  echo "ColorScheme=BreezeDark"
  # Group, its background and its (light) text.
  for colours in Window:35,38,41 View:27,30,32 Button:49,54,59 Selection:61,174,233 Tooltip:49,54,59; do
    printf '[Colors:%s]\nBackgroundNormal=%s\nForegroundNormal=239,240,241\n' "${colours%%:*}" "${colours#*:}"
  done
} >"$work/home/config/kdeglobals"

plain() { env -u XDG_CURRENT_DESKTOP -u KDE_SESSION_VERSION HOME="$work/home" XDG_CONFIG_HOME="$work/home/plain" "$@"; }
dark() { env HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 "$@"; }

plain "$renders" "$work/default"
dark "$renders" "$work/dark-kde"
plain "$renders" "$work/fusion" -style Fusion
plain "$renders" "$work/windows" -style Windows

status=0
for look in dark-kde fusion windows; do
  for screen in first playing ranking info; do
    if ! cmp -s "$work/default/$screen.png" "$work/$look/$screen.png"; then
      echo "$screen screen differs under $look from the default look" >&2
      status=1
    fi
  done
done
[ "$status" -ne 0 ] || echo "all four screens identical under the default look, dark KDE, Fusion and Windows"
exit "$status"
