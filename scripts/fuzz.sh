#!/usr/bin/env bash
# Builds the libFuzzer programs of fuzz/ with Debian's clang (into build-fuzz/)
# and runs each for a while, starting from its corpus in fuzz/corpus/NAME/.
# Not part of the tests: a run takes minutes.
#
#   scripts/fuzz.sh [--seconds N] [NAME...]     (default: every program, 180 s each)
#
# New inputs collect in build-fuzz/corpus/NAME/; a crash leaves its input in
# build-fuzz/crashes/NAME/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=180
names=()
while (($#)); do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done

# clang 16 is the first of Debian's that compiles the project's C++20.
packages=(clang-16 libclang-rt-16-dev)
missing=()
for p in "${packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

if ((${#names[@]} == 0)); then
  for source in fuzz/*.cpp; do names+=("$(basename "$source" .cpp)"); done
fi

CC=clang-16 CXX=clang++-16 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELVAR_FUZZ=ON >/dev/null
ninja -C build-fuzz -j"$(( $(nproc) > 3 ? 3 : $(nproc) ))" "${names[@]/#/fuzz_}"

failed=0
for name in "${names[@]}"; do
  corpus="build-fuzz/corpus/$name"
  crashes="build-fuzz/crashes/$name"
  mkdir -p "$corpus" "$crashes"
  log="build-fuzz/$name.log"
  echo "fuzzing $name for ${seconds}s (log: $log)"
  set +e
  # The archive, property-list and XML fuzzers also build large archives
  # from their input (fuzz/archive_shapes.h): a growth fault shows as a timeout
  # (a stored file of up to 64 MiB is read within a second) or as memory
  # beyond the limit.
  "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "fuzz/corpus/$name" >"$log" 2>&1
  status=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  found=$(find "$crashes" -type f | wc -l)
  echo "  $name: $runs runs, $found crashing inputs, exit status $status"
  if ((status != 0 || found != 0)); then failed=1; fi
done
exit "$failed"
