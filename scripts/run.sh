#!/usr/bin/env bash
# Sets up, builds the application (not its tests: scripts/test.sh builds and
# runs those) and starts it against the local stand-in services.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2
scripts/build.sh --app >/dev/null
exec build/pelvar "$@"
