#!/bin/sh
# The window's figures, each beside the floor measured the same way in the same run: a trivial
# SDL window (bench/floor/trivial_window.cpp) under the same X server and GL driver.
#
#   bench/window_figures.sh [BUILD_DIR]     (default: build)
#
# Needs xvfb-run and Mesa (LIBGL_ALWAYS_SOFTWARE=1 selects its software OpenGL). Prints:
#   idle      CPU share of one core of a still main menu from 6 s to 14 s (the intro is over by
#             then), and of the still 21 x 39 board and of its paused screen in a 1080 x 2520
#             window from 10 s to 30 s, each from one run
#   board     the --fps summary of the 21 x 39 board (pack 9 at 1080 x 2520) while its rings turn

#   peak      peak resident memory (MiB) of the window on the main menu, on the board, and of
#             the window taking one screenshot; and of the headless runner with one screenshot
#   start     median seconds from exec to the first frame shown, of 5 runs (twice, in turn)
#
# The X screen is tall enough for a 1080 x 2520 window to be that size. ONLY=board measures the
# turning board alone, ONLY=idle the still screens alone; GAME names another build of the game to measure. PIN,
# when set, goes before the game and the floor (for example PIN="taskset -c 8-11"), so that a
# shared machine's other work disturbs the figures less.
set -eu
PIN=${PIN:-}
BUILD=${1:-build}
GAME=${GAME:-$BUILD/quorila}
FLOOR="$BUILD/trivial_window"
STORE=$(mktemp -d)
trap 'rm -rf "$STORE"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy

inside() {
  # One X server for the whole run, so both programs meet the same one.
  xvfb-run -a -s "-screen 0 1400x2800x24" sh -c "$1"
}

cpu_of() {  # seconds of user + system CPU of a command that runs for $1 seconds
  t=$1; shift
  /usr/bin/time -f "%U %S" -o "$STORE/time" timeout -s TERM "$t" $PIN "$@" >/dev/null 2>&1 || true
  tail -n 1 "$STORE/time" | awk '{print $1 + $2}'
}

share_of() {  # share_of FROM TO CMD...: % of a core the command used between FROM and TO s
  from=$1 to=$2; shift 2
  $PIN "$@" >/dev/null 2>&1 &
  pid=$!
  # Nanoseconds run by all of its threads, as the scheduler counts them: the CPU times in
  # /proc/PID/stat count whole hundredths of a second, a tenth of a still screen's 8 s share. A
  # thread that ends between the readings is left out; the game's threads last.
  runtime() { cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
  sleep "$from"; a=$(runtime); sleep $((to - from)); b=$(runtime)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  echo "$a $b $((to - from))" | awk '{printf "%.2f", ($2 - $1) / 1e9 / $3 * 100}'
}

peak_of() {  # peak resident MiB of a command
  /usr/bin/time -f "%M" -o "$STORE/time" $PIN "$@" >/dev/null 2>"$STORE/err" || true
  tail -n 1 "$STORE/time" | awk '{printf "%.1f", $1 / 1024}'
}

first_frame_of() {  # median seconds from exec to the first frame shown, of 5 runs
  for i in 1 2 3 4 5; do
    start=$(date +%s.%N)
    $PIN "$@" 2>&1 >/dev/null | sed -n 's/.*first frame shown at //p' | awk -v s="$start" '{printf "%.3f\n", $1 - s}'
  done | sort -n | sed -n 3p
}

if [ "${INSIDE_X:-}" != 1 ]; then
  INSIDE_X=1 GAME="$GAME" inside "INSIDE_X=1 '$0' '$BUILD'"
  exit
fi

game() { "$GAME" --store "$STORE/progress.db" "$@"; }

if [ "${ONLY:-}" != board ]; then
# Each from one run, between two readings of its CPU time: the floor and the main menu from 6 s
# (the intro is over) to 14 s, the board from 10 s (it is up some 8 s after the start) to 30 s;
# the paused screen is the back key pressed at 9 s.
echo "idle  floor: $(share_of 6 14 "$FLOOR") % of a core"
echo "idle  game main menu: $(share_of 6 14 "$GAME" --store "$STORE/progress.db") % of a core"
board="exec '$GAME' --store '$STORE/progress.db' --screen 1080x2520 --level 9 8 1"
echo "idle  game board 21x39 at 1080x2520: $(share_of 10 30 sh -c "$board") % of a core"
pause="(sleep 9; for w in \$(xdotool search --name '^Quorila\$'); do xdotool key --window \$w Escape; done) >/dev/null 2>&1 &"
echo "idle  game paused board 21x39 at 1080x2520: $(share_of 10 30 sh -c "$pause $board") % of a core"
[ "${ONLY:-}" = idle ] && exit 0
fi

# The board while its cells turn: once it is up (the intro takes some 7 s), a cell is picked
# (Return) and its ring turned by keys (Q, E) every quarter second, moving on (arrows) now and
# then, until the run ends; the --fps summary then covers mostly turning frames. Keys go to the window by its id, which needs
# no window manager (Xvfb has none, so clicks by screen position and the active window are out).
$PIN timeout -s TERM 18 "$GAME" --store "$STORE/progress.db" --screen 1080x2520 --level 9 8 1 --fps \
  2>"$STORE/board.err" >/dev/null &
board=$!
# The window may be made again when the GL renderer starts, and a key sent to the old one is an
# X error: it is looked for once the board is up, and again whenever a key does not land.
find_window() {
  window=
  for w in $(xdotool search --name '^Quorila$' 2>/dev/null); do
    xdotool getwindowgeometry "$w" >/dev/null 2>&1 && window=$w
  done
}
press() {
  xdotool key --window "$window" "$@" 2>/dev/null || { find_window; [ -z "$window" ] || xdotool key --window "$window" "$@" 2>/dev/null || true; }
}
if command -v xdotool >/dev/null; then
  sleep 7  # the intro
  find_window
  if [ -n "$window" ]; then
    xdotool windowfocus "$window" 2>/dev/null || true
    press Return
    for i in $(seq 42); do
      case $((i % 8)) in
        3) press Right ;;
        7) press Down ;;
        *) if [ $((i % 2)) = 0 ]; then press q; else press e; fi ;;
      esac
      sleep 0.25
    done
  else
    echo "board: the game's window was not found; measured without turns" >&2
  fi
