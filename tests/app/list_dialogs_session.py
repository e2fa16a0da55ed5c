#!/usr/bin/python3
"""The list dialogs and the settings with option groups, as an operator meets
them on the real program, in server mode (against the server simulator) or in
direct control (against the simulated NE).

Run on a display of its own (tests/support/desktop-session.sh):
    list_dialogs_session.py --mode server|direct --ovram EXE --sim EXE
                            --ne-sim EXE --source DIR --out DIR

Each list is opened from the menus, grabbed with no row selected and with a
row selected, and what its buttons and its rows' context menu offer is read
(enabled or greyed): Modify, Delete and Show follow the selection, a context
menu item says what its button says (but where the menu has a rule of its
own). A setting's option groups each have one
option checked, and every control lies inside its window. A dialog that does
not open in the mode is named and the session goes on. What was read goes to
OUT/<mode>-report.txt, the pictures to OUT/<mode>-NN-*.png.
"""

import argparse
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "support"))
sys.path.insert(0, HERE)
import desktop  # noqa: E402
from desktop import NotSeen, box_of, pattern  # noqa: E402
import operator_session  # noqa: E402

# What a dialog from the menus is given to show; a loaded machine may need it.
OPEN_LIMIT = 45.0
ACTIONS = re.compile(r"^(Add|Modify|Delete|Show|Edit|Detail|Restore|Backup|Download|Upload|Remove|Copy|"
                     r"Rename|Start|Stop|Search|Query|Refresh|Apply|Setting|Set|Get|Reset|Discover|Scan)\b")
# Buttons that act on the selected row: greyed with no row selected.
ON_ROW = re.compile(r"^(Modify|Delete|Show|Edit|Detail)\b")
# Context items that stay live where their button is greyed: the menu's
# own rule (the handler refuses what it cannot do).
MENU_LIVE_OVER_BUTTON = {("multicast-channels", "VC OAM Test")}

# (name, menu path, the row to select when it is there, which modes)
LISTS = (
    ("auto-discovery", ("System", "Server Management", "NE Auto-discovery"), None, ("server",)),
    ("ne-user-accounts", ("Configuration", "NE Management", "NE Connection", "NE User Account"),
     "admin", ("server", "direct")),
    ("snmp-communities", ("Configuration", "NE Management", "NE Connection", "SNMP", "SNMP Community"),
     None, ("server", "direct")),
    ("ne-file-list", ("Configuration", "NE Management", "File System List"), None, ("server", "direct")),
    ("ne-config-backups", ("Configuration", "NE Management", "Backup & Restore"), None, ("server", "direct")),
    ("cascaded-remote-nes", ("Configuration", "NE Management", "Cascaded Management", "Cascaded Remote NE"),
     None, ("server", "direct")),
    ("alarm-definitions", ("Configuration", "Profile", "Alarm Definition"), None, ("server", "direct")),
    ("alarm-notification", ("Diagnosis", "NE Alarm", "Alarm Notification"), None, ("server",)),
    ("long-term-pm", ("Performance", "xDSL Long-Term PM"), None, ("server",)),
    ("ipoa-next-hops", ("Configuration", "xDSL", "Next-hop Info for IP over ATM"), None, ("server", "direct")),
    ("vlan-mac-limits", ("Configuration", "xDSL", "VLAN MAC Limit"), None, ("server", "direct")),
    ("trunk-ports", ("Configuration", "Trunk", "Port Setting"), None, ("server", "direct")),
    ("subscribers", ("Configuration", "Subscriber"), None, ("server",)),
    ("adsl-ports", ("Configuration", "xDSL", "ADSL Port Setting"), None, ("server", "direct")),
    ("multicast-channels", ("Configuration", "xDSL", "Multicast Channel"), None, ("server", "direct")),
    ("pvcs", ("Configuration", "xDSL", "VC-to-VLAN"), None, ("server", "direct")),
    ("dhcp-relay-servers", ("Configuration", "xDSL", "DHCP", "DHCP Server for DHCP Relay"), None,
     ("server", "direct")),
    ("configured-fdb", ("Configuration", "xDSL", "Bridge Filtering Database"), None, ("server", "direct")),
)
SETTINGS = (
    ("dhcp-setting", ("Configuration", "xDSL", "DHCP", "DHCP Setting")),
    ("pppoe-setting", ("Configuration", "xDSL", "PPPoE", "PPPoE Setting")),
)


