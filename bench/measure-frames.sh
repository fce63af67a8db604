#!/usr/bin/env bash
# Frame figures of the game beside the plain GL program, in one run, at 1280x720 off screen
# (Mesa's software rasteriser unless a GPU-backed display is there):
#   1. the play scene at the start of Level 26, uncapped;
#   2. the same level in reverse with the rear view on (bench/rear-view.jsonl), uncapped;
#   3. render_baseline drawing as many boxes as each of those issues draw calls;
#   4. all of them again capped at 60 frames per second, with the share of one core the
#      whole process used (user + system time over wall time).
# Usage: bench/measure-frames.sh [build folder, default build] [frames, default 2000]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
frames="${2:-2000}"
game="$build/app/parking"
baseline="$build/bench/render_baseline"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"

# Prints the fps line of a run, then the share of a core it used.
measure() {
  local label="$1"; shift
  local out times line wall user sys cpu
  out=$(mktemp)
  times=$(mktemp)
  TIMEFORMAT='%R %U %S'
  { time "$@" >"$out" 2>/dev/null; } 2>"$times"
  line=$(grep '^fps=' "$out" | tail -1)
  read -r wall user sys <"$times"
  rm -f "$out" "$times"
  cpu=$(awk -v u="$user" -v s="$sys" -v w="$wall" 'BEGIN { printf "%.0f", (w > 0 ? 100 * (u + s) / w : 0) }')
  printf '%-38s %s core=%s%%\n' "$label" "$line" "$cpu"
}

draws() { sed -n 's/.*draw_calls=\([0-9]*\).*/\1/p'; }

start_line=$("$game" --level 25 --frames 60 --fps-report --fps-cap 0 2>/dev/null | grep '^fps=')
rear_line=$("$game" --replay "$here/bench/rear-view.jsonl" --frames 300 --fps-report --fps-cap 0 2>/dev/null | grep '^fps=')
start_draws=$(draws <<<"$start_line")
rear_draws=$(draws <<<"$rear_line")

measure "level start" "$game" --level 25 --frames "$frames" --fps-report --fps-cap 0
measure "baseline --boxes $start_draws" "$baseline" --boxes "$start_draws" --frames "$frames"
measure "rear view on" "$game" --replay "$here/bench/rear-view.jsonl" --frames "$frames" --fps-report --fps-cap 0
measure "baseline --boxes $rear_draws" "$baseline" --boxes "$rear_draws" --frames "$frames"
measure "level start, capped at 60" "$game" --level 25 --frames 600 --fps-report --fps-cap 60
measure "rear view on, capped at 60" "$game" --replay "$here/bench/rear-view.jsonl" --frames 600 --fps-report --fps-cap 60
measure "baseline --boxes $start_draws, capped at 60" "$baseline" --boxes "$start_draws" --frames 600 --fps-cap 60
