#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, runs every test, then builds and runs
# them again under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh
scripts/check-format.sh

for preset in ci asan; do
    echo "== ${preset}: configure and build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    echo "== ${preset}: test"
    ctest --preset "$preset"
    if [[ "$preset" == ci ]]; then
        # Every piece of the screens in every state, as PNG files in build/ci/screenshots; a
        # piece that does not render fails the run.
        echo "== ${preset}: screenshot gallery"
        cmake --build --preset "$preset" --target gallery
    fi
done
