#!/usr/bin/env bash
# Builds the client and the server simulator, starts the simulator with the
# sample network on 127.0.0.1:19460 and the client in the working directory
# build/run (refreshed from data/), pointed at the simulator, and an FTP
# server on each sample NE's loopback address (port 2121, files in
# build/run/ne-ftp). Log on as one of the sample users. Exiting the client
# (or Ctrl-C) stops all of them.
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
  # Each NE's own FTP server (firmware upgrades of many NEs at once) on the
  # NE's loopback address, with the login the network data gives it.
  ftp_port=2121
  while read -r address user password; do
    ftp_root="$root/$work/ne-ftp/$address"
    mkdir -p "$ftp_root/Partition 1" "$ftp_root/Partition 2"
    start_peer "$work/ne-ftp-$address.log" "starting FTP server" \
      /usr/bin/python3 "$root/tools/ftp_sim/ftp_sim.py" --address "$address" --port "$ftp_port" \
      --root "$ftp_root" --user "$user" --password "$password"
    echo "Started the FTP server of the NE at $address:$ftp_port (files in $work/ne-ftp/$address)."
  done < <(ne_ftp_logins tools/server_sim/network.dat)
  set_ini "$work/Ovram.ini" UPGRADE FTPPORT "$ftp_port"
fi
set_ini "$work/Ovram.ini" SYSTEM SERVERIP "$server"
run_client "$work"
