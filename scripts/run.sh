#!/usr/bin/env bash
# Sets everything up (packages, build) and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec "${HELIVANE_BUILD_DIR:-build}/src/app/helivane" "$@"
