#!/usr/bin/env bash
# Sends one command to the control port of the server simulator that
# scripts/run.sh started, and prints its answer ("ok ..." or "error ...").
#   scripts/sim-control.sh notify-alarm 1 10100 4 1    a critical card alarm on CO-A-DSLAM-1
#   scripts/sim-control.sh notify-alarm 1 10100 0 0    ... and its clearing
#   scripts/sim-control.sh status
# The port is 19462 unless OVRAM_SIM_CONTROL_PORT says otherwise.
set -euo pipefail
port=${OVRAM_SIM_CONTROL_PORT:-19462}
if [ $# -eq 0 ]; then
  sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
if ! exec 3<>"/dev/tcp/127.0.0.1/$port" 2>/dev/null; then
  echo "$(basename "$0"): no server simulator listens for commands on 127.0.0.1:$port (is scripts/run.sh running?)" >&2
  exit 1
fi
printf '%s\n' "$*" >&3
if ! IFS= read -r -t 10 answer <&3; then
  echo "$(basename "$0"): the simulator did not answer within 10 s" >&2
  exit 1
fi
exec 3<&-
echo "$answer"
[[ $answer == ok* ]]
