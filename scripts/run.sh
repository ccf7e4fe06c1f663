#!/usr/bin/env bash
# Sets up, builds the application (not its tests: scripts/test.sh builds and
# runs those) and starts it against the local stand-in services. With --help
# (or -h) it only prints what it takes: nothing is installed or built.
set -euo pipefail
cd "$(dirname "$0")/.."
for option in "$@"; do
  if [[ "$option" == "--help" || "$option" == "-h" ]]; then
    echo "usage: scripts/run.sh [OPTION...]"
    echo "Installs what is missing, builds the application and starts build/pelvar with the options."
    if [[ -x build/pelvar ]]; then
      echo "The options, as the last build of pelvar lists them:"
      exec build/pelvar --help
    fi
    echo "The options are those of pelvar: build/pelvar --help lists them once the application is built."
    exit 0
  fi
done
scripts/setup.sh >&2
scripts/build.sh --app >/dev/null
exec build/pelvar "$@"
