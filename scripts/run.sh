#!/usr/bin/env bash
# Installs what is missing, builds the client and starts it in a working
# directory made from the bundled sample (build/run). With no server address
# given, the bundled server simulator is started on 127.0.0.1:19460 and the
# client is pointed at it.
#   scripts/run.sh [SERVER_ADDRESS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
root=$PWD
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DOVRAM_TESTS=OFF -DOVRAM_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)"

work=build/run
mkdir -p "$work"
cp -rn data/. "$work/"

server=${1:-}
sim=build/release/tools/server_sim/ovram-server-sim
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
if [ -z "$server" ] && [ -x "$sim" ]; then
  "$sim" --port 19460 --data tools/server_sim/network.dat >"$work/server-sim.log" 2>&1 &
  pids+=($!)
  server=127.0.0.1
  echo "server simulator on 127.0.0.1:19460 (log: $work/server-sim.log)"
fi

client=build/release/app/main/ovram
if [ ! -x "$client" ]; then
  echo "The client is not built yet; what exists so far:"
  ls build/release/tools 2>/dev/null || true
  [ ${#pids[@]} -gt 0 ] && { echo "Press Ctrl-C to stop the simulator."; wait; }
  exit 0
fi
cd "$work"
if [ -n "$server" ]; then export OVRAM_SERVER="$server"; fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display: running under xvfb-run"
  xvfb-run -a "$root/$client"
else
  "$root/$client"
fi
