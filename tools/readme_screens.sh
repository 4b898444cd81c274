#!/usr/bin/env bash
# Regenerates the README's pictures with the game's own screenshot command.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/quorila}
mkdir -p docs
"$bin" --headless --screen 540x960 --seed 11 <<'SCRIPT'
frames 300
screenshot docs/main-menu.png
level 4 5 1
frames 1
click Menu/mHowTo/Continue
frames 1
click Menu/mHowTo2/Continue
frames 60
screenshot docs/board.png
SCRIPT
