#!/usr/bin/env bash
# Writes the seed corpus of the host-mesh export target into the folder $1:
# the target reads counts, indices and values from any bytes, so the seeds
# are fixed pseudo-random bytes of several lengths (the same on every run).
set -euo pipefail
out=$1
mkdir -p "$out"
for length in 64 256 1024 4096 16384; do
  for variant in 1 2 3 4; do
    LC_ALL=C awk -v n="$length" -v s="$((length * 10 + variant))" 'BEGIN {
      srand(s)
      for (i = 0; i < n; ++i) printf "%c", int(rand() * 256)
    }' > "$out/bytes-$length-$variant"
  done
done
