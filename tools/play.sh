#!/usr/bin/env bash
# Sets up, builds and starts the game. With no display it runs the headless demo.
# Extra arguments go to the game (see: tools/play.sh --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/setup.sh"
"$root/tools/build.sh" parking

args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != "offscreen" ]; then
  args=(--headless "${args[@]}")
fi
exec "$root/build/app/parking" "${args[@]}"
