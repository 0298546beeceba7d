#!/usr/bin/env bash
# One race played in the game window with synthetic mouse and key events, under an X server that
# is already running (xvfb-run gives it): Start is clicked, a stored stroke is drawn with the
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

rm -rf "$OUT"
mkdir -p "$OUT/data"
LOG="$OUT/game.log"
# A save of its own, so the test never touches a player's.
export XDG_DATA_HOME="$OUT/data"
export LIBGL_ALWAYS_SOFTWARE=1

"$INKRACE" --window "${W}x${H}" --dev-skip-tutorial --dev-watch "$@" >"$LOG" 2>&1 &
GAME=$!
cleanup() { kill "$GAME" 2>/dev/null || true; wait "$GAME" 2>/dev/null || true; }
trap cleanup EXIT

fail() {
  echo "play_window: $*" >&2
  echo "--- game log ---" >&2
  cat "$LOG" >&2
  exit 1
}

# Waits up to $2 seconds for a log line matching $1 and prints the last such line.
wait_for() {
  local pattern=$1 limit=$2 start=$SECONDS
  while ! grep -Eq "$pattern" "$LOG"; do
    kill -0 "$GAME" 2>/dev/null || fail "the game ended while waiting for \"$pattern\""
    [ $((SECONDS - start)) -lt "$limit" ] || fail "no \"$pattern\" within $limit s"
    sleep 0.1
  done
  grep -E "$pattern" "$LOG" | tail -n 1
}

# A search that meets a window while it is still being made can fail with an X error: ask again.
WINDOW=
start=$SECONDS
while [ -z "$WINDOW" ]; do
  kill -0 "$GAME" 2>/dev/null || fail "the game ended before its window showed"
  [ $((SECONDS - start)) -lt 120 ] || fail "no game window"
  WINDOW=$(xdotool search --onlyvisible --name InkRace 2>/dev/null | head -n 1 || true)
  [ -n "$WINDOW" ] || sleep 0.2
done
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true

SHOTS=0
# F12 writes a screenshot beside the save and names it on stdout; it is moved to OUT/$1.png.
shot() {
  SHOTS=$((SHOTS + 1))
  xdotool key --window "$WINDOW" F12 2>/dev/null || xdotool key F12
  local start=$SECONDS
  while [ "$(grep -c '^screenshot ' "$LOG")" -lt "$SHOTS" ]; do
    [ $((SECONDS - start)) -lt 20 ] || fail "F12 gave no screenshot for $1"
    sleep 0.1
  done
  local path
  path=$(grep '^screenshot ' "$LOG" | sed -n "${SHOTS}p" | sed 's/^screenshot \(.*\): [0-9]*x[0-9]*,.*/\1/')
  mv "$path" "$OUT/$1.png"
  echo "play_window: $1.png"
}

read -r _ _ SX SY < <(wait_for '^dev: start ' 30)
sleep 1.5  # the menu's pop-ins settle
shot menu
xdotool mousemove --window "$WINDOW" "$SX" "$SY" click 1

read -r _ _ ZX ZY ZS < <(wait_for '^dev: draw-zone ' 30)
# The stroke's points in box units to window pixels (the box's y runs up, the window's down).
mapfile -t POINTS < <(grep -o '"x":[-0-9.e]*,"y":[-0-9.e]*' "$STROKE" |
  awk -F'[:,]' -v zx="$ZX" -v zy="$ZY" -v s="$ZS" '{ printf "%d %d\n", zx + s * $2, zy - s * $4 }')
[ "${#POINTS[@]}" -ge 3 ] || fail "the stroke $STROKE has fewer than 3 points"
# The press point is never part of the stroke, so the finger lands a little before the first point.
read -r X0 Y0 <<<"${POINTS[0]}"
read -r X1 Y1 <<<"${POINTS[1]}"
xdotool mousemove --window "$WINDOW" $((X0 + (X0 - X1))) $((Y0 + (Y0 - Y1))) mousedown 1
for p in "${POINTS[@]}"; do
  read -r X Y <<<"$p"
  xdotool mousemove --window "$WINDOW" "$X" "$Y"
  sleep 0.06
done
shot drawing
xdotool mouseup 1

wait_for '^dev: race$' 30 >/dev/null
sleep 6
shot race
RESULT=$(wait_for '^dev: window (win|loss)$' 150)
sleep 1.5  # the window's pop-up animation
shot result
echo "play_window: ${RESULT#dev: }"
