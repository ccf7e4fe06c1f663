#!/usr/bin/env bash
# Sets up, builds and starts the application against the local stand-in services.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2
scripts/build.sh >/dev/null
exec build/pelvar "$@"
