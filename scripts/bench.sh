#!/usr/bin/env bash
# Builds ledger_bench in Release (build-bench/) and runs it: every figure
# beside its reference, the ratios and the end-to-end run at the end.
# Extra arguments go to Google Benchmark, e.g. --benchmark_filter=Sort.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLEDGER_BENCH=ON >/dev/null
cmake --build "$root/build-bench" --target ledger_bench -j"$(nproc)"
echo "machine: $(nproc) cores, $(free -h | awk '/^Mem:/ {print $2}') memory"
QT_QPA_PLATFORM=offscreen "$root/build-bench/bench/ledger_bench" "$@"
