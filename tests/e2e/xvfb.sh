#!/usr/bin/env bash
# Runs COMMAND under a virtual X server of its own, as `xvfb-run -a -s ARGS COMMAND` would, but
# without its race: xvfb-run picks a free display number by looking for lock files, and two runs
# that start together can pick the same one; the second server then listens on part of the
# display's sockets only, and its clients reach the first server, which refuses their cookie (the
# game falls back to drawing off screen, and no window shows for the driving script). Here the
# server picks its display itself (-displayfd, which takes a number only when every socket of it
# is free), and the display is tried with this run's own cookie before COMMAND starts; a display
# that refuses it is dropped for another.
#
#   xvfb.sh [-a] [-s "SERVER ARGS"] COMMAND...
#
# Exits with COMMAND's status; 1 when no server could be started.
set -uo pipefail
SERVER_ARGS=
while [ $# -gt 0 ]; do
  case "$1" in
    -a) shift ;;  # always: the server picks its number
    -s) SERVER_ARGS=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "xvfb.sh: no command" >&2; exit 2; }

DIR=$(mktemp -d "${TMPDIR:-/tmp}/inkrace-xvfb.XXXXXX")
SERVER=
stop() {
  if [ -n "$SERVER" ]; then
    kill "$SERVER" 2>/dev/null
    wait "$SERVER" 2>/dev/null
  fi
  SERVER=
}
trap 'stop; rm -rf "$DIR"' EXIT

COOKIE=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# The server takes every cookie in its file whatever display it names; the clients' file names
# the display once it is known.
xauth -q -f "$DIR/server" add :0 MIT-MAGIC-COOKIE-1 "$COOKIE" 2>/dev/null
for try in 1 2 3 4 5 6 7 8 9 10; do
  rm -f "$DIR/display" "$DIR/clients"
  # shellcheck disable=SC2086  # the server's arguments are words, as xvfb-run takes them
  Xvfb -displayfd 3 $SERVER_ARGS -nolisten tcp -noreset -auth "$DIR/server" 3>"$DIR/display" 2>>"$DIR/server.log" &
  SERVER=$!
  # The number is written once the server takes connections.
  for _ in $(seq 1 600); do
    [ -s "$DIR/display" ] && break
    kill -0 "$SERVER" 2>/dev/null || break
    sleep 0.1
  done
  N=$(tr -dc 0-9 <"$DIR/display" 2>/dev/null)
  if [ -n "$N" ]; then
    xauth -q -f "$DIR/clients" add ":$N" MIT-MAGIC-COOKIE-1 "$COOKIE" 2>/dev/null
    if DISPLAY=:$N XAUTHORITY="$DIR/clients" xdotool getdisplaygeometry >/dev/null 2>&1; then
      DISPLAY=:$N XAUTHORITY="$DIR/clients" "$@"
      rc=$?
      stop
      exit "$rc"
    fi
  fi
  stop
  echo "xvfb.sh: display ${N:-?} was not this run's own (try $try); another" >&2
done
echo "xvfb.sh: no virtual X server could be started:" >&2
tail -n 20 "$DIR/server.log" >&2
exit 1
