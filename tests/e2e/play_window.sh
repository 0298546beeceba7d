#!/usr/bin/env bash
# One race played in the game window with synthetic mouse and key events, under an X server that
# is already running (tests/e2e/xvfb.sh gives it): Start is clicked, a stored stroke is drawn with the
# mouse, the race runs to its end, and the win or loss window must open. F12 screenshots of the
# menu, the drawing, mid-race and the result are saved in OUT as menu.png, drawing.png,
# race.png and result.png.
#
#   play_window.sh INKRACE OUT STROKE_FILE [GAME_ARGS...]
#
# GAME_ARGS go to the game as well (e.g. --fps 30 to play on a slow display).
# The game tells this script where things are with --dev-watch (app/inkrace/dev_watch.h).
set -euo pipefail
INKRACE=$1
OUT=$2
STROKE=$3
shift 3
W=540
H=960

E2E_NAME=play_window
# The race itself may take 150 s of a slow machine's time.
E2E_LIMIT=${E2E_LIMIT:-380}
source "$(dirname "$0")/lib.sh"
e2e_fresh "$OUT"
e2e_launch --window "${W}x${H}" --dev-skip-tutorial --dev-watch "$@"
e2e_window
xdotool windowfocus --sync "$WIN" 2>/dev/null || true

SHOTS=0
shot_taken() { [ "$(grep -c '^screenshot ' "$LOG")" -ge "$SHOTS" ]; }
# F12 writes a screenshot beside the save and names it on stdout; it is moved to OUT/$1.png.
shot() {
  SHOTS=$((SHOTS + 1))
  xdotool key --window "$WIN" F12 2>/dev/null || xdotool key F12
  e2e_until "F12's screenshot for $1" shot_taken
  local path
  path=$(grep '^screenshot ' "$LOG" | sed -n "${SHOTS}p" | sed 's/^screenshot \(.*\): [0-9]*x[0-9]*,.*/\1/')
  mv "$path" "$OUT/$1.png"
  echo "play_window: $1.png"
}

line=$(e2e_wait_for '^dev: start ')
read -r _ _ SX SY <<<"$line"
e2e_game_wait 1.5  # the menu's pop-ins settle
shot menu
xdotool mousemove --window "$WIN" "$SX" "$SY" click 1

line=$(e2e_wait_for '^dev: draw-zone ')
read -r _ _ ZX ZY ZS <<<"$line"
# The stroke's points in box units to window pixels (the box's y runs up, the window's down).
mapfile -t POINTS < <(grep -o '"x":[-0-9.e]*,"y":[-0-9.e]*' "$STROKE" |
  awk -F'[:,]' -v zx="$ZX" -v zy="$ZY" -v s="$ZS" '{ printf "%d %d\n", zx + s * $2, zy - s * $4 }')
[ "${#POINTS[@]}" -ge 3 ] || e2e_fail "the stroke $STROKE has fewer than 3 points"
# The press point is never part of the stroke, so the finger lands a little before the first point.
read -r X0 Y0 <<<"${POINTS[0]}"
read -r X1 Y1 <<<"${POINTS[1]}"
xdotool mousemove --window "$WIN" $((X0 + (X0 - X1))) $((Y0 + (Y0 - Y1))) mousedown 1
# The finger's pace, not a wait: the game samples the moves by their time, whatever its frame rate.
for p in "${POINTS[@]}"; do
  read -r X Y <<<"$p"
  xdotool mousemove --window "$WIN" "$X" "$Y"
  sleep 0.06
done
shot drawing
xdotool mouseup 1

e2e_wait_for '^dev: race$' >/dev/null
e2e_game_wait 6
shot race
RESULT=$(e2e_wait_for '^dev: window (win|loss)$')
e2e_game_wait 1.5  # the window's pop-up animation
shot result
echo "play_window: ${RESULT#dev: }"
