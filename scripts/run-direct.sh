#!/usr/bin/env bash
# Builds the client and the simulated NE, starts the NE on 127.0.0.1:1161
# (net-snmp's snmpd serving tools/ne_sim/ne_direct.dat) and the client in
# direct control in the working directory build/run-direct (refreshed from
# data/). Log on as user admin with SNMP community private. Exiting the
# client (or Ctrl-C) stops both.
#   scripts/run-direct.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/run-common.sh

port=1161
trap_port=10162
check_display "$@"
check_icmp
build ovram ovram-ne-sim

work=build/run-direct
refresh_workdir "$work"
start_peer "$work/ne-sim.log" "^simulated NE on" \
  "$release/tools/ne_sim/ovram-ne-sim" --port "$port" --folder "$root/$work/ne-sim"
echo "Started the simulated NE on 127.0.0.1:$port (log: $work/ne-sim.log)."
echo "Log on with user admin (or guest, oper) and SNMP community private (public reads only)."
set_ini "$work/Ovram.ini" SYSTEM DIRECTCONTROL 1
set_ini "$work/Ovram.ini" SYSTEM SERVERIP 127.0.0.1
set_ini "$work/Ovram.ini" SYSTEM USERNAME admin
set_ini "$work/Ovram.ini" LINK SNMPPORT "$port"
# The NE's traps come to a port that needs no privilege.
set_ini "$work/Ovram.ini" LINK SNMPTRAPPORT "$trap_port"
run_client "$work"
