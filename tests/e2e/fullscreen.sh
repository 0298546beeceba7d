#!/usr/bin/env bash
# --fullscreen covers the screen even where no window manager answers the request for it (a bare
# X server, as tests/e2e/xvfb.sh gives): the game window must be the screen's size at its corner, not the
# windowed 540x960 in the middle with the picture laid out for a screen it does not cover.
#
#   fullscreen.sh INKRACE OUT
set -euo pipefail
INKRACE=$1
OUT=$2
E2E_NAME=fullscreen
E2E_LIMIT=${E2E_LIMIT:-100}
source "$(dirname "$0")/lib.sh"
e2e_fresh "$OUT"
e2e_launch --fullscreen --dev-skip-tutorial --dev-watch
e2e_window

read -r SW SH < <(xdotool getdisplaygeometry)
covers() {
  local geometry
  geometry=$(xdotool getwindowgeometry "$WIN" 2>/dev/null) || return 1
  E2E_NOTE="screen ${SW}x${SH}; window: $geometry"
  grep -q "Geometry: ${SW}x${SH}" <<<"$geometry" && grep -q "Position: 0,0 " <<<"$geometry"
}
# Shown, then placed: the window must come to be the screen's size at its corner, and stay so.
e2e_until "the window to be the screen's size at its corner" covers
e2e_game_wait 1
covers || e2e_fail "the window covered the screen, then no longer did"
echo "fullscreen: $E2E_NOTE"
