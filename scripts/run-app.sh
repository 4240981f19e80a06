#!/usr/bin/env bash
# Installs what is missing, builds the app and the local services it talks to, starts the services
# and then the app. Tests and benchmarks are not built here; scripts/run-tests.sh builds them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh

cmake --preset dev >/dev/null
cmake --build --preset dev --target brisvale brisvale-upscale-server

# The default build talks to the local upscale service on the port of its configured address
# (127.0.0.1:8765), which is also where the server listens unless told otherwise. The app must
# not start while another program holds that port: it would talk to that program instead.
fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/server"
build/dev/tools/upscale-server/brisvale-upscale-server >"$fifo_dir/server" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$fifo_dir"' EXIT
exec {from_server}<"$fifo_dir/server"

# The server's first line says where it listens, or why it cannot.
first_line=""
IFS= read -r -t 30 first_line <&"$from_server" || true
if [[ "$first_line" != "listening on "* ]]; then
    echo "run-app: the local upscale service did not start${first_line:+: $first_line}" >&2
    echo "run-app: the app was not started: it would talk to whatever holds that port." >&2
    echo "run-app: stop the program that holds it (an earlier run-app.sh?) and run again." >&2
    exit 1
fi
echo "run-app: local upscale service ${first_line}"
# Keep passing on what the server prints, so it never blocks on a full pipe.
cat <&"$from_server" &

build/dev/app/brisvale "$@"
