#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo environment and opens the window.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
DEMO=demo
"$BUILD_DIR/tools/criar_demo" "$DEMO" "$BUILD_DIR/src/app/incorporacao"
PROGRAMA="$PWD/$DEMO/programa/incorporacao"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo
  echo "The demo is ready, but this machine has no display to open the window on."
  echo "On a machine with a display run ./run.sh again, or start the window on a virtual display with:"
  echo "    xvfb-run -a $PROGRAMA"
  exit 0
fi
exec "$PROGRAMA"
