#!/usr/bin/env bash
# Start-up time and peak memory of the game against the floors it cannot go
# below, measured side by side in one run and reported as ratios:
#   headless: `inkdojo --headless --frames 1` against floor_headless (SDL's
#             video on the dummy driver plus a SQLite store opened);
#   window:   `inkdojo --frames 1` against floor_window (a bare SDL window
#             and renderer presenting one frame), on the same display;
#   libraries: floor_libraries, the headless floor linked to every shared
#             library the game links: how much of the game's figures the
#             library set costs before the game does anything;
#   drawn:    floor_window_drawn, the bare window uploading and drawing the
#             pictures of the game's first frame: the display driver's share
#             of the game's window figures;
#   memory:   peak RSS (/usr/bin/time -v) of each, and of a headless run in
#             a fight: PLAY tapped, one stroke drawn over the open panel
#             (Bench/fight-stroke.txt), the turn that follows, 15 s in all.
# Runs of the game and of its floor alternate, so a change in the machine's
# load hits both alike. Times are wall-clock medians in milliseconds; every
# data folder is warm (the first run, which makes the store, is not timed).
# Every run is made without a network (unshare -rn, where the system allows
# it): the game's analytics posts then fail at once, as they do offline,
# instead of timing a DNS server (whose answers here took from 1 ms to 5 s).
#
#   Bench/startup.sh [BUILD_DIR] [RUNS]     (default build/bench, 21 runs)
#
# BUILD_DIR is a Release build with the benchmarks (tools/bench makes
# build/bench). Without a display the window part runs under xvfb-run, on
# one virtual display for all its runs.
set -euo pipefail
cd "$(dirname "$0")/.."

PART=all
if [ "${1:-}" = "--window-part" ]; then
  PART=window
  shift
fi
BUILD=${1:-build/bench}
RUNS=${2:-21}
GAME=$BUILD/Src/inkdojo
FLOOR_HEADLESS=$BUILD/Bench/floor_headless
FLOOR_WINDOW=$BUILD/Bench/floor_window
FLOOR_LIBRARIES=$BUILD/Bench/floor_libraries
FLOOR_WINDOW_DRAWN=$BUILD/Bench/floor_window_drawn
for f in "$GAME" "$FLOOR_HEADLESS" "$FLOOR_WINDOW" "$FLOOR_LIBRARIES" "$FLOOR_WINDOW_DRAWN"; do
  [ -x "$f" ] || { echo "startup: $f is missing; build with tools/bench first" >&2; exit 1; }
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=dummy

# A network namespace of its own for each run, when unprivileged namespaces work.
NONET=()
if unshare -rn true 2>/dev/null; then NONET=(unshare -rn); fi

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# Microseconds of one run of the command, which must succeed.
time_us() {
  local start end
  start=$(date +%s%N)
  "${NONET[@]}" "$@" >/dev/null 2>&1 || { echo "startup: failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

# Peak resident set of one run, in kilobytes.
peak_kb() { /usr/bin/time -v "${NONET[@]}" "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'; }

# Runs the commands in files $WORK/cmd-a and $WORK/cmd-b (one argument a
# line) alternately, RUNS times each after one untimed run of each; prints
# both medians in milliseconds.
side_by_side() {
  local -a a b
  mapfile -t a <"$WORK/cmd-a"
  mapfile -t b <"$WORK/cmd-b"
  time_us "${a[@]}" >/dev/null
  time_us "${b[@]}" >/dev/null
  : >"$WORK/a"
  : >"$WORK/b"
  for ((r = 0; r < RUNS; r++)); do
    time_us "${a[@]}" >>"$WORK/a"
    time_us "${b[@]}" >>"$WORK/b"
  done
  echo "$(median <"$WORK/a" | awk '{ printf "%.1f", $1 / 1000 }') $(median <"$WORK/b" | awk '{ printf "%.1f", $1 / 1000 }')"
}

row() { printf '%-36s %9s %s  floor %9s %s  ratio %s\n' "$1" "$2" "$4" "$3" "$4" "$(ratio "$2" "$3")"; }

headless_part() {
  export SDL_VIDEODRIVER=dummy
  mkdir -p "$WORK/floor" "$WORK/game" "$WORK/play"
  printf '%s\n' "$GAME" --headless --frames 1 --data-dir "$WORK/game" >"$WORK/cmd-a"
  printf '%s\n' "$FLOOR_HEADLESS" "$WORK/floor" >"$WORK/cmd-b"
  local game floor game_kb floor_kb play_kb
  read -r game floor < <(side_by_side)
  game_kb=$(peak_kb "$GAME" --headless --frames 1 --data-dir "$WORK/game")
  floor_kb=$(peak_kb "$FLOOR_HEADLESS" "$WORK/floor")
  play_kb=$(peak_kb "$GAME" --headless --frames 900 --data-dir "$WORK/play" --input Bench/fight-stroke.txt)
  mkdir -p "$WORK/libraries"
  printf '%s\n' "$FLOOR_LIBRARIES" "$WORK/libraries" >"$WORK/cmd-a"
  local libs libs_floor libs_kb
  read -r libs libs_floor < <(side_by_side)
  libs_kb=$(peak_kb "$FLOOR_LIBRARIES" "$WORK/libraries")
  row "headless start-up, 1 frame" "$game" "$floor" ms
  row "  the game's libraries alone" "$libs" "$libs_floor" ms
  row "headless peak RSS, 1 frame" "$game_kb" "$floor_kb" kB
  row "  the game's libraries alone" "$libs_kb" "$floor_kb" kB
  row "headless peak RSS, in a fight" "$play_kb" "$floor_kb" kB
  unset SDL_VIDEODRIVER
}

window_part() {
  mkdir -p "$WORK/window"
  printf '%s\n' "$GAME" --frames 1 --data-dir "$WORK/window" >"$WORK/cmd-a"
  printf '%s\n' "$FLOOR_WINDOW" >"$WORK/cmd-b"
  local game floor game_kb floor_kb
  read -r game floor < <(side_by_side)
  game_kb=$(peak_kb "$GAME" --frames 1 --data-dir "$WORK/window")
  floor_kb=$(peak_kb "$FLOOR_WINDOW")
  # The bare window again, drawing the pictures of the game's first frame
  # (the rasters its one-frame runs above left in the data folder, and its
  # two text pages): what the display driver alone holds and compiles for
  # them, whatever the game does besides.
  printf '%s\n' "$FLOOR_WINDOW_DRAWN" "$WORK/window" 512x512 512x512 >"$WORK/cmd-a"
  local drawn drawn_floor drawn_kb
  read -r drawn drawn_floor < <(side_by_side)
  drawn_kb=$(peak_kb "$FLOOR_WINDOW_DRAWN" "$WORK/window" 512x512 512x512)
  row "window start-up, 1 frame" "$game" "$floor" ms
  row "  a bare window drawing its pictures" "$drawn" "$drawn_floor" ms
  row "window peak RSS, 1 frame" "$game_kb" "$floor_kb" kB
  row "  a bare window drawing its pictures" "$drawn_kb" "$floor_kb" kB
}

if [ "$PART" = window ]; then
  window_part
  exit 0
fi

echo "startup: $RUNS runs each, ${NONET[*]:-with the network}; load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
headless_part
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  window_part
elif command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x2400x24" bash "$0" --window-part "$BUILD" "$RUNS"
else
  echo "startup: no display and no xvfb-run; window figures skipped"
fi
