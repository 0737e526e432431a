#!/usr/bin/env bash
# Configures and builds into a folder (default build/), with extra CMake
# options passed through: scripts/build.sh build-asan -DLEDGER_SANITIZE=ON
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}
shift || true
cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
cmake --build "$root/$dir" -j"$(nproc)"
