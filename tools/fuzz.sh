#!/usr/bin/env bash
# Builds the fuzz targets with clang under ASan and UBSan (build-fuzz/) and runs each one
# for a bounded time on a copy of its seeds. Any finding fails the run; the input that
# found it is kept in build-fuzz/findings/<target>/.
# Usage: tools/fuzz.sh [seconds per target, default 60] [target names...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

seconds=${1:-60}
if (($# > 0)); then shift; fi
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: seconds must be a whole number above 0 (got '$seconds')" >&2
  exit 2
fi
targets=("$@")
if ((${#targets[@]} == 0)); then
  for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

build_dir="$root/build-fuzz"
jobs=$(nproc 2>/dev/null || echo 2)
CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPARKING_FUZZ=ON -DPARKING_TESTS=OFF -DPARKING_BENCH=OFF -DPARKING_WERROR=OFF >/dev/null
# Warnings stay warnings here: -Werror is the gcc build's gate, clang has checks of its own.
if ! cmake --build "$build_dir" --parallel "$jobs" --target "${targets[@]/#/fuzz_}" >"$build_dir/build.log" 2>&1; then
  tail -n 40 "$build_dir/build.log" >&2
  exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for target in "${targets[@]}"; do
  # New inputs go to a scratch corpus: the committed seeds stay small and reviewed.
  work="$build_dir/corpus/$target"
  findings="$build_dir/findings/$target"
  mkdir -p "$work" "$findings"
  echo "fuzz: $target for ${seconds}s"
  if "$build_dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$work" "$root/fuzz/corpus/$target" \
    >"$build_dir/$target.log" 2>&1; then
    grep -E "^stat::number_of_executed_units|^Done" "$build_dir/$target.log" | sed "s/^/fuzz: $target: /" || true
  else
    echo "fuzz: $target FOUND A FAULT; input kept in $findings/" >&2
    tail -n 40 "$build_dir/$target.log" >&2
    failed+=("$target")
  fi
done

if ((${#failed[@]} > 0)); then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each, no findings"
