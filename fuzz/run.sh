#!/usr/bin/env bash
# Builds the fuzz targets with clang and fuzzes them from fresh seeds:
#   fuzz/run.sh SECONDS                   every target for SECONDS each (default 60)
#   fuzz/run.sh TARGET SECONDS [WORKERS]  one target; with WORKERS > 1 in that many
#                                         processes, going on past each finding
# Fails on any crash, leak, sanitizer report, time-out, or an allocation
# beyond the target's limits below. Findings go to build/fuzz/findings/TARGET/,
# the corpus grown so far stays in build/fuzz/corpus/TARGET/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QUORVEL_FUZZ_BUILD:-$root/build/fuzz}" # another folder keeps a long run apart from rebuilds

# target            seed script     -max_len  -malloc_limit_mb  -rss_limit_mb
targets=(
  "fuzz_sbm_import  sbm.sh          65536     64                1024"
  "fuzz_sbm_to_host sbm.sh          65536     64                1024"
  "fuzz_scene_read  scenes.sh       65536     256               2048"
  "fuzz_host_export host_meshes.sh  65536     64                1024"
)
timeout_seconds=10 # per input
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}

if [[ ${1:-} =~ ^[0-9]+$ || -z ${1:-} ]]; then
  chosen=()
  seconds=${1:-60}
  workers=1
else
  chosen=("$1")
  seconds=${2:-60}
  workers=${3:-1}
fi

if ((${#chosen[@]} > 0)) && ! printf '%s\n' "${targets[@]}" | grep -q "^${chosen[0]} "; then
  echo "run.sh: no target ${chosen[0]}" >&2
  exit 2
fi

# The seeds of the SBM and scene targets come partly from the sbm program.
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=ON \
  -DQUORVEL_BUILD_BENCH=ON >/dev/null
cmake --build "$root/build/release" --target sbm -j "$jobs"
sbm="$root/build/release/tools/sbm"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

fuzz() { # target seeds max_len malloc_limit rss_limit
  local target=$1 seeds="$build/seeds/$1" corpus="$build/corpus/$1" findings="$build/findings/$1"
  rm -rf "$seeds"
  bash "$root/fuzz/seeds/$2" "$seeds" "$sbm"
  mkdir -p "$corpus" "$findings" "$build/tmp"
  local before
  before=$(find "$findings" -type f | wc -l)
  local mode=()
  if ((workers > 1)); then mode=(-fork="$workers" -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1); fi
  echo "=== $target: $seconds s, $workers worker(s) ==="
  # Each target writes its inputs to files in TMPDIR. Assimp's own leaks are
  # not ours to mend (lsan.supp); every other leak is a finding.
  local status=0
  TMPDIR="$build/tmp" LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0" \
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/$target" "${mode[@]}" -max_total_time="$seconds" -max_len="$3" -timeout="$timeout_seconds" \
    -malloc_limit_mb="$4" -rss_limit_mb="$5" -artifact_prefix="$findings/" -print_final_stats=1 \
    "$corpus" "$seeds" || status=$?
  local after
  after=$(find "$findings" -type f | wc -l)
  if ((status != 0 || after > before)); then
    echo "$target: $((after - before)) new finding(s) in $findings" >&2
    return 1
  fi
}

# One target runs in the foreground. Every target runs as many at a time as
# there are processors (each fuzzing process keeps to one), each for the full
# time, its output shown once it has ended.
status=0
if ((${#chosen[@]} > 0)); then
  for row in "${targets[@]}"; do
    read -r target seeds max_len malloc_limit rss_limit <<<"$row"
    [[ $target == "${chosen[0]}" ]] || continue
    fuzz "$target" "$seeds" "$max_len" "$malloc_limit" "$rss_limit" || status=1
  done
  exit $status
fi
logs="$build/logs"
mkdir -p "$logs"
done_count=0
pids=()
names=()
finish() { # index
  wait "${pids[$1]}" || status=1
  cat "$logs/${names[$1]}.log"
}
for row in "${targets[@]}"; do
  read -r target seeds max_len malloc_limit rss_limit <<<"$row"
  if ((${#pids[@]} - done_count >= jobs)); then
    finish "$done_count"
    done_count=$((done_count + 1))
  fi
  fuzz "$target" "$seeds" "$max_len" "$malloc_limit" "$rss_limit" >"$logs/$target.log" 2>&1 &
  pids+=($!)
  names+=("$target")
done
for ((i = done_count; i < ${#pids[@]}; i++)); do finish "$i"; done
exit $status
