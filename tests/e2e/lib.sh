# The window tests' shared set-up, sourced by the scripts in this folder: a fresh save folder, the
# game started with its output in a log, its window found, and waits on what the game says or
# does. Every wait polls for its condition against one overall limit, E2E_LIMIT seconds from
# sourcing (the script's own default, or the caller's), so a slow machine only makes a run slower.
# Pauses that give the game time to move ("let the pop-ins settle") count the game's own frames
# (--dev-watch's "dev: frame N" lines), not seconds of a clock a loaded machine leaves behind.
#
# The sourcing script sets E2E_NAME (the name its messages start with) and INKRACE (the game).
# E2E_GAME_ARGS, when set, are added to the game's arguments (e.g. "--fps 60 --frames 100000" for
# a run whose frames each count 1/60 s, however long they take).

E2E_DEADLINE=$((SECONDS + ${E2E_LIMIT:-300}))
LOG=
GAME=

# Fails the test: the message, E2E_NOTE when a check left one (what it last saw), the log's end.
e2e_fail() {
  echo "$E2E_NAME: $*" >&2
  [ -z "${E2E_NOTE:-}" ] || echo "$E2E_NAME: $E2E_NOTE" >&2
  if [ -n "$LOG" ] && [ -f "$LOG" ]; then
    echo "--- game log ($LOG, without its frame lines) ---" >&2
    grep -v '^dev: frame ' "$LOG" | tail -n 60 >&2
  fi
  exit 1
}

# A fresh OUT with a save folder of its own, so a test never touches a player's; software GL, and
# the X server or nothing: a game that cannot reach it stops with SDL's reason instead of drawing
# off screen where no script finds its window.
e2e_fresh() {
  rm -rf "$1"
  mkdir -p "$1/data"
  LOG="$1/game.log"
  export XDG_DATA_HOME="$1/data" LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11
}

e2e_cleanup() {
  [ -z "$GAME" ] && return
  kill "$GAME" 2>/dev/null || true
  wait "$GAME" 2>/dev/null || true
}

# The game with ARGS (and E2E_GAME_ARGS) in the background, its output in LOG; stopped on exit.
e2e_launch() {
  local extra=()
  [ -z "${E2E_GAME_ARGS:-}" ] || read -r -a extra <<<"$E2E_GAME_ARGS"
  "$INKRACE" "$@" "${extra[@]}" >"$LOG" 2>&1 &
  GAME=$!
  trap e2e_cleanup EXIT
}

# Runs COMMAND... until it succeeds; fails (naming WHAT) when the game ends first or the overall
# limit passes. COMMAND runs in this shell, so it may set variables.
e2e_until() {
  local what=$1
  shift
  until "$@"; do
    kill -0 "$GAME" 2>/dev/null || e2e_fail "the game ended while waiting for $what"
    [ "$SECONDS" -lt "$E2E_DEADLINE" ] || e2e_fail "still waiting for $what when the overall ${E2E_LIMIT:-300} s ran out"
    sleep 0.1
  done
}

# Waits for a log line matching the extended regular expression PATTERN; prints the latest one.
e2e_wait_for() {
  e2e_until "\"$1\"" grep -Eq "$1" "$LOG"
  grep -E "$1" "$LOG" | tail -n 1
}

# The game's window, as WIN. A search that meets a window while it is still being made (the GL
# set-up makes and drops one) can fail with an X error: ask again until the game's own answers.
# What the last search said is left in E2E_NOTE for a failure.
e2e_find_window() {
  local err
  err=$(mktemp)
  WIN=$(xdotool search --onlyvisible --name '^InkRace$' 2>"$err" | head -n 1 || true)
  E2E_NOTE="xdotool search: \"$(tr '\n' ' ' <"$err")\"; InkRace windows, shown or not: $(xdotool search --name InkRace 2>&1 | tr '\n' ' ')"
  rm -f "$err"
  [ -n "$WIN" ]
}
e2e_window() {
  WIN=
  e2e_until "the game window" e2e_find_window
  E2E_NOTE=
}

# The latest frame count the game printed (0 before the first).
e2e_frame() {
  local n
  n=$(grep '^dev: frame ' "$LOG" | tail -n 1 | cut -d' ' -f3)
  echo "${n:-0}"
}
e2e_frame_reached() { [ "$(e2e_frame)" -ge "$1" ]; }
# Waits until the game has run at least SECONDS more of its own time (60 logic frames a second;
# the latest line may be up to 29 frames old, hence the 30). Needs --dev-watch.
e2e_game_wait() {
  local target
  target=$(awk -v now="$(e2e_frame)" -v s="$1" 'BEGIN { printf "%d", now + 30 + s * 60 + 0.999 }')
  e2e_until "$1 s of game time" e2e_frame_reached "$target"
}
