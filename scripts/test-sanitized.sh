#!/usr/bin/env bash
# The whole test suite once more, built for debugging under AddressSanitizer
# and UndefinedBehaviorSanitizer: any memory fault, leak or undefined
# behaviour ends the test program that met it, so the run fails. Its own build
# folder; run by scripts/test.sh after the ordinary suite (needs what
# scripts/setup.sh installs).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${HELIVANE_SANITIZE_BUILD_DIR:-build-sanitize}"
SANITIZERS="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
# -O1 as the sanitizers' own guides advise: unoptimised, the deep windings'
# numerical checks take many minutes; assertions stay on (a Debug build).
OPTIMISE="-O1"
# This build also holds a release key, so the suite runs both ways in one CI
# run: the ordinary build has none. It is the tests' own key; the build is for
# the suite only and is never shipped.
TEST_RELEASE_KEY="g8e+nWyTTmZYVX+6ta1p89D9QG9dn8jbR0kMLZSWnlY="

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHELIVANE_WERROR=ON \
  -DHELIVANE_BUILD_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=$SANITIZERS $OPTIMISE -fno-omit-frame-pointer" \
  "-DCMAKE_EXE_LINKER_FLAGS=$SANITIZERS" \
  "-DCMAKE_SHARED_LINKER_FLAGS=$SANITIZERS" \
  "-DHELIVANE_RELEASE_PUBLIC_KEYS=$TEST_RELEASE_KEY"
cmake --build "$BUILD_DIR" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
