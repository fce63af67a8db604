#!/usr/bin/env bash
# Rewrites the expected outcome of every golden recording in tests/golden/ (level recordings
# and sessions from the boot scene alike) from a replay with the game as it is built now. Run it when a change to the driving feel (or to what a session
# saves) is meant, look at the diff, and commit the renewed files with that change.
# Usage: tools/renew-golden.sh [--rerecord-wins]
#   --rerecord-wins  first record the win sessions (win-levelN.jsonl) again from the autopilot,
#                    for when the old inputs no longer win level N
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" >/dev/null
parking="$root/build/app/parking"
check="$root/build/tests/golden/golden_check"
golden="$root/tests/golden"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for recording in "$golden"/*.jsonl; do
  name=$(basename "$recording" .jsonl)
  if [ "${1:-}" = "--rerecord-wins" ] && [[ "$name" =~ ^win-level([0-9]+)$ ]]; then
    level=$((BASH_REMATCH[1] - 1))
    "$parking" --headless --autopilot --level "$level" --record "$recording" >/dev/null 2>&1
  fi
  "$parking" --headless --replay "$recording" --dump-store >"$work/first.out" 2>/dev/null
  "$parking" --headless --replay "$recording" --dump-store >"$work/second.out" 2>/dev/null
  if ! cmp -s "$work/first.out" "$work/second.out"; then
    echo "renew-golden: two replays of $name differ; the game is not deterministic, nothing renewed" >&2
    diff "$work/first.out" "$work/second.out" >&2 || true
    exit 1
  fi
  "$check" renew "$golden/$name.expected.json" "$work/first.out"
  # The result line: a level's comes after its pose, a session's is first.
  echo "renewed $name: $(grep -m1 -E '^\{"(level|session)"' "$work/first.out")"
done
