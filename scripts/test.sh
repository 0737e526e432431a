#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (no display needed).
#   scripts/test.sh                          the ordinary build, in build/
#   scripts/test.sh build-asan -DLEDGER_SANITIZE=ON   the sanitizer build
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
dir=${1:-build}
shift || true
"$root/scripts/build.sh" "$dir" "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$root/$dir" --output-on-failure -j"$(nproc)"