class Run:
    def __init__(self, args):
        self.args = args
        self.step = 0
        self.lines = []
        self.faults = []
        self.d = None
        self.frame = None

    def shot(self, name):
        self.step += 1
        return self.d.shot("%s-%02d-%s" % (self.args.mode, self.step, name))

    def say(self, line):
        print(line, flush=True)
        self.lines.append(line)

    def fault(self, line):
        self.faults.append(line)
        self.say("FAULT: " + line)


def enabled(d, acc):
    try:
        s = acc.getState()
        return s.contains(d.pyatspi.STATE_ENABLED) and s.contains(d.pyatspi.STATE_SENSITIVE)
    except Exception:
        return False


def buttons(d, window):
    return {b.name: enabled(d, b) for b in d.find_all(window, "push button") if b.name}


def menu_path(r, path, timeout=OPEN_LIMIT):
    """Opens the menu path from the frame's menu bar by clicks on the items'
    captions; NotSeen when an item is missing or greyed."""
    d = r.d
    d.activate(r.frame)
    bar = d.find(r.frame, "menu bar", None, "the frame's menu bar")
    node = bar
    for i, name in enumerate(path):
        item = d.wait(lambda: (d.find_all(node, ("menu", "menu item"), name, limit=1) or [None])[0],
                      "menu item %r" % name, timeout=15)
        if not enabled(d, item):
            d.key("Escape", "Escape", "Escape", "Escape")
            raise NotSeen("menu item %r is greyed" % name)
        d.click(item)
        node = item


def close_menus(d):
    d.key("Escape")


def rows_view(d, window):
    views = d.find_all(window, ("tree", "table", "list"))
    return views


def controls_outside(d, window):
    """Controls drawn outside their window (a page that lays them off it)."""
    wx, wy, ww, wh = d.extents(window)
    out = []
    for c in d.find_all(window, ("push button", "radio button", "check box", "text", "combo box",
                                 "spin button", "label")):
        try:
            x, y, w, h = d.extents(c)
        except Exception:  # no place of its own published (NotImplementedError)
            continue
        if w <= 0 or h <= 0:
            continue
        if x < wx - 1 or y < wy - 1 or x + w > wx + ww + 1 or y + h > wy + wh + 1:
            out.append("%s %r at %d,%d %dx%d" % (c.getRoleName(), c.name, x - wx, y - wy, w, h))
    return out


def option_groups(d, window):
    """The radio buttons grouped by their parent: [(group's names, checked)]."""
    groups = {}
    for b in d.find_all(window, desktop.CHOICES):
        try:
            key = (b.parent.path, b.parent.name)
        except Exception:
            key = ("?", "?")
        groups.setdefault(key, []).append((b.name, d.checked(b), enabled(d, b)))
    # A lone box is a yes-or-no of its own, not a group of options.
    return [g for g in groups.values() if len(g) > 1]


def judge_tabs(r, name, window):
    """Each tab of the dialog shown in turn, pictured, its options judged."""
    d = r.d
    for tab in d.find_all(window, "page tab"):
        d.click(tab)
        d.rest_pointer()
        d.stable(box_of(d.extents(window)), "%s's tab %r drawn" % (name, tab.name), timeout=OPEN_LIMIT)
        r.shot("%s-tab-%s" % (name, re.sub(r"\W+", "-", tab.name or "")))
        judge_options(r, "%s tab %r" % (name, tab.name), window)


def judge_options(r, name, window):
    d = r.d
    for group in option_groups(d, window):
        names = [n for n, _, _ in group]
        checked = [n for n, c, _ in group if c]
        r.say("  options %s: checked %s" % (names, checked))
        if not checked:
            r.fault("%s: no option checked in the group %s" % (name, names))
    outside = controls_outside(d, window)
    if outside:
        r.fault("%s: controls outside the window: %s" % (name, outside[:6]))