fi
wait $board || true
grep 'frames on\|frames drawn' "$STORE/board.err" | sed 's/^quorila: /board 21x39 at 1080x2520: /' || true
[ "${ONLY:-}" = board ] && exit 0

echo "peak  floor: $(peak_of timeout -s TERM 8 "$FLOOR") MiB"
echo "peak  game main menu: $(peak_of timeout -s TERM 8 "$GAME" --store "$STORE/progress.db") MiB"
echo "peak  game board 21x39: $(peak_of timeout -s TERM 12 "$GAME" --store "$STORE/progress.db" --screen 1080x2520 --level 9 8 1) MiB"
echo "peak  game main menu + screenshot: $(peak_of "$GAME" --store "$STORE/progress.db" --screenshot "$STORE/shot.png") MiB"
printf 'frames 300\nscreenshot %s\n' "$STORE/h.png" >"$STORE/script"
echo "peak  headless + screenshot: $(peak_of "$GAME" --headless --seed 3 --script "$STORE/script") MiB"
# A level from the main menu to its board, paused and resumed, a screenshot of every screen.
printf 'frames 300\nscreenshot %s/1.png\nlevel 1 3 3\nframes 1\nscreenshot %s/2.png\nclick Menu/mHowTo/Continue\nframes 1\nscreenshot %s/3.png\nclick Menu/mHowTo2/Continue\nframes 60\nscreenshot %s/4.png\nclick State/Pause\nframes 1\nscreenshot %s/5.png\n' \
  "$STORE" "$STORE" "$STORE" "$STORE" "$STORE" >"$STORE/script5"
echo "peak  headless, a level with 5 screenshots: $(peak_of "$GAME" --headless --seed 3 --script "$STORE/script5") MiB"
printf 'frames 300\n' >"$STORE/script0"
echo "peak  headless, no drawing: $(peak_of "$GAME" --headless --seed 3 --script "$STORE/script0") MiB"

for i in 1 2; do
  echo "start floor: $(first_frame_of "$FLOOR" --frames 1) s from exec to the first frame"
  echo "start game: $(first_frame_of "$GAME" --store "$STORE/progress.db" --fps --frames 1) s from exec to the first frame"
done
