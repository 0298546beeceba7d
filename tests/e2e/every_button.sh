#!/usr/bin/env bash
# The soft-lock finder: one game window, walked to WINDOW with --dev-open ("menu" for none), and
# either its reachable buttons listed (INDEX "list") or the INDEX-th of them (counted from 0 in
# the game's own sorted list) clicked with the mouse and the way back to the menu walked: a
# closing button when one shows, Escape otherwise. It fails when the menu is not back in time.
# Adverts are off (INKRACE_ADS=none), so every reward video fails the way a player without
# network sees it. Needs an X server (xvfb-run gives it).
#
#   every_button.sh INKRACE OUT WINDOW INDEX|list
#
# The game tells this script its buttons and whether it is on the menu with --dev-watch.
set -euo pipefail
INKRACE=$1
OUT=$2
WINDOW_NAME=$3
INDEX=$4
BACK_LIMIT=${EVERY_BUTTON_BACK_LIMIT:-25}
# Buttons that lead away from a window, tried in this order on the way back.
BACK='^(Close|Close Button|Back|Back Button|Exit|Home|Menu|Menu Button|No Thanks|Continue|Done|Great|OK|Ok|X)$'

rm -rf "$OUT"
mkdir -p "$OUT/data"
LOG="$OUT/game.log"
export XDG_DATA_HOME="$OUT/data"
export LIBGL_ALWAYS_SOFTWARE=1
export INKRACE_ADS=none

OPEN=()
[ "$WINDOW_NAME" = menu ] || OPEN=(--dev-open "$WINDOW_NAME")
# The gift window opens only with all three keys.
[ "$WINDOW_NAME" != gift ] || OPEN+=(--dev-keys 3)
"$INKRACE" --window "${EVERY_BUTTON_WINDOW:-360x640}" --dev-skip-tutorial --dev-watch "${OPEN[@]}" >"$LOG" 2>&1 &
GAME=$!
cleanup() { kill "$GAME" 2>/dev/null || true; wait "$GAME" 2>/dev/null || true; }
trap cleanup EXIT

fail() {
  echo "every_button: $WINDOW_NAME #$INDEX: $*" >&2
  echo "--- game log ($LOG) ---" >&2
  tail -n 30 "$LOG" >&2
  exit 1
}

wait_for() {
  local pattern=$1 limit=$2 start=$SECONDS
  while ! grep -Eq "$pattern" "$LOG"; do
    kill -0 "$GAME" 2>/dev/null || fail "the game ended while waiting for \"$pattern\""
    [ $((SECONDS - start)) -lt "$limit" ] || fail "no \"$pattern\" within $limit s"
    sleep 0.1
  done
}

# The latest button list, one "NAME@X,Y" a line.
buttons() { grep '^dev: buttons ' "$LOG" | tail -n 1 | sed 's/^dev: buttons //' | tr '|' '\n' | sed '/^$/d'; }

click() {  # NAME@X,Y
  local at=${1##*@}
  xdotool mousemove --window "$WIN" "${at%,*}" "${at#*,}" click 1
}

# A search that meets a window while it is still being made (the GL set-up makes and drops one)
# can fail with an X error; ask again until the game's own window answers.
WIN=
start=$SECONDS
while [ -z "$WIN" ]; do
  kill -0 "$GAME" 2>/dev/null || fail "the game ended before its window showed"
  [ $((SECONDS - start)) -lt 120 ] || fail "no game window"
  WIN=$(xdotool search --onlyvisible --name InkRace 2>/dev/null | head -n 1 || true)
  [ -n "$WIN" ] || sleep 0.2
done
if [ "$WINDOW_NAME" = menu ]; then wait_for '^dev: menu 1' 40; else wait_for '^dev: opened' 40; fi
# The window's pop-ins settle and the list is printed again; a window that opens after a
# reload (the unlock window) shows an empty list until then.
sleep 0.6
start=$SECONDS
while [ -z "$(buttons)" ]; do
  [ $((SECONDS - start)) -lt 15 ] || fail "no buttons listed"
  sleep 0.2
done
sleep 0.3
mapfile -t LIST < <(buttons)
[ "${#LIST[@]}" -gt 0 ] || fail "no buttons listed"

if [ "$INDEX" = list ]; then
  printf '%s\n' "${LIST[@]}"
  exit 0
fi
[ "$INDEX" -lt "${#LIST[@]}" ] || fail "only ${#LIST[@]} buttons"
TARGET=${LIST[$INDEX]}
click "$TARGET"
echo "every_button: $WINDOW_NAME: clicked ${TARGET%@*}"

# Back on the menu: the latest "dev: menu" line says 1 (a button that changes nothing on the menu
# prints none) a second after the click, when whatever it started has begun.
back() { grep '^dev: menu ' "$LOG" | tail -n 1 | grep -q 'menu 1'; }
start=$SECONDS
sleep 1
while ! back; do
  kill -0 "$GAME" 2>/dev/null || fail "the game ended after clicking ${TARGET%@*}"
  [ $((SECONDS - start)) -lt "$BACK_LIMIT" ] ||
    fail "stuck: no way back to the menu within $BACK_LIMIT s after clicking ${TARGET%@*}; last buttons: $(buttons | tr '\n' ' ')"
  way=$(buttons | awk -F@ -v re="$BACK" '$1 ~ re { print; exit }')
  if [ -n "$way" ]; then
    click "$way"
  else
    xdotool key --window "$WIN" Escape 2>/dev/null || xdotool key Escape
  fi
  sleep 1.5
done
echo "every_button: $WINDOW_NAME: ${TARGET%@*} -> menu in $((SECONDS - start)) s"
