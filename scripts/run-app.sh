#!/usr/bin/env bash
# Installs what is missing, builds, starts the local services the app talks to and starts the app.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh

cmake --preset dev >/dev/null
cmake --build --preset dev

# The default build talks to the local upscale service on 127.0.0.1:8765.
build/dev/tools/upscale-server/brisvale-upscale-server --port 8765 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT

build/dev/app/brisvale "$@"
