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

for switch in --smoke-test --preview; do
  echo "== $switch"
  hyperfine -N --warmup 5 --runs "$RUNS" --style basic \
    -n "bare QMainWindow $switch" "$BARE $switch" \
    -n "helivane $switch" "$APP $switch"
done