def context_menu(r, name, cell):
    """The row's context menu (a right-click on it): its items, enabled or not."""
    d = r.d
    known = d.top_windows()
    window = known[-1]
    d.click(cell, button=3)

    def shown():
        # The menu is the list dialog's own child, or a window of its own.
        inner = d.find_all(window, ("popup menu", "menu"), None, limit=1)
        if inner and d.find_all(inner[0], "menu item", None, limit=1):
            return inner[0]
        fresh = [w for w in d.top_windows() if not any(d.same(w, k) for k in known)]
        return next((w for w in fresh if d.find_all(w, "menu item", None, limit=1)), None)
    try:
        popup = d.wait(shown, "the context menu of %s" % name, timeout=10)
    except NotSeen:
        r.shot(name + "-no-context-menu")
        r.say("  windows after the right-click: %s" % d.windows_now())
        d.key("Escape")
        return None
    items = {m.name: enabled(d, m) for m in d.find_all(popup, "menu item") if m.name}
    r.shot(name + "-context-menu")
    d.key("Escape")
    try:
        d.gone(popup, "the context menu to close", timeout=10)
    except NotSeen:
        pass
    return items


def close_dialog(r, window, name):
    d = r.d
    try:
        d.activate(window)
        d.key("Escape")
        d.gone(window, "%s to close by Esc" % name, timeout=20)
        return
    except NotSeen:
        pass
    for caption in ("Close", "Cancel"):
        hits = d.find_all(window, "push button", pattern("^%s" % caption), limit=1)
        if hits:
            d.click(hits[0])
            d.gone(window, "%s to close by %s" % (name, caption), timeout=20)
            return
    raise NotSeen("%s does not close" % name)


def dismiss_boxes(r, known):
    """Message boxes that came up (a failure told): answered by OK, named."""
    d = r.d
    for w in d.top_windows():
        # The program's message boxes bear its own title, as the frame does.
        if any(d.same(w, k) for k in known) or w.name != "Ovram" or d.same(w, r.frame):
            continue
        said = [t for t in d.texts(w) if t][:6]
        ok = d.find_all(w, "push button", pattern("^(OK|Yes|Close)$"), limit=1)
        if ok and len(d.find_all(w, "push button")) <= 3:
            r.say("  a box: %s" % said)
            r.shot("box")
            d.click(ok[0])


def open_dialog(r, name, path):
    d = r.d
    known = d.top_windows()
    try:
        menu_path(r, path)
    except NotSeen as e:
        d.key("Escape", "Escape", "Escape", "Escape")
        r.say("%s: not reached from the menus (%s)" % (name, e))
        return None
    d.new_window(known, "the dialog of %s" % name, "push button", None, timeout=OPEN_LIMIT)
    window = d.wait(lambda: next((w for w in reversed(d.top_windows()) if w.name
                                  and not any(d.same(w, k) for k in known)), None),
                    "the dialog of %s with its title" % name, timeout=OPEN_LIMIT)
    if window.name == "Ovram":
        # A box told a failure over the dialog (or in its place): it is
        # pictured and answered, and the dialog behind it looked at.
        r.shot(name + "-box")
        r.fault("%s: a box on opening: %s" % (name, [t for t in d.texts(window) if t][:4]))
        ok = d.find_all(window, "push button", pattern("^(OK|Yes|Close)$"), limit=1)
        if ok:
            d.click(ok[0])
            d.gone(window, "the box over %s to close" % name, timeout=20)
        behind = [w for w in reversed(d.top_windows()) if w.name and w.name != "Ovram"
                  and not any(d.same(w, k) for k in known)]
        if not behind:
            return None
        window = behind[0]
    # Wait until what the dialog asked for has been read and drawn.
    d.rest_pointer()
    d.stable(box_of(d.extents(window)), "%s drawn" % name, timeout=OPEN_LIMIT)
    return window


