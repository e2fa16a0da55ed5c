# Shared by scripts/run.sh and scripts/run-direct.sh (sourced, not run).

root=$PWD
release=build/release
pids=()

fail() { echo "$(basename "$0"): $*" >&2; exit 1; }

cleanup() {
  for p in "${pids[@]}"; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The client needs a display; without one say how to get it, before starting anything.
check_display() {
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    fail "no display to show the client on (DISPLAY is not set).
  Run it from a desktop session, with ssh -X, or on a virtual display:
    xvfb-run -a $0 $*
  (under xvfb-run nothing is visible; a VNC server such as x11vnc can show it)."
  fi
}

# The login pings the address first; without root the system must allow ICMP sockets.
check_icmp() {
  [ "$(id -u)" = 0 ] && return
  read -r low high < /proc/sys/net/ipv4/ping_group_range || return
  for g in $(id -G); do
    if [ "$g" -ge "$low" ] && [ "$g" -le "$high" ]; then return; fi
  done
  echo "warning: the login pings the address, and this user may not open ICMP sockets."
  echo "  Allow it with: sudo sysctl -w net.ipv4.ping_group_range=\"0 2147483647\""
}

# Builds the release configuration of the given targets.
build() {
  scripts/deps.sh || fail "installing the packages the build needs failed"
  cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOVRAM_TESTS=OFF -DOVRAM_BENCH=OFF >/dev/null \
    || fail "configuring the build in $release failed"
  cmake --build "$release" -j"$(nproc)" --target "$@" || fail "building $* failed"
}

# The working directory, brought up to date with data/ without losing what
# the person changed there (scripts/refresh-workdir.py says how).
refresh_workdir() {
  python3 scripts/refresh-workdir.py data "$1" || fail "refreshing the working directory $1 failed"
}

# set_ini FILE SECTION KEY VALUE: one key of the client's configuration.
set_ini() {
  python3 - "$@" <<'PY' || fail "writing $3 into $1 failed"
import sys
path, section, key, value = sys.argv[1:5]
lines = open(path, encoding="latin-1").read().splitlines()
current, done, out = "", False, []
for line in lines:
    text = line.strip()
    if text.startswith("[") and text.endswith("]"):
        if current == section.upper() and not done:
            out.append("%s=%s" % (key, value)); done = True
        current = text[1:-1].strip().upper()
    elif current == section.upper() and text.split("=", 1)[0].strip().upper() == key.upper() and not done:
        out.append("%s=%s" % (key, value)); done = True; continue
    out.append(line)
if not done:
    if current != section.upper():
        out.append("[%s]" % section)
    out.append("%s=%s" % (key, value))
open(path, "w", encoding="latin-1").write("\n".join(out) + "\n")
PY
}

# start_peer LOG READY-PATTERN COMMAND...: starts a test peer in the
# background and waits until its log shows READY-PATTERN; fails with the
# peer's own words when it ends first.
start_peer() {
  local log=$1 ready=$2
  shift 2
  : >"$log"
  "$@" >"$log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 1 200); do
    if grep -q "$ready" "$log"; then return 0; fi
    if ! kill -0 "$pid" 2>/dev/null; then
      fail "$(basename "$1") did not start: $(cat "$log")"
    fi
    sleep 0.05
  done
  fail "$(basename "$1") did not come up within 10 s (log: $log)"
}

# ne_ftp_logins NETWORK-FILE: "address user password" of every NE of the
# server simulator's network data that has an FTP login.
ne_ftp_logins() {
  python3 - "$1" <<'PY' || fail "reading the NEs' FTP logins from $1 failed"
import re, sys
for line in open(sys.argv[1], encoding="latin-1"):
    if not line.startswith("ne "):
        continue
    # A value runs to the next key=, as the simulator reads it.
    values = dict((k, v.strip()) for k, v in re.findall(r"(\w+)=(.*?)(?=\s+\w+=|$)", line.strip()))
    if values.get("ftpuser") and values.get("ip"):
        print(values["ip"], values["ftpuser"], values.get("ftppassword", ""))
PY
}

# Runs the client in its working directory until the person exits it.
run_client() {
  local work=$1
  (cd "$work" && exec "$root/$release/app/main/ovram") &
  local pid=$!
  pids+=("$pid")
  echo "Started the client in $work (process $pid). Exit it (System > Exit) or press Ctrl-C to stop everything."
  local status=0
  wait "$pid" || status=$?
  ((status == 0)) || fail "the client ended with an error (status $status)"
}
