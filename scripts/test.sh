#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#   1. with clang, the whole tree with AddressSanitizer + UndefinedBehaviorSanitizer
#      and every test, and the libFuzzer targets, each run for a short bounded
#      time (the libraries carry the fuzzers' coverage instrumentation, so one
#      build serves both);
#   2. with the default compiler (gcc), the multi-threaded tests (*_mt.cpp) with ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
started=$SECONDS
phase() { echo "== $1 ($((SECONDS - started)) s so far)"; }

# A build folder configured before with another compiler starts afresh: CMake
# cannot change the compiler of a folder without dropping its other settings.
if [[ -f build/asan/CMakeCache.txt ]] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' build/asan/CMakeCache.txt; then
  rm -rf build/asan/CMakeCache.txt build/asan/CMakeFiles
fi
# Line tables are all the sanitizers' reports need, and the tests' own code
# is not optimised: both keep the build within a 2-core CI budget.
CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
      -DOVRAM_TEST_COMPILE_OPTIONS="-O0" -DOVRAM_SANITIZER=address -DOVRAM_FUZZ=ON >/dev/null
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g1" \
      -DOVRAM_TEST_COMPILE_OPTIONS="-O0" -DOVRAM_SANITIZER=thread -DOVRAM_CLIENT=OFF -DOVRAM_BENCH=OFF >/dev/null
# What this machine has and deps.sh would not bring onto a fresh one.
/usr/bin/python3 scripts/check-packages.py build/asan build/tsan

phase "build: asan"
cmake --build build/asan -j"$jobs"
phase "build: tsan"
cmake --build build/tsan -j"$jobs"

status=0
for b in asan tsan; do
  phase "tests: $b"
  (cd "build/$b" && ctest --output-on-failure -j"$jobs" --timeout 900) || status=1
done
phase "done"
exit $status
