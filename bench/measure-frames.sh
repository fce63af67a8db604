#!/usr/bin/env bash
# Frame figures of the game beside the plain GL program, in one run, at 1280x720 off screen
# (Mesa's software rasteriser unless a GPU-backed display is there):
#   1. the play scene at the start of Level 26, uncapped, then render_baseline replaying the
#      frame the game drew there (dumped with --dump-frame: the same meshes, cameras, draws
#      and UI, drawn with the game's shaders and nothing of the engine);
#   2. the same level in reverse with the rear view on (bench/rear-view.jsonl), uncapped,
#      then render_baseline replaying its frame;
#   3. all of them again capped at 60 frames per second, with the share of one core the
#      whole process used (user + system time over wall time);
#   4. the game's frame rate as a share of its baseline's, for 1 and 2;
#   5. the frame-smoothness run (parking --stress-run: bump a barrier, reverse into the bay,
#      win, replay from the win panel, over and over) capped at 60 as the game ships, with its
#      slowest frames after the first (frame:ms, the wall time of each frame's work).
# Usage: bench/measure-frames.sh [build folder, default build] [frames, default 2000]
#                                [frames of the smoothness run, default 3000]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
frames="${2:-2000}"
stress_frames="${3:-3000}"
capped_frames=$((frames < 600 ? frames : 600))
game="$build/app/parking"
baseline="$build/bench/render_baseline"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

last_output=""
# Prints the fps line of a run, then the share of a core it used; keeps the run's output.
measure() {
  local label="$1"; shift
  local times line wall user sys cpu
  times="$work/times"
  TIMEFORMAT='%R %U %S'
  { time "$@" >"$work/out" 2>/dev/null; } 2>"$times"
  last_output=$(cat "$work/out")
  line=$(grep '^fps=' <<<"$last_output" | tail -1)
  read -r wall user sys <"$times"
  cpu=$(awk -v u="$user" -v s="$sys" -v w="$wall" 'BEGIN { printf "%.0f", (w > 0 ? 100 * (u + s) / w : 0) }')
  printf '%-38s %s core=%s%%\n' "$label" "$line" "$cpu"
}

fps_of() { sed -n 's/^fps=\([0-9.]*\).*/\1/p' <<<"$1" | tail -1; }

# The frames the baselines replay: the last frame of each probe run.
"$game" --level 25 --frames 60 --fps-report --fps-cap 0 --dump-frame "$work/start.frame" >/dev/null 2>&1
"$game" --replay "$here/bench/rear-view.jsonl" --frames 300 --fps-report --fps-cap 0 \
  --dump-frame "$work/rear.frame" >/dev/null 2>&1

measure "level start" "$game" --level 25 --frames "$frames" --fps-report --fps-cap 0
start_fps=$(fps_of "$last_output")
measure "baseline --frame level start" "$baseline" --frame "$work/start.frame" --frames "$frames"
start_base_fps=$(fps_of "$last_output")
measure "rear view on" "$game" --replay "$here/bench/rear-view.jsonl" --frames "$frames" --fps-report --fps-cap 0
rear_fps=$(fps_of "$last_output")
measure "baseline --frame rear view" "$baseline" --frame "$work/rear.frame" --frames "$frames"
rear_base_fps=$(fps_of "$last_output")
measure "level start, capped at 60" "$game" --level 25 --frames "$capped_frames" --fps-report --fps-cap 60
measure "rear view on, capped at 60" "$game" --replay "$here/bench/rear-view.jsonl" --frames "$capped_frames" \
  --fps-report --fps-cap 60
measure "baseline level start, capped at 60" "$baseline" --frame "$work/start.frame" --frames "$capped_frames" \
  --fps-cap 60

ratio() { awk -v g="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", g / b; else printf "n/a" }'; }
printf '%-38s ratio=%s\n' "level start / its baseline" "$(ratio "$start_fps" "$start_base_fps")"
printf '%-38s ratio=%s\n' "rear view on / its baseline" "$(ratio "$rear_fps" "$rear_base_fps")"

measure "stress run, capped at 60" "$game" --stress-run --frames "$stress_frames" --fps-report --fps-cap 60
printf '%-38s %s\n' "stress run, slowest frames" "$(grep '^slowest_frames_ms=' <<<"$last_output" | tail -1)"
