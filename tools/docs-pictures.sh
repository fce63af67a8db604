#!/usr/bin/env bash
# Draws the README's pictures again into docs/, off screen, on the simulated clock, so the
# same build gives the same pictures on any machine.
# Usage: tools/docs-pictures.sh [build folder, default build]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
game="$build/app/parking"
export SDL_VIDEODRIVER=offscreen
shot() {
  local file="$1"; shift
  "$game" "$@" --screenshot "$here/docs/$file" >/dev/null 2>&1
  echo "docs/$file"
}
shot level-start.png --level 25 --frames 60
shot level-start-portrait.png --level 25 --frames 60 --window 720x1280
shot reversing.png --level 25 --autopilot --frames 500
# Backing up to the spot a little later: the parking sensors' arcs (the band of the nearest
# barrier lit) and the guide lines bending with the steering, in the rear view.
shot reversing-sensors.png --level 25 --autopilot --frames 600
shot reversing-sensors-portrait.png --level 25 --autopilot --frames 600 --window 720x1280
# The win panel over the still of the moment, the won coins flying to the counter (after the
# interstitial has been closed).
shot level-complete.png --level 25 --autopilot --frames 1900
shot level-complete-portrait.png --level 25 --autopilot --frames 1900 --window 720x1280
# Driven hard into the cones of Level 1 twice, then the revive offer declined.
shot level-failed.png --replay "$here/docs/level-failed.jsonl"
# The first of those hits, a quarter of a second on: the edges flash and the heart breaks.
shot hit.png --replay "$here/docs/level-failed.jsonl" --frames 140
shot hit-portrait.png --replay "$here/docs/level-failed.jsonl" --frames 140 --window 720x1280
# The same crash, the revive video asked for: a second and a half into the video.
shot rewarded-video.png --replay "$here/docs/level-revived.jsonl" --frames 700
# The same moment of Level 26 from each camera rig the camera button cycles through.
rig=0
for name in chase orbit high car-system ring-orbit; do
  shot "camera-$name.png" --level 25 --autopilot --frames 250 --camera "$rig"
  rig=$((rig + 1))
done
# The ball scene on its way to the third pickup, and its game-over window.
shot ball-playing.png --scene 3 --autopilot --frames 420
shot ball-game-over.png --scene 3 --autopilot --frames 1200
# The boot screen, and the consent form over it at the first start before the simulated
# viewer answers.
shot consent-form.png --scene 0 --frames 90
shot boot.png --scene 0 --frames 300
shot boot-portrait.png --scene 0 --frames 300 --window 720x1280
# The menu's screens and the play scene's settings panel: their picture tests open each
# screen the way its button does and draw it into a folder of ours; the catalogue's cars
# stand side by side in another.
pictures="$(mktemp -d)"
TMPDIR="$pictures" "$build/tests/parking_tests" \
  --gtest_filter='MenuScreenshot.*:*SettingsScreenshot*:PlayCamerasScreenshot.*:SixCarsScreenshot.*' >/dev/null 2>&1
for screen in main modes settings rating quit grid-first grid-later garage-owned garage-locked; do
  for orientation in landscape portrait; do
    cp "$pictures/parking-menu-$screen-$orientation.png" "$here/docs/menu-$screen-$orientation.png"
    echo "docs/menu-$screen-$orientation.png"
  done
done
cp "$pictures/parking-menu-garage-turntable-landscape.png" "$here/docs/garage-turntable.png"
echo "docs/garage-turntable.png"
cp "$pictures/parking-six-cars.png" "$here/docs/six-cars.png"
echo "docs/six-cars.png"
for orientation in landscape portrait; do
  cp "$pictures/parking-settings-$orientation.png" "$here/docs/play-settings-$orientation.png"
  echo "docs/play-settings-$orientation.png"
done
# The car rig's hood view at the moment above, reached with two presses of its view button.
cp "$pictures/parking-camera-hood.png" "$here/docs/camera-hood.png"
echo "docs/camera-hood.png"
rm -rf "$pictures"
