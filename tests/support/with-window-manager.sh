#!/bin/sh
# Runs a command on the X display of $DISPLAY under a window manager that
# frames top-level windows as a desktop's does (openbox: a title bar and
# borders, drawn some time after a window is first shown), and tells the
# checks so (OVRAM_TEST_WINDOW_MANAGER). The manager is started first and
# waited for, bounded, until it has taken the display; it is stopped by its
# process id at the end.
#
# usage: with-window-manager.sh COMMAND [ARG...]   (under xvfb-run)
set -eu
log=$(mktemp "${TMPDIR:-/tmp}/ovram-wm-XXXXXX")
openbox --sm-disable >"$log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; rm -f "$log"' EXIT INT TERM
# The manager has taken the display once the root window names its check
# window (_NET_SUPPORTING_WM_CHECK).
/usr/bin/python3 - "$wm" "$log" <<'PY'
import os, sys, time
from Xlib import X, display
wm, log = int(sys.argv[1]), sys.argv[2]
d = display.Display()
check = d.intern_atom("_NET_SUPPORTING_WM_CHECK")
end = time.monotonic() + 60
while d.screen().root.get_full_property(check, X.AnyPropertyType) is None:
    try:
        os.kill(wm, 0)
    except ProcessLookupError:
        sys.exit("the window manager ended: " + open(log).read())
    if time.monotonic() > end:
        sys.exit("the window manager did not take the display within 60 s")
    time.sleep(0.05)
PY
export OVRAM_TEST_WINDOW_MANAGER=openbox
status=0
"$@" || status=$?
exit "$status"