def judge_list(r, name, path, wanted_row):
    d = r.d
    base = d.top_windows()
    window = open_dialog(r, name, path)
    if window is None:
        return
    r.say("%s: window %r" % (name, window.name))
    try:
        if name == "subscribers":
            # The selection of subscribers first: its OK lists them all.
            ok = d.find_all(window, "push button", pattern("^(OK|Query)$"), limit=1)
            if ok:
                r.shot(name + "-criteria")
                known = d.top_windows()
                d.click(ok[0])
                window = d.new_window(known, "the subscriber list", "push button", None, timeout=OPEN_LIMIT)
                d.rest_pointer()
                d.stable(box_of(d.extents(window)), "the subscriber list drawn", timeout=OPEN_LIMIT)
        dismiss_boxes(r, base + [window])
        r.shot(name + "-no-selection")
        views = rows_view(d, window)
        before = buttons(d, window)
        r.say("  buttons, no row selected: %s" % before)
        for b, on in before.items():
            if ON_ROW.search(b) and on:
                r.fault("%s: %r live with no row selected" % (name, b))
        outside = controls_outside(d, window)
        if outside:
            r.fault("%s: controls outside the window: %s" % (name, outside[:6]))
        if not views:
            r.say("  no list view found")
        for i, view in enumerate(views):
            try:
                n = view.queryTable().nRows
            except Exception:
                n = -1
            cells = [c.name for c in d.find_all(view, "table cell", limit=12)]
            r.say("  list %d (%s): %d rows; first cells %s" % (i, view.getRoleName(), n, cells))
            first = d.find_all(view, "table cell", limit=1)
            if not first:
                continue
            target = first[0]
            if wanted_row:
                hit = d.find_all(view, "table cell", wanted_row, limit=1)
                if hit:
                    target = hit[0]
                else:
                    r.say("  no row %r" % wanted_row)
            d.activate(window)
            d.click(target)
            try:
                d.wait(lambda: d.selected(target) or any(d.selected(c) for c in d.row_of(target)),
                       "row %r selected" % target.name, timeout=15)
            except NotSeen as e:
                r.fault("%s: a click on row %r does not select it (%s)" % (name, target.name, e))
            d.rest_pointer()
            d.stable(box_of(d.extents(window)), "%s drawn with a row selected" % name, timeout=OPEN_LIMIT)
            r.shot("%s-list%d-row-selected" % (name, i))
            after = buttons(d, window)
            r.say("  buttons, row %r selected: %s" % (target.name, after))
            items = context_menu(r, "%s-list%d" % (name, i), target)
            r.say("  context menu: %s" % items)
            if items:
                for caption, on in items.items():
                    key = caption.replace("&", "").split("\t")[0].rstrip(".").strip()
                    twins = [b for b in after if b.replace("&", "").rstrip(".").strip() == key]
                    if twins and after[twins[0]] != on and not (on and (name, key) in MENU_LIVE_OVER_BUTTON):
                        r.fault("%s: context item %r is %s but its button is %s"
                                % (name, caption, "live" if on else "greyed",
                                   "live" if after[twins[0]] else "greyed"))
            if name == "ne-user-accounts" and wanted_row and target.name == wanted_row:
                dele = [b for b in after if b.startswith("Delete")]
                if dele and after[dele[0]]:
                    r.fault("%s: Delete live with the built-in account %r selected" % (name, wanted_row))
            if name == "trunk-ports":
                open_from_row(r, window, "trunk-port", after)
    except NotSeen as e:
        r.fault("%s: %s" % (name, e))
        r.shot(name + "-failure")
    close_all(r, base)


def open_from_row(r, window, name, live):
    """The row's own dialog (Modify or Show) and its option groups."""
    d = r.d
    caption = next((b for b in ("Modify", "Show", "Modify...", "Show...") if live.get(b)), None)
    if caption is None:
        r.fault("%s: neither Modify nor Show live with a row selected" % name)
        return
    known = d.top_windows()
    d.press(window, caption)
    try:
        dialog = d.new_window(known, "the %s dialog" % name, "push button", None, timeout=OPEN_LIMIT)
    except NotSeen:
        r.shot(name + "-not-opened")
        r.say("  windows after %s: %s" % (caption, d.windows_now()))
        raise
    d.rest_pointer()
    d.stable(box_of(d.extents(dialog)), "%s drawn" % name, timeout=OPEN_LIMIT)
    r.say("%s: window %r" % (name, dialog.name))
    r.shot(name)
    judge_options(r, name, dialog)
    judge_tabs(r, name, dialog)
    close_dialog(r, dialog, name)


