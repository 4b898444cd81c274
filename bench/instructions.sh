#!/bin/sh
# Instructions per call of the functions behind the game's frame figures, counted by valgrind's
# callgrind: stable where times on a shared machine are not. Each figure runs one benchmark of
# quorila_bench under callgrind and divides the inclusive count of every call to the function
# named by the number of calls.
#
#   bench/instructions.sh [BUILD_DIR] [FILTER]    (default: build; FILTER picks figures by name)
#
# The figures by board size end in the instructions per cell, which stay level where the cost
# grows linearly with the board.
set -eu
BUILD=${1:-build}
ONLY=${2:-}
HERE=$(dirname "$0")
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

figure() {  # figure LABEL BENCHMARK FUNCTION_PATTERN [CELLS]
  case "$1" in *"$ONLY"*) ;; *) return 0 ;; esac
  valgrind --tool=callgrind --callgrind-out-file="$OUT/cg" "$BUILD/quorila_bench" \
    --benchmark_filter="^$2\$" --benchmark_repetitions=1 --benchmark_min_time=${MIN_TIME:-0.3} \
    >/dev/null 2>&1
  printf '%-30s %s\n' "$1" "$("$HERE/callgrind_calls.py" "$OUT/cg" "$3" |
    awk -v cells="${4:-0}" '{printf "%10d instructions a call (%d calls)", $1, $2
      if (cells > 0) printf ", %.0f a cell", $1 / cells}')"
}

by_size() {  # by_size LABEL BENCHMARK FUNCTION_PATTERN
  for size in 21x39 29x55 39x73 49x93 59x111; do
    w=${size%x*} h=${size#*x}
    figure "$1_$size" "$2/w:$w/h:$h" "$3" $((w * h))
  done
}

figure still_frame_21x39 BM_StillFrameLargestBoard '::StillWindowFrame\('
figure still_frame_paused BM_StillFramePaused '::StillWindowFrame\('
figure still_frame_main_menu BM_StillFrameMainMenuWindow '::StillWindowFrame\('
figure floor_read_every_cell BM_ReadEveryCell '::ReadEveryCell\('
figure worst_turn_21x39 'BM_WorstTurnChainToTheLastColour/repeats:9' '^quorila::Game::CellsColors\('
figure level_start_pack9_8c_l4 'BM_GameInit/colors:8/level:4/repeats:5' '^quorila::Game::GameInit\(\)'
figure level_start_generator 'BM_GameInit/colors:8/level:4/repeats:5' '^quorila::Game::CreateColors\('
figure level_start_cells 'BM_GameInit/colors:8/level:4/repeats:5' '^quorila::Cell::ActionColor\('
figure overdraw_21x39 BM_OverdrawLargestBoard 'engine::PlanFrame'
figure start_to_first_frame BM_StartAndTheFirstTwoFrames '::StartToFirstFrame\('
figure start_second_frame BM_StartAndTheFirstTwoFrames '::SecondFrame\('
by_size worst_turn 'BM_WorstTurnBySize' '^quorila::Game::CellsColors\('
by_size level_start 'BM_GameInitBySize' '^quorila::Game::GameInit\(\)'
