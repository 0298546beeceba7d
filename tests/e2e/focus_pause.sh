#!/usr/bin/env bash
# The game window's sound pauses while the window has no focus and comes back with it, under an X
# server that is already running (tests/e2e/xvfb.sh gives it): the menu's music plays through SDL's disk
# driver into OUT/sound.raw; the focus goes to the root window until the recording has been silent
# for a second and a half, then back until the music sounds again.
#
#   focus_pause.sh INKRACE OUT
#
# The recording is the clock: the disk driver writes 48000 stereo float frames (384000 bytes) a
# second of sound, paused or not, so each step waits for what it needs in it, however slowly a
# loaded machine lets the game run.
set -euo pipefail
INKRACE=$1
OUT=$2
E2E_NAME=focus_pause
E2E_LIMIT=${E2E_LIMIT:-150}
source "$(dirname "$0")/lib.sh"
e2e_fresh "$OUT"
mkdir -p "$OUT/data/inkrace"
SOUND="$OUT/sound.raw"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$SOUND"
# Music on at its default volume, whatever the machine's own settings say.
echo '{"effects": true, "music": true, "effectsVolume": 0.8, "musicVolume": 0.6}' >"$OUT/data/inkrace/settings.json"

e2e_launch --window 540x960
e2e_window
ROOT=$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -1)
# The window takes focus once it is mapped; until then the X server refuses.
e2e_until "the window's focus" xdotool windowfocus "$WIN"

BYTES_PER_SECOND=384000
recorded() { stat -c %s "$SOUND" 2>/dev/null || echo 0; }
recorded_past() { [ "$(recorded)" -ge "$1" ]; }
# Waits for SECONDS more of the recording.
record() { e2e_until "$1 s more of the recording" recorded_past $(($(recorded) + $1 * BYTES_PER_SECOND)); }
# Whether the recording's latest BYTES hold sound (anything but exact zeros).
sound_in() { [ -n "$(tail -c "$1" "$SOUND" 2>/dev/null | tr -d '\0' | head -c 1)" ]; }
sounding() { sound_in $((BYTES_PER_SECOND / 2)); }
silent() { ! sound_in $((BYTES_PER_SECOND * 3 / 2)); }

e2e_until "the menu's music" sounding
record 1      # the tune plays
xdotool windowfocus "$ROOT"
e2e_until "a second and a half of silence without the focus" silent
xdotool windowfocus "$WIN"
record 1
e2e_until "the music again" sounding
echo "focus_pause: done"
