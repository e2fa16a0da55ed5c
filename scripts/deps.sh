#!/usr/bin/env bash
# Installs every Debian package the build, the client and the tests need that
# the machine does not have yet. Safe to run again. With --list it only
# names them (scripts/check-packages.py holds the build to this list).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev libfuzzer-14-dev lld
  snmpd snmp libsnmp-dev
  python3 python3-pyftpdlib procps iproute2 gdb
  xdg-utils
  xvfb xauth xdotool python3-xlib python3-pil
  openbox # frames windows as a desktop does, for the checks of where they stand (tests/support/with-window-manager.sh)
  dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  libxcb1-dev libfontconfig-dev
)
if [[ ${1:-} == --list ]]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # A package's own service (snmpd) must not grab the ports the tests use.
  printf '#!/bin/sh\nexit 101\n' > /usr/sbin/policy-rc.d && chmod +x /usr/sbin/policy-rc.d
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
  rm -f /usr/sbin/policy-rc.d
fi
