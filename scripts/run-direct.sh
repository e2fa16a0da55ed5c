#!/usr/bin/env bash
# Builds the client and the simulated NE, starts the NE on 127.0.0.1:1161
# (net-snmp's snmpd serving tools/ne_sim/ne_direct.dat) and the client in
# direct control in the working directory build/run-direct (refreshed from
# data/). The NE's own FTP server (configuration backups, firmware) is
# served on 127.0.0.1:2121 from build/run-direct/ne-ftp, user admin,
# password quorv. Log on as user admin with SNMP community private. Exiting
# the client (or Ctrl-C) stops all of them.
#   scripts/run-direct.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/run-common.sh

port=1161
trap_port=10162
ftp_port=2121
check_display "$@"
check_icmp
build ovram ovram-ne-sim

work=build/run-direct
refresh_workdir "$work"
start_peer "$work/ne-sim.log" "^simulated NE on" \
  "$release/tools/ne_sim/ovram-ne-sim" --port "$port" --folder "$root/$work/ne-sim"
# The NE's agent is snmpd, a process of its own: stopping it (kill) is an NE
# that stops answering, while the simulated NE itself stays to be stopped
# with everything else.
snmpd_pid=$(sed -n 's/^simulated NE on .*(snmpd process \([0-9]*\),.*/\1/p' "$work/ne-sim.log" | head -n 1)
[[ -n $snmpd_pid ]] || fail "the simulated NE did not say its snmpd's process id (log: $work/ne-sim.log)"
echo "Started the simulated NE on 127.0.0.1:$port (process ${pids[-1]}; its snmpd: process $snmpd_pid; log: $work/ne-sim.log)."
echo "Log on with user admin (or guest, oper) and SNMP community private (public reads only)."
# The NE's FTP server, with a configuration to back up in its "cfg:" folder.
ftp_root="$root/$work/ne-ftp"
mkdir -p "$ftp_root/cfg:" "$ftp_root/Partition 1" "$ftp_root/Partition 2"
if [[ ! -f "$ftp_root/cfg:/default.cfg" ]]; then
  printf 'hostname DSLAM-1\r\nsnmp-server community private rw\r\n' >"$ftp_root/cfg:/default.cfg"
  md5sum "$ftp_root/cfg:/default.cfg" | cut -c1-32 | tr -d '\n' >"$ftp_root/cfg:/default.md5"
fi
start_peer "$work/ne-ftp.log" "starting FTP server" \
  /usr/bin/python3 "$root/tools/ftp_sim/ftp_sim.py" --port "$ftp_port" --root "$ftp_root" \
  --user admin --password quorv
echo "Started the NE's FTP server on 127.0.0.1:$ftp_port (process ${pids[-1]}; the [NE] FTP user and password of Ovram.ini; files in $work/ne-ftp)."
set_ini "$work/Ovram.ini" UPGRADE FTPPORT "$ftp_port"
set_ini "$work/Ovram.ini" SYSTEM DIRECTCONTROL 1
set_ini "$work/Ovram.ini" SYSTEM SERVERIP 127.0.0.1
set_ini "$work/Ovram.ini" SYSTEM USERNAME admin
set_ini "$work/Ovram.ini" LINK SNMPPORT "$port"
# The NE's traps come to a port that needs no privilege.
set_ini "$work/Ovram.ini" LINK SNMPTRAPPORT "$trap_port"
run_client "$work"
