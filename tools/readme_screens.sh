#!/usr/bin/env bash
# Regenerates the README's pictures with the game's own screenshot command, from the script the
# build takes the same pictures with.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/quorila}")
mkdir -p docs
(cd docs && "$bin" --headless --screen 540x960 --seed 11 --script ../packaging/screenshots.script)
