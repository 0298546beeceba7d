#!/usr/bin/env bash
# Every button of every window pressed once, each in a game of its own under its own virtual X
# server, and the way back to the menu walked after it (tests/e2e/every_button.sh). Prints one
# line a button and the list of buttons that left the game stuck; fails when there is one.
#
#   every_window.sh INKRACE OUT [PARALLEL]
set -uo pipefail
INKRACE=$1
OUT=$2
PARALLEL=${3:-4}
HERE=$(cd "$(dirname "$0")" && pwd)
WINDOWS=(menu settings privacy levels shop shop2 cars missions win video gift unlock pause stuck)
# Each game under an X server of its own (xvfb.sh: xvfb-run without its race for display numbers).
XVFB=("$HERE/xvfb.sh" -s "-screen 0 480x800x24")

rm -rf "$OUT"
mkdir -p "$OUT"

# Each window's buttons, listed in parallel.
FAILED=0
for w in "${WINDOWS[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$PARALLEL" ]; do sleep 0.2; done
  ( "${XVFB[@]}" "$HERE/every_button.sh" "$INKRACE" "$OUT/$w-list" "$w" list >"$OUT/$w.buttons" 2>"$OUT/$w.err" ) &
done
wait
JOBS=()
for w in "${WINDOWS[@]}"; do
  if [ ! -s "$OUT/$w.buttons" ]; then
    echo "every_window: $w: no buttons listed"
    cat "$OUT/$w.err"
    FAILED=1
    continue
  fi
  n=$(wc -l <"$OUT/$w.buttons")
  echo "every_window: $w: $n buttons: $(cut -d@ -f1 "$OUT/$w.buttons" | paste -sd, -)"
  for ((i = 0; i < n; i++)); do JOBS+=("$w $i"); done
done

for job in "${JOBS[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$PARALLEL" ]; do sleep 0.2; done
  read -r w i <<<"$job"
  ( "${XVFB[@]}" "$HERE/every_button.sh" "$INKRACE" "$OUT/$w-$i" "$w" "$i" >"$OUT/$w-$i.out" 2>&1 ||
      echo "$w $i" >>"$OUT/stuck.list" ) &
done
wait
for job in "${JOBS[@]}"; do
  read -r w i <<<"$job"
  grep -h '^every_button' "$OUT/$w-$i.out" | tail -n 1
done
if [ -s "$OUT/stuck.list" ]; then
  echo "every_window: buttons that found no way back to the menu:"
  while read -r w i; do cat "$OUT/$w-$i.out"; done <"$OUT/stuck.list"
  FAILED=1
fi
echo "every_window: ${#JOBS[@]} buttons pressed"
exit "$FAILED"
