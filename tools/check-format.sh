#!/usr/bin/env bash
# Checks that every tracked C++ file is in the house format (.clang-format, clang-format 14)
# and names the ones that are not. Fix them with: clang-format -i <file>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Other versions format some lines differently.
if ! clang-format --version | grep -q 'version 14\.'; then
  echo "format: needs clang-format 14, found: $(clang-format --version 2>&1 | head -1)" >&2
  exit 1
fi

jobs=$(nproc 2>/dev/null || echo 2)
unformatted=$(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.inl' |
  xargs -0 -r -n 16 -P "$jobs" sh -c 'for file; do clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || echo "$file"; done' sh |
  sort)
if [ -n "$unformatted" ]; then
  echo "format: not in the house format (clang-format -i <file> fixes it):" >&2
  echo "$unformatted" | sed 's/^/  /' >&2
  exit 1
fi
echo "format: $(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.inl' | wc -l) files in the house format"
