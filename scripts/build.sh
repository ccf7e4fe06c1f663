#!/usr/bin/env bash
# Configures and builds into build/ (RelWithDebInfo), build-sanitize/ with
# --sanitize (Debug, ASan and UBSan), build-release/ with --release, or
# build-tsan/ with --tsan (under ThreadSanitizer);
# with --app only what the application needs (pelvar and the drawing and
# services libraries it loads), not the tests and benchmarks. The build's
# progress goes to standard error, the build folder's name to standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELVAR_WERROR=ON)
targets=()
what="the application, its tests and benchmarks"
for option in "$@"; do
  case "$option" in
    --sanitize)
      dir=build-sanitize
      flags=(-DCMAKE_BUILD_TYPE=Debug -DPELVAR_WERROR=ON -DPELVAR_SANITIZE=ON)
      ;;
    --release)
      dir=build-release
      flags=(-DCMAKE_BUILD_TYPE=Release -DPELVAR_WERROR=ON)
      ;;
    --tsan)
      dir=build-tsan
      flags=(-DCMAKE_BUILD_TYPE=Release -DPELVAR_WERROR=ON -DPELVAR_TSAN=ON)
      ;;
    --app)
      targets=(--target pelvar)
      what="the application"
      ;;
    *)
      echo "build: unknown option $option (it takes --sanitize, --release, --tsan and --app)" >&2
      exit 2
      ;;
  esac
done

# A compiler cache that cannot be written fails every compile: build without it.
cache=on
if command -v ccache >/dev/null; then
  cache_dir=$(ccache --get-config cache_dir 2>/dev/null || true)
  if [[ -n "$cache_dir" ]] && ! { mkdir -p "$cache_dir" && probe=$(mktemp -p "$cache_dir" .writable.XXXXXX) &&
    rm -f "$probe"; } 2>/dev/null; then
    echo "build: the compiler cache $cache_dir cannot be written; building without it" >&2
    cache=off
  fi
fi
flags+=("-DPELVAR_COMPILER_CACHE=$cache")

echo "build: configuring $dir/" >&2
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
echo "build: compiling $what into $dir/" >&2
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}" >&2
echo "$dir"
