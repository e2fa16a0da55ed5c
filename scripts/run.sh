#!/usr/bin/env bash
# Builds the client and the server simulator, starts the simulator with the
# sample network on 127.0.0.1:19460 (its control port, through which
# scripts/sim-control.sh sends it commands, on 127.0.0.1:19462) and the client in the working directory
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
  control_port=19462
  start_peer "$work/server-sim.log" "^listening" \
    "$release/tools/server_sim/ovram-server-sim" --port 19460 --control-port "$control_port" \
    --data tools/server_sim/network.dat
  server=127.0.0.1
  echo "Started the server simulator on 127.0.0.1:19460 (process ${pids[-1]}, log: $work/server-sim.log)."
  echo "Sample users: admin / admin (administrator), manager / manager1, viewer / viewer1."
  echo "Its control port is 127.0.0.1:$control_port: from another terminal, for example"
  echo "  scripts/sim-control.sh notify-alarm 1 10100 4 1    a critical alarm on CO-A-DSLAM-1's card in slot 1"
  echo "  scripts/sim-control.sh notify-alarm 1 10105 2 2    a major alarm on that card's port 5"
  echo "  scripts/sim-control.sh notify-alarm 1 10100 0 0    the card's alarm cleared"
  echo "(README.md, \"Alarms from the simulators\", lists the commands)."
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
    echo "Started the FTP server of the NE at $address:$ftp_port (process ${pids[-1]}, files in $work/ne-ftp/$address)."
  done < <(ne_ftp_logins tools/server_sim/network.dat)
  set_ini "$work/Ovram.ini" UPGRADE FTPPORT "$ftp_port"
fi
set_ini "$work/Ovram.ini" SYSTEM SERVERIP "$server"
run_client "$work"
