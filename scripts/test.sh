#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize, under ASan and UBSan;
# with --release, built as released; with --tsan, under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=$(scripts/build.sh "$@")
# The leak check's own record of threads' dynamic TLS is left off: the
# sanitizer runtime of this compiler guesses a block's size from a header
# that today's glibc no longer writes, and where the block glibc allocates
# happens to start 16 bytes past a page (one time in 256, e.g. libgnutls's,
# which libcurl brings in when first loaded) it scans a garbage range and its
# leak check crashes at exit. Such blocks are still heap blocks that glibc's
# own table points to, so the check still reaches what they hold.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt"
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan-suppressions.txt:halt_on_error=1:second_deadlock_stack=1"
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