def close_all(r, base):
    d = r.d
    for _ in range(4):
        extra = [w for w in d.top_windows() if not any(d.same(w, b) for b in base)]
        if not extra:
            return
        try:
            close_dialog(r, extra[-1], extra[-1].name or "a window")
        except NotSeen as e:
            r.fault("a window stays open: %s" % e)
            return


def judge_setting(r, name, path):
    d = r.d
    base = d.top_windows()
    window = open_dialog(r, name, path)
    if window is None:
        return
    try:
        dismiss_boxes(r, base + [window])
        r.say("%s: window %r" % (name, window.name))
        r.shot(name)
        judge_options(r, name, window)
        judge_tabs(r, name, window)
    except NotSeen as e:
        r.fault("%s: %s" % (name, e))
    close_all(r, base)


def show_ne(r, location):
    """Show NE Data from the NE's context menu in the location tree."""
    d = r.d
    base = d.top_windows()
    cells = d.find_all(location, "table cell")
    ne = ([c for c in cells if c.name == "CO-A-DSLAM-1"] or [c for c in cells if d.selected(c)]
          or cells[-1:])
    if not ne:
        r.fault("ne-dialog: no NE in the location tree")
        return
    d.activate(r.frame)
    d.rest_pointer()
    screen = box_of(d.extents(r.frame))
    before = d.grab()
    d.click(ne[0], button=3)
    try:
        # The context menu is not published to the accessibility bus: it is
        # seen where the screen changed, and its item taken by its mnemonic,
        # as a person's keyboard does.
        d.wait(lambda: desktop.changed_box(before, d.grab(), screen), "the NE's context menu", timeout=20)
        d.stable(screen, "the NE's context menu drawn", timeout=20)
        r.shot("ne-context-menu")
        d.key("s")
        dialog = d.new_window(base, "the NE dialog", "push button", None, timeout=OPEN_LIMIT)
        d.rest_pointer()
        d.stable(box_of(d.extents(dialog)), "the NE dialog drawn", timeout=OPEN_LIMIT)
        r.say("ne-dialog: window %r (from %r)" % (dialog.name, ne[0].name))
        r.shot("ne-dialog")
        judge_options(r, "ne-dialog", dialog)
        judge_tabs(r, "ne-dialog", dialog)
    except NotSeen as e:
        r.fault("ne-dialog: %s" % e)
        r.shot("ne-dialog-failure")
    d.key("Escape")
    close_all(r, base)


def guarded(r, name, step, *args):
    """One dialog's look; a window that went while it was read is told as the
    dialog's fault and the session goes on to the next."""
    base = [w for w in r.d.top_windows() if w.name in ("Ovram", "Location Indicator")]
    try:
        step(*args)
    except NotSeen:
        raise
    except Exception as e:  # an accessible gone under the look
        r.fault("%s: %s: %s" % (name, type(e).__name__, e))
        r.shot(name + "-error")
        close_all(r, base)


def start_direct(args, procs, work):
    ne_port = desktop.free_port(socket.SOCK_DGRAM)
    ini = os.path.join(work, "Ovram.ini")
    for section, key, value in (("SYSTEM", "DIRECTCONTROL", 1), ("SYSTEM", "SERVERIP", "127.0.0.1"),
                                ("SYSTEM", "USERNAME", "admin"), ("LINK", "SNMPPORT", ne_port),
                                ("LINK", "SNMPTRAPPORT", desktop.free_port(socket.SOCK_DGRAM))):
        operator_session.set_ini(args.source, ini, section, key, str(value))
    log = os.path.join(work, "ne-sim.log")
    ne = subprocess.Popen([args.ne_sim, "--port", str(ne_port), "--folder", os.path.join(work, "ne-sim")],
                          stdout=open(log, "w"), stderr=subprocess.STDOUT)
    procs.append(ne)
    desktop.wait_for(lambda: "simulated NE on" in open(log).read(), "the simulated NE to start",
                     alive=lambda: ne.poll() is not None and "the simulated NE ended")


