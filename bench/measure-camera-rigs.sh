#!/usr/bin/env bash
# Frame figures with each camera rig on screen, uncapped, off screen at 1280x720: the
# autopilot driving the first part of Level 26, the same frames for every rig. The rigs are
# measured in turn, round after round, so a machine that is busy with something else slows
# them all alike; each rig's line gives the median of its rounds and its least-disturbed
# (lowest) CPU time per frame, and the draw calls per frame. The share against the chase rig
# compares the lowest CPU times.
# Usage: bench/measure-camera-rigs.sh [build folder, default build] [frames, default 1200] [rounds, default 5]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
frames="${2:-1200}"
rounds="${3:-5}"
game="$build/app/parking"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
names=(chase orbit high car-system ring-orbit)

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((round = 0; round < rounds; round++)); do
  for rig in 0 1 2 3 4; do
    line=$("$game" --level 25 --autopilot --frames "$frames" --fps-report --fps-cap 0 --camera "$rig" 2>/dev/null |
      grep '^fps=')
    fps=$(sed -n 's/^fps=\([0-9.]*\).*/\1/p' <<<"$line")
    cpu=$(sed -n 's/.*cpu_ms=\([0-9.]*\).*/\1/p' <<<"$line")
    drawn=$(sed -n 's/.*draw_calls=\([0-9]*\).*/\1/p' <<<"$line")
    echo "$rig $fps $cpu $drawn" >>"$results"
  done
done

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }
lowest() { sort -n | head -1; }
chase_cpu=$(awk '$1 == 0 { print $3 }' "$results" | lowest)
for rig in 0 1 2 3 4; do
  fps=$(awk -v r="$rig" '$1 == r { print $2 }' "$results" | median)
  cpu=$(awk -v r="$rig" '$1 == r { print $3 }' "$results" | median)
  least=$(awk -v r="$rig" '$1 == r { print $3 }' "$results" | lowest)
  drawn=$(awk -v r="$rig" '$1 == r { print $4 }' "$results" | median)
  share=$(awk -v c="$least" -v b="$chase_cpu" 'BEGIN { printf "%+.1f", (b > 0 ? 100 * (c - b) / b : 0) }')
  printf '%d %-11s median fps=%s cpu_ms=%s, lowest cpu_ms=%s (%s%% against the chase rig), draw_calls=%s\n' \
    "$rig" "${names[$rig]}" "$fps" "$cpu" "$least" "$share" "$drawn"
done
