#!/usr/bin/env bash
# Fails when the program linked from the engine, game and scene libraries alone needs SDL at run
# time: the core must link on a machine with no SDL (the web build's).
#   tools/check_core_links.sh [BINARY]   (default build/quorila_core_smoke)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/quorila_core_smoke}
[ -x "$bin" ] || { echo "check_core_links: no program at $bin (build quorila_core_smoke)" >&2; exit 2; }
libs=$(ldd "$bin")
if grep -i 'libSDL' <<<"$libs" >&2; then
  echo "check_core_links: $bin, linked from the engine, game and scene alone, needs SDL" >&2
  exit 1
fi
echo "check_core_links: $bin needs no SDL"
