#!/usr/bin/env bash
# Installs what is missing, builds Morvick and its tests with AddressSanitizer
# and UndefinedBehaviorSanitizer, runs every test, then fuzzes the decoders of
# stored state for a bounded time (scripts/fuzz.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build/test"
jobs="$(nproc)"
# Unity batches make a clean build far faster, and their batch files read the
# same in every clone, so the compiler cache still serves a fresh clone.
# MORVICK_UNITY=OFF builds one source a unit, as a quick edit loop wants.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVICK_SANITIZE=ON \
  -DMORVICK_TESTS=ON -DMORVICK_BENCH=ON -DMORVICK_UNITY="${MORVICK_UNITY:-ON}" \
  -DMORVICK_LINE_TABLES_ONLY=ON -DMORVICK_SHARED_LIBRARIES=ON >/dev/null
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 300)
# Every decoder of stored state, fuzzed for a bounded time (needs clang).
"$root/scripts/fuzz.sh"
