#!/usr/bin/env bash
# Builds ledger_bench in Release (build-bench/) and runs it: every figure
# beside its reference, the ratios and the end-to-end run at the end.
# Extra arguments go to Google Benchmark, e.g. --benchmark_filter=Sort.
# It builds cores_bench too: build-bench/bench/cores_bench [BANKS] times the
# long commands on two cores against all (see bench/CoresBench.cpp), and
# status_bench: build-bench/bench/status_bench [BANKS] times the work
# layout's status bar after Ctrl+A the same way (bench/StatusBench.cpp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# The references of the sort by a column's title: sort(1) under a Russian
# UTF-8 locale, and pandas; of the .xlsx save, libxlsxwriter; of the filter,
# pandas, grep and DuckDB (run by node, installed from npm outside the
# repository, in LEDGER_DUCKDB_DIR).
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
for p in locales python3-pandas libxlsxwriter-dev nodejs npm; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$p"
done
locale -a | grep -qix 'ru_RU.utf8' || "${sudo[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLEDGER_BENCH=ON >/dev/null
cmake --build "$root/build-bench" --target ledger_bench ledger_book_bench ledger_paste_bench cores_bench \
  grid_paint_bench status_bench journal_bench filter_bench \
  -j"$(nproc)"
echo "machine: $(nproc) cores, $(free -h | awk '/^Mem:/ {print $2}') memory"
QT_QPA_PLATFORM=offscreen "$root/build-bench/bench/ledger_bench" "$@"
# Workbook loads beside LibreOffice and unzip -p, the grid's frames beside
# QTableView's, the journal's cost, and the filter beside DuckDB, pandas and
# grep, unless only some benchmarks were asked for.
if [ $# -eq 0 ]; then
  "$root/build-bench/bench/ledger_book_bench" "$root/build-bench/books"
  QT_QPA_PLATFORM=offscreen "$root/build-bench/bench/grid_paint_bench"
  # The journal's cost on each step at ten million banks, and a recovery.
  "$root/build-bench/bench/journal_bench"
  duckdb=${LEDGER_DUCKDB_DIR:-/tmp/duckdb-peer}
  [ -d "$duckdb/node_modules/@duckdb/node-api" ] ||
    (mkdir -p "$duckdb" && cd "$duckdb" && npm install --silent @duckdb/node-api)
  LEDGER_DUCKDB_DIR=$duckdb "$root/build-bench/bench/filter_bench" 10000000 "$root/build-bench/filter"
fi
