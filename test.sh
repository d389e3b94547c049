#!/usr/bin/env bash
# Installs what is missing, builds, starts a Firebird server on 127.0.0.1 for the server
# tests, runs every test and stops the server again. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh

export TCE_SERVER_PASSWORD="t$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
export TCE_SERVER_USER=SYSDBA
trap './scripts/firebird-server.sh stop' EXIT
./scripts/firebird-server.sh start "$TCE_SERVER_PASSWORD"

ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300
