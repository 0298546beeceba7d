#!/usr/bin/env bash
# The soft-lock finder: one game window, walked to WINDOW with --dev-open ("menu" for none), and
# either its reachable buttons listed (INDEX "list") or the INDEX-th of them (counted from 0 in
# the game's own sorted list) clicked with the mouse and the way back to the menu walked: a
# closing button when one shows, Escape otherwise. It fails when the menu is not back in time.
# Adverts are off (INKRACE_ADS=none), so every reward video fails the way a player without
# network sees it. Needs an X server (tests/e2e/xvfb.sh gives it).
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

E2E_NAME="every_button: $WINDOW_NAME #$INDEX"
E2E_LIMIT=${E2E_LIMIT:-300}
source "$(dirname "$0")/lib.sh"
e2e_fresh "$OUT"
export INKRACE_ADS=none

OPEN=()
[ "$WINDOW_NAME" = menu ] || OPEN=(--dev-open "$WINDOW_NAME")
# The gift window opens only with all three keys.
[ "$WINDOW_NAME" != gift ] || OPEN+=(--dev-keys 3)
e2e_launch --window "${EVERY_BUTTON_WINDOW:-360x640}" --dev-skip-tutorial --dev-watch "${OPEN[@]}"

# The latest button list, one "NAME@X,Y" a line.
buttons() { grep '^dev: buttons ' "$LOG" | tail -n 1 | sed 's/^dev: buttons //' | tr '|' '\n' | sed '/^$/d'; }

click() {  # NAME@X,Y
  local at=${1##*@}
  xdotool mousemove --window "$WIN" "${at%,*}" "${at#*,}" click 1
}

e2e_window
if [ "$WINDOW_NAME" = menu ]; then e2e_wait_for '^dev: menu 1' >/dev/null; else e2e_wait_for '^dev: opened' >/dev/null; fi
# The window's pop-ins settle and the list is printed again; a window that opens after a
# reload (the unlock window) shows an empty list until then.
e2e_game_wait 0.6
listed() { [ -n "$(buttons)" ]; }
e2e_until "a button list" listed
e2e_game_wait 0.3
mapfile -t LIST < <(buttons)
[ "${#LIST[@]}" -gt 0 ] || e2e_fail "no buttons listed"

if [ "$INDEX" = list ]; then
  printf '%s\n' "${LIST[@]}"
  exit 0
fi
[ "$INDEX" -lt "${#LIST[@]}" ] || e2e_fail "only ${#LIST[@]} buttons"
TARGET=${LIST[$INDEX]}
click "$TARGET"
echo "every_button: $WINDOW_NAME: clicked ${TARGET%@*}"

# Back on the menu: the latest "dev: menu" line says 1 (a button that changes nothing on the menu
# prints none) a second of game time after the click, when whatever it started has begun. The
# way back has BACK_LIMIT seconds of game time.
back() { grep '^dev: menu ' "$LOG" | tail -n 1 | grep -q 'menu 1'; }
from=$(e2e_frame)
e2e_game_wait 1
while ! back; do
  kill -0 "$GAME" 2>/dev/null || e2e_fail "the game ended after clicking ${TARGET%@*}"
  [ $(($(e2e_frame) - from)) -lt $((BACK_LIMIT * 60)) ] ||
    e2e_fail "stuck: no way back to the menu within $BACK_LIMIT s of game time after clicking ${TARGET%@*}; last buttons: $(buttons | tr '\n' ' ')"
  way=$(buttons | awk -F@ -v re="$BACK" '$1 ~ re { print; exit }')
  if [ -n "$way" ]; then
    click "$way"
  else
    xdotool key --window "$WIN" Escape 2>/dev/null || xdotool key Escape
  fi
  e2e_game_wait 1.5
done
echo "every_button: $WINDOW_NAME: ${TARGET%@*} -> menu in $((($(e2e_frame) - from) / 60)) s of game time"
