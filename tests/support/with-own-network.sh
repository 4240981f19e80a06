#!/usr/bin/env bash
# Runs a test in a network namespace of its own: loopback up and a default route through it, so
# the desktop's network monitor reports a network (the app shows its offline alert otherwise) and
# the test's fixed loopback ports are its own. Where no namespace can be made (not root), the
# test runs as it is and skips what needs a network.
set -euo pipefail
if unshare -n true 2>/dev/null; then
    exec unshare -n sh -c 'ip link set lo up && ip route add default dev lo && exec "$@"' sh "$@"
fi
exec "$@"
