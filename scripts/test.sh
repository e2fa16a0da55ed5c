#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#   1. with clang, the whole tree with AddressSanitizer + UndefinedBehaviorSanitizer
#      and every test, and the libFuzzer targets, each run for a short bounded
#      time (the libraries carry the fuzzers' coverage instrumentation, so one
#      build serves both);
#   2. with clang too, the multi-threaded tests (*_mt.cpp) with ThreadSanitizer
#      (clang builds them in about half the CPU time gcc takes).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
started=$SECONDS
# Each phase is reported with its wall time and the CPU time of what it ran
# (user + system of the processes it started), and all of them at the end.
# (`times` runs in this shell: in a subshell it would not see the children.)
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
children_cpu() {
  awk -v b="${1:-0}" 'END { split($1, u, "m"); split($2, s, "m"); print u[1] * 60 + u[2] + s[1] * 60 + s[2] - b }' "$times_file"
}
summary=()
phase_name="" phase_wall=0 phase_cpu=0
phase_end() {
  [[ -n $phase_name ]] || return 0
  local wall=$((SECONDS - phase_wall)) cpu
  times >"$times_file"
  cpu=$(children_cpu "$phase_cpu")
  summary+=("$(printf '%-14s %6d s wall %9.0f s CPU' "$phase_name" "$wall" "$cpu")")
}
phase() {
  phase_end
  echo "== $1 ($((SECONDS - started)) s so far)"
  times >"$times_file"
  phase_name=$1 phase_wall=$SECONDS
  phase_cpu=$(children_cpu)
}

# A build folder configured before with another compiler starts afresh: CMake
# cannot change the compiler of a folder without dropping its other settings.
for b in asan tsan; do
  if [[ -f build/$b/CMakeCache.txt ]] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' build/$b/CMakeCache.txt; then
    rm -rf build/$b/CMakeCache.txt build/$b/CMakeFiles
  fi
done
# Line tables are all the sanitizers' reports need, and the tests' own code
# is not optimised: both keep the build within a 2-core CI budget.
# (The Debug type's own "-g" is emptied: it would come after these flags.)
# The benchmarks are not run here (scripts give their figures from a release
# build), so neither build makes them. The test files and the libraries'
# sources are compiled in the groups of tests/support/UnityBuild.cmake and
# cmake/OvramUnity.cmake, a compiler run per group. A warning is an error:
# the tree builds without one (scripts/check-build.sh builds it with g++ and
# clang, grouped and not).
phase "configure"
CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG= \
      -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
      -DOVRAM_TEST_COMPILE_OPTIONS="-O0" -DOVRAM_TEST_UNITY=ON -DOVRAM_LIB_UNITY=ON -DOVRAM_SANITIZER=address -DOVRAM_FUZZ=ON \
      -DOVRAM_BENCH=OFF -DOVRAM_WERROR=ON >/dev/null
CC=clang CXX=clang++ cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG= \
      -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
      -DOVRAM_TEST_COMPILE_OPTIONS="-O0" -DOVRAM_TEST_UNITY=ON -DOVRAM_LIB_UNITY=ON -DOVRAM_SANITIZER=thread -DOVRAM_CLIENT=OFF \
      -DOVRAM_BENCH=OFF -DOVRAM_WERROR=ON >/dev/null
# What this machine has and deps.sh would not bring onto a fresh one.
/usr/bin/python3 scripts/check-packages.py build/asan build/tsan

phase "build: asan"
cmake --build build/asan -j"$jobs"
phase_end
phase_name=""

# Runs a command in a subshell of its own and notes its wall time and the CPU
# time of what it ran, for the summary.
branch_summary=$(mktemp)
timed() {
  local name=$1
  shift
  (
    start=$SECONDS rc=0
    "$@" || rc=$?
    own_times=$(mktemp)
    times >"$own_times"
    printf '%-14s %6d s wall %9.0f s CPU\n' "$name" $((SECONDS - start)) \
      "$(times_file=$own_times children_cpu)" >>"$branch_summary"
    rm -f "$own_times"
    exit $rc
  )
}
# run_tests FOLDER PARALLEL
run_tests() { (cd "build/$1" && ctest --output-on-failure -j"$2" --timeout 900); }

# The address-sanitizer tests spend much of their time waiting on their
# peers: the thread-sanitizer build (at a lower priority) and its tests run
# beside them, in the time those waits leave the cores idle. Their output is
# kept apart and shown after.
echo "== tests: asan; beside them, build and tests: tsan ($((SECONDS - started)) s so far)"
tsan_log=build/tsan-branch.log
{ timed "build: tsan" nice -n 10 cmake --build build/tsan -j"$jobs" && timed "tests: tsan" run_tests tsan "$jobs"; } \
  >"$tsan_log" 2>&1 &
tsan_branch=$!
status=0
# One test more than there are cores: a test waiting on its peer leaves its
# core to the next one.
timed "tests: asan" run_tests asan $((jobs + 1)) || status=1
# The lower priority was to yield to the asan tests alone: on a busy machine
# the rest of the tsan build would otherwise wait behind every other process.
# (Raising a priority again needs the right to; without it the build goes on
# as it was.)
descendants() {
  local p
  for p in $(pgrep -P "$1"); do
    echo "$p"
    descendants "$p"
  done
}
mapfile -t tsan_pids < <(descendants "$tsan_branch")
((${#tsan_pids[@]} == 0)) || renice -n 0 -p "${tsan_pids[@]}" >/dev/null 2>&1 || true
wait "$tsan_branch" || status=1
echo "== build and tests: tsan"
cat "$tsan_log"
mapfile -t -O "${#summary[@]}" summary <"$branch_summary"
rm -f "$branch_summary"
echo "== done ($((SECONDS - started)) s); by phase, on $jobs cores (the tsan branch ran beside the asan tests):"
printf '   %s\n' "${summary[@]}"
exit $status
