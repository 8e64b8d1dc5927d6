#!/usr/bin/env bash
# Builds the SBM reader's fuzz target with clang and fuzzes it for $1 seconds
# (default 60) from a fresh seed corpus. Fails on any crash, leak, sanitizer
# report, time-out, or an allocation beyond the limits below.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"
corpus="$build/corpus"
rm -rf "$corpus"
bash "$root/fuzz/make_corpus.sh" "$corpus"
mkdir -p "$build/tmp"
cd "$build"
# The target writes each input to a file in TMPDIR.
TMPDIR="$build/tmp" ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ./fuzz_sbm_import -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -rss_limit_mb=1024 -malloc_limit_mb=64 -print_final_stats=1 "$corpus"
