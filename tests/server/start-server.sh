#!/usr/bin/env bash
# start-server.sh STATE_FILE [--again]
#
# Starts a Firebird 3 SuperServer of the tests' own, as the user running the
# tests: on 127.0.0.1 and a free port, with its configuration, security
# database (administrator SYSDBA with a fresh random password), lock folder
# and databases in one new temporary folder. Nothing of the system's Firebird
# service is used: not its port 3050, not /etc/firebird, not its security
# database. What the tests need to reach it goes to STATE_FILE, one NAME=value
# a line: PORT, ROOT (the folder), DATA (where databases may be), PID, USER,
# PASSWORD.
#
# A state file left by an interrupted run is stopped and removed first.
# With --again the server of STATE_FILE, stopped with stop-server.sh --keep,
# starts again on the same folder and port.
set -euo pipefail

state=${1:?usage: start-server.sh STATE_FILE [--again]}
mode=${2:-}
here=$(dirname "$(readlink -f "$0")")
server=/usr/sbin/firebird

fail() {
  echo "start-server.sh: $*" >&2
  exit 1
}

[ -x "$server" ] || fail "$server is missing: install firebird3.0-server (scripts/install-deps.sh)"
command -v isql-fb >/dev/null || fail "isql-fb is missing: install firebird3.0-utils (scripts/install-deps.sh)"

# The engine's own files (character sets, messages) from the installed
# server; its plugins it finds there by itself.
engine_dir=
for d in /usr/lib/*/firebird/3.0; do
  if [ -d "$d/intl" ] && [ -f "$d/firebird.msg" ]; then engine_dir=$d; fi
done
[ -n "$engine_dir" ] || fail "no Firebird 3.0 engine folder under /usr/lib/*/firebird/3.0"

read_state() {
  [ -f "$state" ] || fail "no server state at $state"
  while IFS='=' read -r name value; do
    case $name in
      PORT) port=$value ;;
      ROOT) root=$value ;;
      PASSWORD) password=$value ;;
    esac
  done <"$state"
  [ -n "${port:-}" ] && [ -n "${root:-}" ] && [ -d "$root" ] || fail "incomplete server state in $state"
}

# The TCP ports something listens on (state 0A in /proc/net/tcp*), in decimal.
listening_ports() {
  cat /proc/net/tcp /proc/net/tcp6 2>/dev/null | while read -r _ local _ st _; do
    if [ "$st" = 0A ]; then printf '%d\n' "0x${local##*:}"; fi
  done
}

free_port() {
  local taken candidate
  taken=$(listening_ports | sort -u)
  while :; do
    candidate=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
    if ! grep -qx "$candidate" <<<"$taken"; then
      echo "$candidate"
      return
    fi
  done
}

# The client tools run as an ordinary client: none of the server's settings.
client() {
  env -u FIREBIRD -u FIREBIRD_LOCK -u ISC_USER -u ISC_PASSWORD "$@"
}

write_config() {
  cat >"$root/firebird.conf" <<EOF
# The tests' own server; see tests/server/start-server.sh.
ServerMode = Super
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
AuthServer = Srp
AuthClient = Srp
UserManager = Srp
WireCrypt = Enabled
DatabaseAccess = Restrict $root/data
ExternalFileAccess = None
UdfAccess = None
RemoteFileOpenAbility = 0
EOF
  cat >"$root/databases.conf" <<EOF
# The tests' own server: only its security database has an alias.
security.db = $root/security3.fdb
EOF
}

make_security_database() {
  # Made through the embedded engine with this server's configuration, so
  # that CREATE USER writes the administrator into this very file.
  FIREBIRD=$root FIREBIRD_LOCK=$root/lock FIREBIRD_TMP=$root/tmp isql-fb -q -b -user SYSDBA >"$root/init.out" 2>&1 <<EOF ||
CREATE DATABASE '$root/security3.fdb';
CREATE USER SYSDBA PASSWORD '$password' USING PLUGIN Srp;
COMMIT;
EOF
    fail "could not make the security database: $(cat "$root/init.out")"
}

# Starts the server process, detached from the test's session and output so
# that CTest does not wait for it, and waits until an administrator's login
# over the port works (that proves the server answering is this one).
launch() {
  (
    cd "$root"
    FIREBIRD=$root FIREBIRD_LOCK=$root/lock FIREBIRD_TMP=$root/tmp \
      exec setsid "$server" </dev/null >>"$root/server.out" 2>&1
  ) &
  pid=$!
  local i
  for i in $(seq 1 150); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "start-server.sh: the server ended at once: $(cat "$root/server.out")" >&2
      return 1
    fi
    if echo 'SELECT 1 FROM RDB$DATABASE;' |
      client isql-fb -q -b -user SYSDBA -password "$password" "127.0.0.1/$port:security.db" >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  # Most likely another program took the port meanwhile: the server keeps
  # trying to bind it instead of ending.
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "start-server.sh: no answer on port $port within 15 s" >&2
  return 1
}

write_state() {
  cat >"$state.new" <<EOF
PORT=$port
ROOT=$root
DATA=$root/data
PID=$pid
USER=SYSDBA
PASSWORD=$password
EOF
  mv "$state.new" "$state"
}

if [ "$mode" = --again ]; then
  read_state
  launch || fail "could not start the server again in $root"
  write_state
  echo "Firebird test server again on 127.0.0.1/$port ($root)"
  exit 0
fi
[ -z "$mode" ] || fail "unknown option $mode"

if [ -f "$state" ]; then "$here/stop-server.sh" "$state"; fi
mkdir -p "$(dirname "$state")"
root=$(mktemp -d "${TMPDIR:-/tmp}/quillmoor-fbserver.XXXXXX")
mkdir "$root/lock" "$root/tmp" "$root/data"
ln -s "$engine_dir/intl" "$root/intl"
ln -s "$engine_dir/firebird.msg" "$root/firebird.msg"
password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
for attempt in 1 2 3; do
  port=$(free_port)
  write_config
  [ -f "$root/security3.fdb" ] || make_security_database
  if launch; then
    write_state
    echo "Firebird test server on 127.0.0.1/$port ($root)"
    exit 0
  fi
done
rm -rf "$root"
fail "could not start a Firebird server"
