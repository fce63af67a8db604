#!/usr/bin/env bash
# Sets up, builds and starts the game. With no display the game runs its headless demo:
# the autopilot plays the first levels off screen and leaves a picture of each here.
# Extra arguments go to the game (see: tools/play.sh --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/setup.sh"
"$root/tools/build.sh" parking
exec "$root/build/app/parking" "$@"
