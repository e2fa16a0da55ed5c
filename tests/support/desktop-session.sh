#!/bin/sh
# A desktop of its own for one operator session: a session D-Bus, a virtual
# X display of a desktop's size, and a private runtime directory.
#
# The accessibility bus puts its socket under the runtime directory, or under
# ~/.cache when none is set, and always under the same name there. Two
# sessions running side by side (the test command runs them in parallel)
# then took each other's socket: one registry never came up and its session
# failed before the program started. A runtime directory per session keeps
# each bus to its own.
#
# usage: desktop-session.sh COMMAND [ARG...]
set -eu
runtime=$(mktemp -d "${TMPDIR:-/tmp}/ovram-desktop-XXXXXX")
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT INT TERM
export XDG_RUNTIME_DIR="$runtime"
status=0
dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" "$@" || status=$?
exit "$status"
