#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize, under ASan and UBSan;
# with --release, built as released.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=$(scripts/build.sh "$@")
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt"
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
