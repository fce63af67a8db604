#!/usr/bin/env bash
# Sets up, builds and runs every test. Usage: tools/test.sh [--sanitize]
#   --sanitize  build with AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/setup.sh"

build_dir="$root/build"
if [ "${1:-}" = "--sanitize" ]; then
  build_dir="$root/build-sanitize"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  "$root/tools/build.sh" --sanitize
else
  "$root/tools/build.sh"
fi

jobs=$(nproc 2>/dev/null || echo 2)
if [ "${1:-}" = "--sanitize" ]; then
  # Mesa's software GL driver keeps allocations it never frees and unloads itself at exit,
  # so its leaks cannot be told apart from ours: the drawing tests run without the leak
  # check (every other check stays on), everything else with it.
  drawing='^Gl[A-Z]|GlUiFill|GuiGl|[Ss]creenshot'
  ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" -E "$drawing"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" -R "$drawing"
else
  ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs"
fi