def log_on_direct(d):
    login = d.window(pattern("^Login"), "login dialog")
    direct = d.find(login, desktop.CHOICES, "Control the NE directly")
    d.wait(lambda: d.checked(direct), "'Control the NE directly' ticked")
    d.fill(login, "SNMP Community", "private")
    d.press(login, "Login")
    d.gone(login, "the login dialog to close")
    return d.window("Ovram", "main frame")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--mode", choices=("server", "direct"), required=True)
    p.add_argument("--ovram", required=True)
    p.add_argument("--sim", required=True)
    p.add_argument("--ne-sim", required=True)
    p.add_argument("--source", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--only", default="")
    args = p.parse_args()
    for name in ("ovram", "sim", "ne_sim", "source", "out"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    os.makedirs(args.out, exist_ok=True)
    for old in os.listdir(args.out):
        if old.startswith(args.mode + "-") and old.endswith(".png"):
            os.remove(os.path.join(args.out, old))
    r = Run(args)
    began = time.monotonic()
    procs = []
    work = None
    session = None
    try:
        if args.mode == "server":
            session = operator_session.Session(argparse.Namespace(ovram=args.ovram, sim=args.sim,
                                                                  source=args.source, out=args.out))
            session.start()
            procs = session.procs
            r.d = session.d
            r.frame = operator_session.log_on(session, "admin", "admin")
            operator_session.select_ne(session, r.frame, "CO-A-DSLAM-1")
            client = session.client
        else:
            work = tempfile.mkdtemp(prefix="list-dialogs-")
            subprocess.run(["/usr/bin/python3", os.path.join(args.source, "scripts/refresh-workdir.py"),
                            os.path.join(args.source, "data"), work], check=True, stdout=subprocess.DEVNULL,
                           timeout=60)
            start_direct(args, procs, work)
            bus = desktop.ensure_session_bus()
            if bus is not None:
                procs.insert(0, bus)
            desktop.ensure_accessibility_registry()
            env = dict(desktop.client_environment(), ASAN_OPTIONS="detect_leaks=0:abort_on_error=0")
            client = subprocess.Popen([args.ovram], cwd=work, env=env, stdout=open(os.path.join(work, "client.log"), "w"),
                                      stderr=subprocess.STDOUT)
            procs.append(client)
            r.d = desktop.Desktop(client.pid, args.out,
                                  alive=lambda: client.poll() is not None and "the client ended (%s)" % client.returncode)
            r.frame = log_on_direct(r.d)
        location, _, _ = r.d.frame_views(r.frame)
        r.d.stable(box_of(r.d.extents(r.frame)), "the frame drawn", timeout=OPEN_LIMIT)
        r.shot("frame")
        only = set(filter(None, args.only.split(",")))
        for name, path, row, modes in LISTS:
            if only and name not in only:
                continue
            if args.mode not in modes:
                r.say("%s: not in the %s menus (skipped)" % (name, args.mode))
                continue
            guarded(r, name, judge_list, r, name, path, row)
        for name, path in SETTINGS:
            if not only or name in only:
                guarded(r, name, judge_setting, r, name, path)
        if not only or "ne-dialog" in only:
            guarded(r, "ne-dialog", show_ne, r, location)
        if client.poll() is not None:
            r.fault("the client ended (status %s)" % client.returncode)
    except NotSeen as e:
        r.fault("session stopped: %s" % e)
        try:
            r.shot("failure")
            r.say("windows: %s" % r.d.windows_now())
        except Exception:
            pass
    finally:
        for p in reversed(procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait(timeout=20)
        if work:
            shutil.rmtree(work, ignore_errors=True)
    r.say("the session took %.0f s" % (time.monotonic() - began))
    with open(os.path.join(args.out, "%s-report.txt" % args.mode), "w") as f:
        f.write("\n".join(r.lines) + "\n")
    if r.faults:
        print("%d fault(s); pictures in %s" % (len(r.faults), args.out))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
