#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-fuzz/) and runs each one for the given
# number of seconds (default 60), starting from its committed seed corpus,
# as many at once as there are cores.
#   scripts/fuzz.sh            60 s per target
#   scripts/fuzz.sh 600        10 minutes per target
# New inputs go to build-fuzz/corpus/<target>/; a finding is saved as
# build-fuzz/<target>-crash-* and ends the script with a failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"
"$root/scripts/setup.sh"
sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEDGER_FUZZ=ON -DLEDGER_WINDOWS=ON \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" >/dev/null
targets=(fuzz_loader fuzz_parse_integer fuzz_row_text fuzz_bank_csv fuzz_xlsx fuzz_ods fuzz_paste fuzz_cell_xml fuzz_journal fuzz_filter)
cmake --build "$build" --target "${targets[@]}" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
# fontconfig keeps its caches for the life of the process; nothing else is
# suppressed.
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Each target is one process on one core: as many run at once as there are
# cores, their summaries printed in order afterwards.
run() {
  local target=$1 name=${1#fuzz_}
  local work="$build/corpus/$name"
  mkdir -p "$work"
  # The first folder collects new inputs; the committed seeds are only read.
  (cd "$build" && "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/$target-" "$work" "$root/fuzz/corpus/$name") \
    2>"$build/$target.log"
}
jobs_at_once=$(nproc)
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs_at_once)); do wait -n || true; done
  rm -f "$build/$target.status"
  (
    status=0
    run "$target" || status=$?
    echo "$status" >"$build/$target.status"
  ) &
done
wait
status=0
for target in "${targets[@]}"; do
  [ "$(cat "$build/$target.status" 2>/dev/null)" = 0 ] || status=1
  echo "== $target, $seconds s"
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|ERROR|check failed|SUMMARY' \
    "$build/$target.log" || true
done
exit $status
