#!/usr/bin/env bash
# Start-up beside a bare Qt program that only shows a QMainWindow, both
# measured in one run: "--smoke-test" (start, show, quit) and "--preview"
# (start, lay out, paint, save preview.png). hyperfine's summary gives the
# ratio. Usage: scripts/bench-startup.sh [build dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$(cd "${1:-build}" && pwd)"
RUNS="${2:-40}"
APP="$BUILD/src/app/helivane"
BARE="$BUILD/bench/startup/bare_window"
for f in "$APP" "$BARE"; do
  [ -x "$f" ] || { echo "missing $f: build first (bash scripts/setup.sh)" >&2; exit 1; }
done

# A scratch settings store and working folder: the saved language and
# splitter state of a real user must not change what is measured.
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export XDG_CONFIG_HOME="$SCRATCH/config" HOME="$SCRATCH"
cd "$SCRATCH"

# On a busy machine the wall-clock mean swings with the load; the median and
# the processor time (user + system) of each program are steadier, so the
# ratios of those are printed after hyperfine's own summary.
for switch in --smoke-test --preview; do
  echo "== $switch"
  hyperfine -N --warmup 5 --runs "$RUNS" --style basic --export-csv "$SCRATCH/times.csv" \
    -n "bare QMainWindow $switch" "$BARE $switch" \
    -n "helivane $switch" "$APP $switch"
  # Columns: command,mean,stddev,median,user,system,min,max (seconds).
  awk -F, 'NR == 2 { bm = $4; bc = $5 + $6; bmin = $7 }
           NR == 3 { printf "median %.1f ms vs %.1f ms: %.2fx; min %.1f vs %.1f ms: %.2fx; processor %.1f vs %.1f ms: %.2fx\n",
                            $4 * 1000, bm * 1000, $4 / bm, $7 * 1000, bmin * 1000, $7 / bmin,
                            ($5 + $6) * 1000, bc * 1000, ($5 + $6) / bc }' "$SCRATCH/times.csv"
done
