#!/usr/bin/env bash
# Runs one Blender test script headless: run_blender.sh SCRIPT [ARGS...].
# Without Blender the test is skipped (status 77), or fails when CI is set.
set -euo pipefail
blender=$(command -v blender || true)
if [[ -z "$blender" ]]; then
  if [[ -n "${CI+set}" ]]; then
    echo "blender is missing (Debian package blender; scripts/setup.sh installs it)" >&2
    exit 1
  fi
  echo "skipped: blender is missing (install the Debian package blender)" >&2
  exit 77
fi
script=$1
shift
exec "$blender" -b --factory-startup --python-exit-code 1 --python "$script" -- "$@"
