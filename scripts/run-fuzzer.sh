#!/usr/bin/env bash
# run-fuzzer.sh FUZZER CORPUS WORK: a short bounded libFuzzer run seeded from CORPUS.
set -euo pipefail
fuzzer=$1 corpus=$2 work=$3
rm -rf "$work" && mkdir -p "$work/corpus"
[ -d "$corpus" ] && cp -r "$corpus"/. "$work/corpus/" 2>/dev/null || true
cd "$work"
# A fixed seed keeps the run the same from one CI run to the next; set
# OVRAM_FUZZ_SEED=0 for a fresh one.
exec "$fuzzer" -max_total_time="${OVRAM_FUZZ_SECONDS:-10}" -rss_limit_mb=2048 -seed="${OVRAM_FUZZ_SEED:-1}" \
     -print_final_stats=1 corpus
