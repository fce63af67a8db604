#!/usr/bin/env bash
# Peak memory and first-frame figures of the game, as the process really has them:
#   1. the play scene at the start of Level 26 (60 frames), warm (Mesa's shader cache
#      filled by a run before) and cold (the cache off: every shader compiled);
#   2. a long run: the autopilot driving, parking and reloading Level 26 for 3000 frames;
#   3. the menu for 300 frames;
#   4. the windowed game's path in a real X window (Xvfb), when xvfb-run is there;
#   5. render_baseline for the floor of what SDL and Mesa cost.
# Then where the memory of the level-start run goes at its highest point: the process's
# mappings (/proc/PID/smaps) sampled while it runs, in groups.
# peak_rss_mb is the process's peak resident set (getrusage), nothing taken out.
# Usage: bench/measure-memory.sh [build folder, default build]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
game="$build/app/parking"
baseline="$build/bench/render_baseline"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"

figures() { grep '^fps=' | tail -1 | sed 's/.*draw_calls=\([0-9]*\) first_frame_ms=\([0-9]*\) peak_rss_mb=\([0-9.]*\).*/draw_calls=\1 first_frame_ms=\2 peak_rss_mb=\3/'; }
line() { printf '%-34s %s\n' "$1" "$2"; }

"$game" --level 25 --frames 60 --fps-report >/dev/null 2>&1 || true  # fills the shader cache
line "level start, warm" "$("$game" --level 25 --frames 60 --fps-report 2>/dev/null | figures)"
line "level start, no shader cache" "$(MESA_SHADER_CACHE_DISABLE=true "$game" --level 25 --frames 60 --fps-report 2>/dev/null | figures)"
line "long run (autopilot, 3000 frames)" "$("$game" --level 25 --autopilot --frames 3000 --fps-report 2>/dev/null | figures)"
line "menu (300 frames)" "$("$game" --scene 1 --frames 300 --fps-report 2>/dev/null | figures)"
if command -v xvfb-run >/dev/null; then
  line "windowed (Xvfb), level start" "$(env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x720x24' "$game" --level 25 --frames 300 --fps-report 2>/dev/null | figures)"
fi
if [ -x "$baseline" ]; then
  line "render_baseline (60 frames)" "$("$baseline" --frames 60 2>/dev/null | figures)"
fi

# The split: the mappings at the run's highest resident set, in groups.
snapshot=$(mktemp)
highest=0
"$game" --level 25 --frames 300 --fps-report >/dev/null 2>&1 &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
  if [ "${rss:-0}" -gt "$highest" ] && cp "/proc/$pid/smaps" "$snapshot.new" 2>/dev/null; then
    highest=$rss
    mv "$snapshot.new" "$snapshot"
  fi
  sleep 0.05
done
wait "$pid" || true
echo "where the memory goes at the level-start run's highest sample ($((highest / 1024)) MB):"
awk '
  /^[0-9a-f]+-[0-9a-f]+ / { name = $6; split($1, range, "-") }
  /^Rss:/ {
    if (name == "[heap]") group = "heap (the game and the drivers)";
    else if (name ~ /libLLVM/) group = "libLLVM (shader compiler code)";
    else if (name ~ /_dri\.so/) group = "Mesa driver code";
    else if (name ~ /\.so/) group = "other libraries";
    else if (name ~ /parking/) group = "the game program";
    else if (name == "") group = ($2 >= 4096 ? "large anonymous blocks (surfaces, big buffers)" : "small anonymous blocks (thread stacks, arenas)");
    else group = "other (" name ")";
    kb[group] += $2
  }
  END { for (g in kb) if (kb[g] >= 100) printf "  %7.1f MB  %s\n", kb[g] / 1024, g }
' "$snapshot" | sort -rn
rm -f "$snapshot"
