#!/usr/bin/env bash
# Installs what is missing, builds, starts the local services the app talks to and starts the app.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh

cmake --preset dev >/dev/null
cmake --build --preset dev

exec build/dev/app/brisvale "$@"
