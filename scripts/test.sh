#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#   1. the whole tree with AddressSanitizer + UndefinedBehaviorSanitizer, all tests;
#   2. the multi-threaded tests (*_mt.cpp) with ThreadSanitizer;
#   3. the libFuzzer targets with clang, each for a short bounded run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
root=$PWD

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g" \
      -DOVRAM_SANITIZER=address >/dev/null
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g" \
      -DOVRAM_SANITIZER=thread -DOVRAM_CLIENT=OFF -DOVRAM_BENCH=OFF >/dev/null
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS="-O1 -g" -DOVRAM_SANITIZER=address -DOVRAM_FUZZ=ON \
      -DOVRAM_TESTS=OFF -DOVRAM_CLIENT=OFF -DOVRAM_BENCH=OFF >/dev/null
# What this machine has and deps.sh would not bring onto a fresh one.
/usr/bin/python3 scripts/check-packages.py build/asan build/tsan build/fuzz

cmake --build build/asan -j"$jobs"
cmake --build build/tsan -j"$jobs"
cmake --build build/fuzz -j"$jobs"

status=0
for b in asan tsan fuzz; do
  echo "== tests: $b"
  (cd "build/$b" && ctest --output-on-failure -j"$jobs" --timeout 600) || status=1
done
exit $status
