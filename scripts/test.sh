#!/usr/bin/env bash
# Builds and tests: an optimised Release build, a Debug build under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the threaded code (the
# tangent core, the export dialog and its worker, with what they link) under
# ThreadSanitizer. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
status=0

run() { # name, extra cmake arguments...
  local name=$1
  shift
  local dir="$root/build/$name"
  echo "=== $name build ==="
  cmake -S "$root" -B "$dir" -G Ninja -DQUORVEL_BUILD_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "=== $name tests ==="
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tests/exporter_dialog/tsan.supp" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"; then
    status=1
  fi
}

run release -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_BENCH=ON
run asan -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON
run tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TSAN=ON

if ((status)); then echo "FAILED: see the test output above" >&2; fi
exit $status
