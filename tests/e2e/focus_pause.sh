#!/usr/bin/env bash
# The game window's sound pauses while the window has no focus and comes back with it, under an X
# server that is already running (xvfb-run gives it): the menu's music plays through SDL's disk
# driver into OUT/sound.raw; the focus goes to the root window for two seconds, then back.
#
#   focus_pause.sh INKRACE OUT
set -euo pipefail
INKRACE=$1
OUT=$2

rm -rf "$OUT"
mkdir -p "$OUT/data/inkrace"
export XDG_DATA_HOME="$OUT/data" LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$OUT/sound.raw"
# Music on at its default volume, whatever the machine's own settings say.
echo '{"effects": true, "music": true, "effectsVolume": 0.8, "musicVolume": 0.6}' >"$OUT/data/inkrace/settings.json"

"$INKRACE" --window 540x960 >"$OUT/game.log" 2>&1 &
GAME=$!
cleanup() { kill "$GAME" 2>/dev/null || true; wait "$GAME" 2>/dev/null || true; }
trap cleanup EXIT

WIN=""
for _ in $(seq 1 100); do
  WIN=$(xdotool search --onlyvisible --name '^InkRace$' 2>/dev/null | head -1 || true)
  [ -n "$WIN" ] && break
  sleep 0.1
done
[ -n "$WIN" ] || { echo "focus_pause: no game window"; cat "$OUT/game.log"; exit 1; }
ROOT=$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -1)
# The window takes focus once it is mapped; until then the X server refuses.
for _ in $(seq 1 50); do
  xdotool windowfocus "$WIN" 2>/dev/null && break
  sleep 0.2
done
sleep 2.5    # the tune plays
xdotool windowfocus "$ROOT"
sleep 2      # no focus: silence
xdotool windowfocus "$WIN"
sleep 1.5    # and the tune again
echo "focus_pause: done"
