#!/usr/bin/env bash
# Builds and tests: the SDK alone (configured with every other package
# hidden from CMake, so that a lookup the SDK does not need fails), an
# optimised Release build, a Debug build under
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

# The SDK needs a C++20 compiler and CMake only.
echo "=== sdk-alone build ==="
hidden=()
for package in CLI11 GTest OpenMP Python Qt6 Threads assimp benchmark nlohmann_json pybind11; do
  hidden+=("-DCMAKE_DISABLE_FIND_PACKAGE_$package=ON")
done
cmake -S "$root" -B "$root/build/sdk-alone" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=OFF \
  -DQUORVEL_BUILD_TOOLS=OFF -DQUORVEL_BUILD_PLUGINS=OFF --no-warn-unused-cli "${hidden[@]}" >/dev/null
cmake --build "$root/build/sdk-alone" -j "$jobs"

run release -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_BENCH=ON
run asan -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON
run tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TSAN=ON

if ((status)); then echo "FAILED: see the test output above" >&2; fi
exit $status
