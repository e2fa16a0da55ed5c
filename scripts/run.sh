#!/usr/bin/env bash
# Builds the client and the server simulator, starts the simulator with the
# sample network on 127.0.0.1:19460 and the client in the working directory
# build/run (refreshed from data/), pointed at the simulator. Log on as one
# of the sample users. Exiting the client (or Ctrl-C) stops both.
#   scripts/run.sh                   the simulator and the client
#   scripts/run.sh SERVER_ADDRESS    the client alone, pointed at a real server
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/run-common.sh

server=${1:-}
check_display "$@"
check_icmp
if [ -z "$server" ]; then build ovram ovram-server-sim; else build ovram; fi

work=build/run
refresh_workdir "$work"
set_ini "$work/Ovram.ini" SYSTEM DIRECTCONTROL 0
if [ -z "$server" ]; then
  start_peer "$work/server-sim.log" "^listening" \
    "$release/tools/server_sim/ovram-server-sim" --port 19460 --data tools/server_sim/network.dat
  server=127.0.0.1
  echo "Started the server simulator on 127.0.0.1:19460 (log: $work/server-sim.log)."
  echo "Sample users: admin / admin (administrator), manager / manager1, viewer / viewer1."
  set_ini "$work/Ovram.ini" LINK SERVERPORT 19460
fi
set_ini "$work/Ovram.ini" SYSTEM SERVERIP "$server"
run_client "$work"
