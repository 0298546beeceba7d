#!/usr/bin/env bash
# --fullscreen covers the screen even where no window manager answers the request for it (a bare
# X server, as xvfb-run gives): the game window must be the screen's size at its corner, not the
# windowed 540x960 in the middle with the picture laid out for a screen it does not cover.
#
#   fullscreen.sh INKRACE OUT
set -euo pipefail
INKRACE=$1
OUT=$2

rm -rf "$OUT"
mkdir -p "$OUT/data"
export XDG_DATA_HOME="$OUT/data" LIBGL_ALWAYS_SOFTWARE=1

"$INKRACE" --fullscreen --dev-skip-tutorial >"$OUT/game.log" 2>&1 &
GAME=$!
cleanup() { kill "$GAME" 2>/dev/null || true; wait "$GAME" 2>/dev/null || true; }
trap cleanup EXIT

WIN=""
for _ in $(seq 1 150); do
  WIN=$(xdotool search --onlyvisible --name '^InkRace$' 2>/dev/null | head -1 || true)
  [ -n "$WIN" ] && break
  sleep 0.1
done
[ -n "$WIN" ] || { echo "fullscreen: no game window"; cat "$OUT/game.log"; exit 1; }
sleep 1  # the window has been shown and placed

read -r SW SH < <(xdotool getdisplaygeometry)
GEOMETRY=$(xdotool getwindowgeometry "$WIN")
echo "screen ${SW}x${SH}; window: $GEOMETRY"
grep -q "Geometry: ${SW}x${SH}" <<<"$GEOMETRY" || { echo "fullscreen: the window is not the screen's size"; exit 1; }
grep -q "Position: 0,0 " <<<"$GEOMETRY" || { echo "fullscreen: the window is not at the screen's corner"; exit 1; }
