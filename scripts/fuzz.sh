#!/usr/bin/env bash
# Builds the fuzz targets of the stored-state decoders with clang's libFuzzer
# and runs each for a bounded time from the seed corpus in tests/fuzz/corpus.
# A crash, a sanitizer report, a hang or a broken promise fails the run.
#
#     scripts/fuzz.sh [seconds per target]      (default 60)
#
# Without clang (and its libFuzzer runtime) it says so and does nothing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
compiler="$(command -v clang++ || true)"
if [ -z "$compiler" ]; then
  echo "fuzz: clang++ not found; the fuzz targets are skipped"
  exit 0
fi
build="$root/build/fuzz"
cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build "$build" -j "$(nproc)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

# Runs one target on a copy of its seeds (found inputs never land in the
# repository); a failing input is kept in build/fuzz/failures/<target>/.
run() {
  local name="$1"
  local corpus="$work/$name"
  local failures="$build/failures/$name"
  mkdir -p "$corpus" "$failures"
  cp "$root/tests/fuzz/corpus/$name/"* "$corpus/"
  if "$build/fuzz_$name" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -artifact_prefix="$failures/" -print_final_stats=0 >"$work/$name.log" 2>&1; then
    echo "fuzz: $name passed ($(grep -o "Done [0-9]* runs" "$work/$name.log" || echo "no summary"))"
  else
    echo "fuzz: $name FAILED; the input is in $failures" >&2
    tail -n 60 "$work/$name.log" >&2
    return 1
  fi
}

# Two at a time: the targets are independent and CI has two cores.
# One target for each seed corpus.
targets=()
for corpus in "$root"/tests/fuzz/corpus/*/; do
  targets+=("$(basename "$corpus")")
done
status=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  pids=()
  for name in "${targets[@]:i:2}"; do
    run "$name" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || status=1
  done
done
exit $status
