#!/usr/bin/env bash
# Start-up time of the program as a whole process: from the start of the process to its
# first visible main window on an Xvfb display, side by side with the smallest Qt
# widgets program (minimal_qt_window) in the same run. Run by hand from the worktree
# root after a build:  bench/app/startup_time.sh [runs]
# Needs xvfb-run and xdotool. Prints each run and the median of both programs in ms.
set -euo pipefail
runs=${1:-7}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
morvane=$root/build/src/app/morvane
minimal=$root/build/bench/minimal_qt_window
for program in "$morvane" "$minimal"; do
  [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
done

if [ -z "${STARTUP_TIME_ON_DISPLAY:-}" ]; then
  STARTUP_TIME_ON_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$runs"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/runtime
export XDG_DATA_DIRS=$home/share QT_QPA_PLATFORM=xcb

now_ns() { date +%s%N; }

# Milliseconds from the start of the program to its first visible window of that name.
time_to_window() {
  local title=$1; shift
  local start end pid
  start=$(now_ns)
  "$@" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "$title ended before showing a window" >&2; exit 1; }
    sleep 0.005
  done
  end=$(now_ns)
  kill -TERM "$pid"
  wait "$pid" || true
  echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# One start each beforehand: the first run of the program copies its data folder and
# writes its settings, and both warm the file cache.
time_to_window Morvane "$morvane" >/dev/null
time_to_window MinimalQtWindow "$minimal" >/dev/null

morvane_times=() minimal_times=()
for ((i = 1; i <= runs; i++)); do
  m=$(time_to_window Morvane "$morvane")
  q=$(time_to_window MinimalQtWindow "$minimal")
  morvane_times+=("$m") minimal_times+=("$q")
  echo "run $i: morvane ${m} ms, minimal Qt window ${q} ms"
done
echo "median: morvane $(printf '%s\n' "${morvane_times[@]}" | median) ms," \
  "minimal Qt window $(printf '%s\n' "${minimal_times[@]}" | median) ms"
