#!/usr/bin/env bash
# stop-server.sh STATE_FILE [--keep]
#
# Stops the tests' Firebird server that start-server.sh recorded in
# STATE_FILE and removes its temporary folder and the state file. With
# --keep only the server process ends: folder, databases and state stay for
# start-server.sh --again. No state file: nothing to do.
set -euo pipefail

state=${1:?usage: stop-server.sh STATE_FILE [--keep]}
mode=${2:-}
[ -z "$mode" ] || [ "$mode" = --keep ] || { echo "stop-server.sh: unknown option $mode" >&2; exit 1; }
[ -f "$state" ] || exit 0

pid=
root=
while IFS='=' read -r name value; do
  case $name in
    PID) pid=$value ;;
    ROOT) root=$value ;;
  esac
done <"$state"

# Only a server started on this folder: a process id may have been reused
# since an interrupted run.
ours() {
  [ -n "$pid" ] && [ -r "/proc/$pid/environ" ] &&
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "FIREBIRD=$root"
}

# Running, not merely a process that ended and waits to be reaped.
alive() {
  [ -r "/proc/$pid/stat" ] && ! grep -q '^[0-9]* (.*) [ZX] ' "/proc/$pid/stat" 2>/dev/null
}

# Waits up to 15 s for the server to end.
ended() {
  for _ in $(seq 1 150); do
    alive || return 0
    sleep 0.1
  done
  return 1
}

if ours; then
  kill -TERM "$pid" 2>/dev/null || true
  # The server finishes its attachments first; a couple of seconds as a rule.
  if ! ended; then
    echo "stop-server.sh: server $pid did not end within 15 s; killed" >&2
    kill -KILL "$pid" 2>/dev/null || true
    ended || { echo "stop-server.sh: server $pid does not end" >&2; exit 1; }
  fi
fi

if [ "$mode" = --keep ]; then
  exit 0
fi
case $root in
  */quillmoor-fbserver.*) rm -rf "$root" ;;
esac
rm -f "$state"
