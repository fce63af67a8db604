#!/usr/bin/env bash
# Draws the README's pictures again into docs/, off screen, on the simulated clock, so the
# same build gives the same pictures on any machine.
# Usage: tools/docs-pictures.sh [build folder, default build]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$here/build}/app/parking"
export SDL_VIDEODRIVER=offscreen
shot() {
  local file="$1"; shift
  "$game" "$@" --screenshot "$here/docs/$file" >/dev/null 2>&1
  echo "docs/$file"
}
shot level-start.png --level 25 --frames 60
shot reversing.png --level 25 --autopilot --frames 500
shot level-complete.png --level 25 --autopilot --frames 1900  # after the interstitial has been closed
# Driven hard into the cones of Level 1 twice, then the revive offer declined.
shot level-failed.png --replay "$here/docs/level-failed.jsonl"
# The same crash, the revive video asked for: a second and a half into the video.
shot rewarded-video.png --replay "$here/docs/level-revived.jsonl" --frames 700
# From the boot scene: the consent form over the menu, before the simulated viewer answers.
shot consent-form.png --scene 0 --frames 90
