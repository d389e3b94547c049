#!/usr/bin/env bash
# Starts or stops a Firebird server on 127.0.0.1 for the server tests.
#   firebird-server.sh start <password>   sets SYSDBA's password, starts the server, waits for the port
#   firebird-server.sh stop               stops the server this script started
set -euo pipefail
PIDFILE=${TMPDIR:-/tmp}/tce-firebird-test.pid
SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb

port_open() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

case "${1:-}" in
  start)
    password=$2
    if port_open; then
      echo "A Firebird server already listens on 127.0.0.1:3050; stop it before running the tests." >&2
      exit 1
    fi
    # The server is not running, so the security database can be opened embedded.
    echo "create or alter user SYSDBA password '$password' using plugin Srp; commit;" |
      isql-fb -q -user SYSDBA "$SECURITY_DB" >/dev/null
    setsid /usr/sbin/firebird >/dev/null 2>&1 < /dev/null &
    echo $! > "$PIDFILE"
    for _ in $(seq 1 100); do
      port_open && exit 0
      sleep 0.1
    done
    echo "The Firebird server did not start." >&2
    exit 1
    ;;
  stop)
    if [[ -f $PIDFILE ]]; then
      kill "$(cat "$PIDFILE")" 2>/dev/null || true
      for _ in $(seq 1 50); do
        kill -0 "$(cat "$PIDFILE")" 2>/dev/null || break
        sleep 0.1
      done
      rm -f "$PIDFILE"
    fi
    ;;
  *)
    echo "usage: $0 start <password> | stop" >&2
    exit 2
    ;;
esac
