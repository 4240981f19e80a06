#!/usr/bin/env bash
# Installs what is missing, builds the app and the local services it talks to, starts the services
# and then the app. The app is the one a person should run: the optimized release build, without
# the test seams. Tests and benchmarks are not built here; scripts/run-tests.sh builds them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh

build=build/release
cmake --preset release >/dev/null
cmake --build --preset release --target brisvale brisvale-upscale-server brisvale-web-host

fifo_dir=$(mktemp -d)
services=()
trap 'kill "${services[@]}" 2>/dev/null || true; rm -rf "$fifo_dir"' EXIT

# start_service NAME READY PROGRAM [ARGUMENT...]: starts a local service whose first line, once it
# listens, matches the pattern READY, or says why it cannot. The app must not start when a service
# cannot have its port: the app would talk to whatever program holds it instead.
start_service() {
    local name=$1 ready=$2
    shift 2
    local fifo="$fifo_dir/$name"
    mkfifo "$fifo"
    "$@" >"$fifo" 2>&1 &
    services+=($!)
    local from_service
    exec {from_service}<"$fifo"
    local first_line=""
    IFS= read -r -t 30 first_line <&"$from_service" || true
    # shellcheck disable=SC2053 # READY is a pattern
    if [[ "$first_line" != $ready ]]; then
        echo "run-app: the $name did not start${first_line:+: $first_line}" >&2
        echo "run-app: the app was not started: it would talk to whatever holds that port." >&2
        echo "run-app: stop the program that holds it (an earlier run-app.sh?) and run again." >&2
        exit 1
    fi
    echo "run-app: $name $first_line"
    # Keep passing on what the service prints, so it never blocks on a full pipe.
    cat <&"$from_service" &
}

# configured NAME: a value of the build's configuration.
configured() {
    sed -n "s/^$1:STRING=//p" "$build/CMakeCache.txt"
}

# loopback_port ADDRESS: the port of an http address on this machine, or nothing for any other.
loopback_port() {
    if [[ "$1" =~ ^http://(127\.0\.0\.1|localhost):([0-9]+)(/|$) ]]; then
        echo "${BASH_REMATCH[2]}"
    fi
}

# The server listens on the port of the build's configured address (127.0.0.1:8765), which the
# default build talks to.
start_service "local upscale service" "listening on *" \
    "$build/tools/upscale-server/brisvale-upscale-server"
# The app's web pages over HTTPS on the port of the build's web host (127.0.0.1:8766).
start_service "local web host" "listening on *" "$build/tools/web-host/brisvale-web-host"

# The document database and the identity provider of sign-in, where the build points at this
# machine; a build configured for real ones talks to those. The database keeps its documents in
# memory, for this run only; pouchdb-server writes its settings and log into its working folder.
peers="$PWD/tools/npm-peers"
database_port=$(loopback_port "$(configured BRISVALE_DOCUMENT_DATABASE)")
if [[ -n "$database_port" ]]; then
    mkdir "$fifo_dir/document-database"
    start_service "local document database" "*pouchdb-server has started on *" \
        env -C "$fifo_dir/document-database" "$peers/node_modules/.bin/pouchdb-server" \
        --in-memory --no-color --host 127.0.0.1 --port "$database_port"
fi
provider_port=$(loopback_port "$(configured BRISVALE_IDENTITY_PROVIDER)")
if [[ -n "$provider_port" ]]; then
    start_service "local identity provider" "listening on *" \
        node "$peers/identity-provider.mjs" "$provider_port"
fi

# Chromium's sandbox cannot start as root; the web views then run without it. Only here, for a
# run as root, never in the app's code.
if ((EUID == 0)); then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi

"$build/app/brisvale" "$@"
