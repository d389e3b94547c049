#!/usr/bin/env bash
# Installs what is missing, builds, starts a Firebird server of this run's own for the server
# tests (isolated from the machine's Firebird: see scripts/firebird-server.sh), runs every test
# and stops that server again. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
trap 'exit 130' INT
trap 'exit 143' TERM
./scripts/install-deps.sh
./scripts/build.sh

export TCE_SERVER_USER=SYSDBA
TCE_SERVER_PASSWORD="t$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')"
export TCE_SERVER_PASSWORD
server_root=$(./scripts/firebird-server.sh start "$TCE_SERVER_PASSWORD")
trap './scripts/firebird-server.sh stop "$server_root"' EXIT
TCE_SERVER_PORT=$(<"$server_root/port")
export TCE_SERVER_PORT

ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300
