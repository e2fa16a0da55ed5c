#!/usr/bin/env bash
# Builds every target (the client, the tools, the tests, the benchmarks and,
# with clang, the fuzzers) in each way the tree is built: with g++ and with
# clang, each with every source file compiled alone (as a developer's build
# does) and in the groups of cmake/OvramUnity.cmake and
# tests/support/UnityBuild.cmake (as the test command does), optimised as a
# release build is, with every warning an error. A build that does not
# compile or warns fails the script; the others still run, and the end names
# each build's result.
#
# The test command builds the grouped tree with clang, every warning an error
# too; the other builds are four more whole builds than its two-core budget
# allows, so this script runs apart from it: before a change that touches many
# files goes in, and after a compiler update.
#
# Usage: scripts/check-build.sh [-j N] [BUILD...]
#   BUILD: gcc, gcc-grouped, clang, clang-grouped (default: all four), each
#   in build/check-BUILD; N: parallel compilations (default: the cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
if [[ ${1:-} == -j ]]; then
  jobs=${2:?-j needs a number}
  shift 2
elif [[ ${1:-} == -j* ]]; then
  jobs=${1#-j}
  shift
fi
builds=("$@")
((${#builds[@]})) || builds=(gcc gcc-grouped clang clang-grouped)
for b in "${builds[@]}"; do
  case $b in
    gcc | gcc-grouped | clang | clang-grouped) ;;
    *)
      echo "unknown build $b (gcc, gcc-grouped, clang, clang-grouped)" >&2
      exit 2
      ;;
  esac
done

status=0
results=()
for b in "${builds[@]}"; do
  dir=build/check-$b
  if [[ $b == gcc* ]]; then
    cc=gcc cxx=g++ fuzz=OFF
  else
    cc=clang cxx=clang++ fuzz=ON
  fi
  grouped=OFF
  [[ $b == *-grouped ]] && grouped=ON
  # A folder configured before with another compiler starts afresh: CMake
  # cannot change the compiler of a folder without dropping its settings.
  if [[ -f $dir/CMakeCache.txt ]] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=\(.*/\)\?$cxx\$" "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  echo "== $b ($dir)"
  started=$SECONDS
  if CC=$cc CXX=$cxx cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOVRAM_WERROR=ON \
       -DOVRAM_TESTS=ON -DOVRAM_BENCH=ON -DOVRAM_CLIENT=ON -DOVRAM_FUZZ=$fuzz -DOVRAM_SANITIZER= \
       -DOVRAM_LIB_UNITY=$grouped -DOVRAM_TEST_UNITY=$grouped >/dev/null &&
     cmake --build "$dir" -j"$jobs" -- -k 0; then
    results+=("$(printf '%-14s built without a warning (%d s)' "$b" $((SECONDS - started)))")
  else
    status=1
    results+=("$(printf '%-14s FAILED (%d s): see the errors above' "$b" $((SECONDS - started)))")
  fi
done
echo "== done"
printf '   %s\n' "${results[@]}"
exit $status
