#!/usr/bin/env bash
# Configures and builds the game. Usage: tools/build.sh [--sanitize] [cmake targets...]
# PARKING_WERROR=ON in the environment turns warnings into errors (CI does).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

build_dir="$root/build"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARKING_WERROR="${PARKING_WERROR:-OFF}")
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build_dir="$root/build-sanitize"
  flags+=(-DPARKING_SANITIZE=ON -DPARKING_BENCH=OFF)
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$build_dir" "${flags[@]}" >/dev/null
if (($# > 0)); then
  cmake --build "$build_dir" --parallel "$jobs" --target "$@"
else
  cmake --build "$build_dir" --parallel "$jobs"
fi
