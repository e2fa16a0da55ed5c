#!/usr/bin/python3
"""The client as an operator meets it, in server mode, on the real program.

Run on a display of its own (xvfb-run), as the test command does:
    operator_session.py --ovram EXE --sim EXE --source DIR --out DIR

It starts the server simulator and the client as scripts/run.sh does (the
working directory made from data/ by scripts/refresh-workdir.py, the
settings pointed at the simulator), and then acts through the X server's
keyboard and mouse only (xdotool): logs on, selects an NE, has the simulator
send a card alarm and a port alarm, opens and closes common commands with
the keyboard and the mouse, presses Esc in every view, logs out and logs on
again as the viewer, and exits. Every step is grabbed into OUT/session-NN-*.png
for a person to look at; what can be told from outside is checked: the
windows that come and go, what their controls say, the program staying
alive, the requests the simulator took, and the colours of the tree, the
map, the rack and the summary.

What it acts on is found by what it says (tests/support/desktop.py): windows
by title, controls by caption, rows and tabs by text. Every wait is on a
condition and bounded; the step that failed is named, with the picture taken.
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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import desktop  # noqa: E402
from desktop import NotSeen as SessionError, free_port, pattern, red_pixels, orange_pixels, box_of  # noqa: E402

# How long the pointer rests on a map marker before it comes to rest there
# again, when the marker's tip was not seen.
TIP_AGAIN_S = 5


def set_ini(source, path, section, key, value):
    """One key of the client's configuration, written as scripts/run.sh writes it."""
    subprocess.run(["bash", "-c", 'source scripts/run-common.sh && set_ini "$@"', "set_ini", path, section, key, value],
                   cwd=source, check=True, timeout=60)


class Session:
    def __init__(self, args):
        self.args = args
        self.out = args.out
        self.step = 0
        self.procs = []
        self.failures = []
        os.makedirs(self.out, exist_ok=True)
        for old in os.listdir(self.out):
            if old.startswith("session-") and old.endswith(".png"):
                os.remove(os.path.join(self.out, old))
        self.work = tempfile.mkdtemp(prefix="operator-session-")
        self.client = None
        self.control_port = 0
        self.d = None

    # ---- peers ---------------------------------------------------------

    def start(self):
        source = self.args.source
        subprocess.run(["/usr/bin/python3", os.path.join(source, "scripts/refresh-workdir.py"),
                        os.path.join(source, "data"), self.work], check=True, stdout=subprocess.DEVNULL,
                       timeout=60)
        ini = os.path.join(self.work, "Ovram.ini")
        port = free_port()
        self.control_port = free_port()
        log = open(os.path.join(self.work, "server-sim.log"), "w")
        sim = subprocess.Popen([self.args.sim, "--port", str(port), "--control-port", str(self.control_port),
                                "--data", os.path.join(source, "tools/server_sim/network.dat")],
                               stdout=log, stderr=subprocess.STDOUT)
        self.procs.append(sim)
        desktop.wait_for(lambda: "listening" in open(log.name).read(), "the simulator to listen",
                         alive=lambda: sim.poll() is not None and "the simulator ended")
        set_ini(source, ini, "SYSTEM", "DIRECTCONTROL", "0")
        set_ini(source, ini, "SYSTEM", "SERVERIP", "127.0.0.1")
        set_ini(source, ini, "LINK", "SERVERPORT", str(port))
        set_ini(source, ini, "LINK", "SERVERTRAPPORT", str(free_port(socket.SOCK_DGRAM)))
        bus = desktop.ensure_session_bus()
        if bus is not None:
            self.procs.insert(0, bus)
        desktop.ensure_accessibility_registry()
        self.client_log = open(os.path.join(self.work, "client.log"), "w")
        self.client = subprocess.Popen([self.args.ovram], cwd=self.work, env=desktop.client_environment(),
                                       stdout=self.client_log, stderr=subprocess.STDOUT)
        self.procs.append(self.client)
        self.d = desktop.Desktop(self.client.pid, self.out, alive=self.ended)

    def stop(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait(timeout=20)

    def control(self, line):
        with socket.create_connection(("127.0.0.1", self.control_port), timeout=30) as s:
            s.sendall((line + "\n").encode())
            answer = b""
            while not answer.endswith(b"\n"):
                chunk = s.recv(65536)
                if not chunk:
                    break
                answer += chunk
        return answer.decode().strip()

    # ---- the screen --------------------------------------------------------

    def alive(self):
        return self.client.poll() is None

    def ended(self):
        if self.client is not None and not self.alive():
            return "the client ended (status %s)" % self.client.returncode
        return None

    def wait(self, condition, what, timeout=desktop.STEP_TIMEOUT):
        return self.d.wait(condition, what, timeout)

    def shot(self, name):
        """Grabs the whole screen into the next numbered picture."""
        self.step += 1
        return self.d.shot("session-%02d-%s" % (self.step, name))

    def check(self, ok, what):
        if not ok:
            self.failures.append(what)
            print("FAILED: " + what, flush=True)
        else:
            print("ok: " + what, flush=True)
        return ok


def log_on(s, user, password):
    d = s.d
    login = d.window(pattern("^Login"), "login dialog")
    s.shot("login-" + user)
    # Server mode, as the settings say: the box for direct control is clear.
    direct = d.find(login, desktop.CHOICES, "Control the NE directly")
    d.wait(lambda: not d.checked(direct), "'Control the NE directly' clear in the login dialog")
    d.fill(login, "User", user)
    d.fill(login, "Password", password)
    s.shot("login-" + user + "-typed")
    d.press(login, "Login")
    d.gone(login, "login dialog to close")
    frame = d.window("Ovram", "main frame")
    # Logged on to the server: the status bar says where to.
    d.find(frame, "label", pattern("^Connected"), "the status bar's 'Connected'")
    return frame


def answer_yes(s, what):
    """A question box (the program's own message box) answered by its Yes."""
    s.d.answer(what, "Yes", lambda: s.shot(what.replace(" ", "-")))


def select_ne(s, frame, name):
    """Finds the NE by name (Ctrl+F, the search dialog) as a person would."""
    d = s.d
    known = d.top_windows()
    d.activate(frame)
    d.key("ctrl+f")
    search = d.new_window(known, "search dialog", "push button", "OK")
    d.choose(search, "NE")
    d.fill(search, "Name:", name)
    s.shot("search-" + name)
    d.press(search, "OK")
    d.gone(search, "search dialog to close")
    # The selection's name above the views says the NE.
    d.find(frame, "label", "[%s]" % name, "the NE's name above the views")


def open_tab(s, frame, name):
    d = s.d
    tab = d.find(frame, "page tab", name, "the view tab %r" % name)
    d.click(tab)
    d.wait(lambda: d.selected(tab), "the view tab %r chosen" % name)


def map_shows_alarm(s, frame, view, quiet, name, address):
    """The NE's marker on the map takes the alarm colour. The marker is where
    the map changed since `quiet` (the map before the alarms) and turned red;
    the pointer resting there shows the NE's address as the marker's tip,
    so the red is the NE's and not another's."""
    d = s.d
    open_tab(s, frame, "Geographics")
    d.rest_pointer()

    def alarm_on_map():
        now = d.grab()
        box = desktop.changed_box(quiet, now, view)
        return box if box is not None and red_pixels(now, box) > red_pixels(quiet, box) else None
    try:
        marker = s.wait(alarm_on_map, "the alarm colour on the map")
    except SessionError as e:
        s.shot("map-alarms")
        s.check(False, "the map shows %s's alarm: %s" % (name, e))
        return
    d.stable(view, "the map drawn with the alarms")
    after = s.shot("map-alarms")
    marker = desktop.changed_box(quiet, after, view) or marker
    s.check(red_pixels(after, marker) > red_pixels(quiet, marker),
            "the map shows the alarm in red where it changed (%d red pixels before, %d after)"
            % (red_pixels(quiet, marker), red_pixels(after, marker)))
    centre = ((marker[0] + marker[2]) // 2, (marker[1] + marker[3]) // 2)
    pointed_at = time.monotonic()
    d.point(*centre)

    def tip_shown():
        nonlocal pointed_at
        if any(address in (w.name or "") or d.says(w, pattern(re.escape(address))) for w in d.top_windows()):
            return True
        # A tip shows for some seconds once the pointer comes to rest; on a
        # busy machine it can come and go between two looks. Like a person
        # who missed it, the pointer leaves the marker and comes back.
        if time.monotonic() - pointed_at > TIP_AGAIN_S:
            d.rest_pointer()
            d.point(*centre)
            pointed_at = time.monotonic()
        return False
    try:
        d.wait(tip_shown, "the tip %r on the marker" % address)
        s.shot("map-marker-tip")
        s.check(True, "the red marker is %s's (its tip says %s)" % (name, address))
    except SessionError as e:
        s.shot("map-marker-tip")
        s.check(False, "the red marker is %s's: %s; windows %s" % (name, e, d.windows_now()))
    d.rest_pointer()


def change_definition_severity(s, frame, right, summary):
    """A minor controller alarm made critical in the NE's alarm definitions:
    the rack's controller turns red without a new alarm from the NE."""
    d = s.d
    rack = box_of(d.extents(right))
    d.rest_pointer()
    d.stable(rack, "the rack drawn before the controller's alarm")
    quiet = d.grab()
    s.check(s.control("notify-alarm 1 10500 40 3") == "ok", "the simulator sends a minor controller alarm (MEMHIGH)")
    # The controller is where the rack changes: its ALM indicator lights.
    controller = s.wait(lambda: desktop.changed_box(quiet, d.grab(), rack), "the rack to show the controller's alarm")
    d.stable(rack, "the rack drawn after the controller's alarm")
    controller = desktop.changed_box(quiet, d.grab(), rack) or controller
    cx, cy = (controller[0] + controller[2]) // 2, (controller[1] + controller[3]) // 2
    d.point(cx, cy)
    d.xdo("click", "1")
    d.rest_pointer()
    d.stable(rack, "the rack drawn after a click on the controller")
    before = s.shot("controller-minor")
    critical = d.summary_count(summary, "Critical")
    led = (controller[0] - 4, controller[1] - 4, controller[2] + 4, controller[3] + 4)
    known = d.top_windows()
    d.activate(frame)
    d.key("alt+c", "f", "d")  # Configuration, Profile, Alarm Definition
    definitions = d.new_window(known, "alarm definition list", "push button", "Modify")
    table = d.find(definitions, "tree", None, "the list of alarm definitions")
    d.wait(lambda: d.row_cell(table, "MEMHIGH"), "the row MEMHIGH in the alarm definition list")
    d.activate(definitions)
    d.select_row(table, "MEMHIGH")
    s.shot("definition-list-memhigh")
    known = d.top_windows()
    d.press(definitions, "Modify")
    definition = d.new_window(known, "alarm definition", "push button", "OK")
    # The right definition opened (its name as a label, not a row of the
    # alarms that may suppress it), or the session stops here with its picture.
    d.wait(lambda: d.find_all(definition, "label", "Alarm Name:", limit=1), "the alarm definition's name")
    named = [t.name for t in d.find_all(definition, "label")]
    if "MEMHIGH" not in named:
        s.shot("definition-not-memhigh")
        raise SessionError("the alarm definition dialog is not MEMHIGH's: it says %s" % named)
    d.choose(definition, "Critical")
    s.shot("definition-critical")
    d.press(definition, "OK")
    answer_yes(s, "modify question")
    d.gone(definition, "alarm definition to close")
    d.wait(lambda: [c for c in d.row_of(d.row_cell(table, "MEMHIGH")) if c.name == "Critical"],
           "MEMHIGH listed as Critical")
    s.shot("definition-list-after")
    d.activate(definitions)
    d.key("Escape")
    d.gone(definitions, "alarm definition list to close by Esc")
    d.rest_pointer()
    s.wait(lambda: d.summary_count(summary, "Critical") > critical,
           "the summary to count the controller's alarm as critical (%d before)" % critical)
    base = red_pixels(before, led)
    try:
        s.wait(lambda: red_pixels(d.grab(), led) > base, "red on the controller", timeout=60)
    except SessionError:
        pass  # the check below names it, with the picture
    after = s.shot("controller-critical")
    s.check(red_pixels(after, led) > base,
            "the controller turns red once its alarm's definition is critical")


def held_alarm_shows(s, view, ne, first):
    """The major loss of signal the server held before the log-on (port 1 of
    the card in slot 1) is drawn on the first selection: the tree's icon and
    the rack show orange where its clear takes it away. The alarm is raised
    again before going on; the rack's picture with it is returned."""
    d = s.d
    s.check(orange_pixels(first, ne) > 0, "the tree shows the NE's held major alarm on the first selection")
    s.check(s.control("notify-alarm 1 10101 0 0") == "ok", "the simulator clears the held port alarm")
    s.wait(lambda: desktop.changed_box(first, d.grab(), view), "the rack to show the held alarm's clear")
    d.stable(view, "the rack drawn after the held alarm's clear")
    cleared = s.shot("held-alarm-cleared")
    where = desktop.changed_box(first, cleared, view)
    s.check(where is not None and orange_pixels(first, where) > orange_pixels(cleared, where),
            "port 1 and the card's ALM showed the held alarm in orange on the first selection")
    s.check(s.control("notify-alarm 1 10101 2 2") == "ok", "the simulator raises the port alarm again")
    s.wait(lambda: orange_pixels(d.grab(), view) >= orange_pixels(first, view), "the port alarm back in the rack")
    s.wait(lambda: orange_pixels(d.grab(), ne) > 0, "the port alarm back on the NE in the tree")
    d.stable(view, "the rack drawn with the port alarm again")
    return s.shot("held-alarm-again")


def summary_lists_agree(s, frame, summary):
    """Each severity's count in the summary is the number of rows the list
    behind it shows, and the list leaves the count as it was. In server mode
    the NE's own rows count too: the server counts them in its summary, and
    an NE's own row keeps the severity of its own alarm (only direct control
    raises it to its equipment's, and there the NE's row is left out)."""
    d = s.d
    for severity in ("Critical", "Major", "Minor"):
        listed = d.severity_list(frame, summary, severity, lambda: s.shot("summary-list-" + severity.lower()))
        s.check(desktop.list_agrees(listed), "the %s list agrees with the summary: %s" % (severity, listed))
        s.check(d.summary_count(summary, severity) == listed["summary"],
                "the summary keeps %d %s after its list (now %d)"
                % (listed["summary"], severity, d.summary_count(summary, severity)))


def port_alarm_and_clear(s, view, quiet):
    """The README's port alarm (port 5 of slot 1, major loss of signal) and its
    clear: the port stays drawn while alarmed, in orange, and comes back as it
    was before any alarm (`quiet`, a picture of the rack before them)."""
    d = s.d
    d.rest_pointer()
    d.stable(view, "the rack drawn before the port's clear")
    alarmed = d.grab()
    s.check(s.control("notify-alarm 1 10105 0 0") == "ok", "the simulator clears port 5's alarm")
    s.wait(lambda: desktop.changed_box(alarmed, d.grab(), view), "the rack to show port 5's clear")
    d.stable(view, "the rack drawn after port 5's clear")
    cleared = s.shot("port-cleared")
    port = desktop.changed_box(alarmed, cleared, view)
    s.check(port is not None and cleared.crop(port).tobytes() == quiet.crop(port).tobytes(),
            "port 5 is drawn after its clear as before any alarm")
    s.check(s.control("notify-alarm 1 10105 2 2") == "ok", "the simulator sends the README's port alarm")
    s.wait(lambda: desktop.changed_box(cleared, d.grab(), view), "the rack to show port 5's alarm")
    d.stable(view, "the rack drawn with port 5's alarm")
    again = s.shot("port-alarm")
    where = desktop.changed_box(cleared, again, view)
    s.check(where is not None and orange_pixels(again, where) > 0,
            "port 5 is drawn in orange while its alarm stands (%s)" % (where,))
    s.check(s.control("notify-alarm 1 10105 0 0") == "ok", "the simulator clears port 5's alarm again")
    s.wait(lambda: desktop.changed_box(again, d.grab(), view), "the rack to show port 5's second clear")
    d.stable(view, "the rack drawn after port 5's second clear")
    back = s.shot("port-cleared-again")
    s.check(where is not None and back.crop(where).tobytes() == quiet.crop(where).tobytes(),
            "port 5 turns back to its look before any alarm")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--ovram", required=True)
    p.add_argument("--sim", required=True)
    p.add_argument("--source", required=True)
    p.add_argument("--out", required=True)
    args = p.parse_args()
    for name in ("ovram", "sim", "source", "out"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    if not shutil.which("xdotool"):
        print("xdotool is missing (scripts/deps.sh installs it)")
        return 1
    s = Session(args)
    began = time.monotonic()
    try:
        s.start()
        session(s)
    except SessionError as e:
        s.failures.append(str(e))
        print("FAILED: %s" % e, flush=True)
        try:
            s.shot("failure")
            print("windows: %s" % s.d.windows_now())
        except Exception:  # the picture is a help, not the verdict
            pass
    finally:
        s.stop()
        print("client log: %s" % open(os.path.join(s.work, "client.log")).read()[-4000:])
    print("the session took %.0f s" % (time.monotonic() - began))
    if s.failures:
        print("%d step(s) failed; pictures in %s" % (len(s.failures), s.out))
        return 1
    shutil.rmtree(s.work, ignore_errors=True)
    print("pictures in %s" % s.out)
    return 0


def session(s):
    d = s.d
    frame = log_on(s, "admin", "admin")
    location, summary, right = d.frame_views(frame)
    s.shot("frame")
    _, _, fw, fh = d.extents(frame)
    s.check(fw >= 1400 and fh >= 850, "the frame opens at the screen's size (%d x %d)" % (fw, fh))

    # An NE selected: its rack shows its cards (the server is asked for them).
    select_ne(s, frame, "CO-A-DSLAM-1")
    seen = []

    def asked():
        seen[:] = [s.control("requests")]
        return "49/2/1/" in seen[0] and "25/2/1/" in seen[0]
    try:
        s.wait(asked, "boards and alarms queries of the selected NE", timeout=60)
    except SessionError as e:
        raise SessionError("%s (the simulator took: %s)" % (e, seen[0] if seen else "nothing"))
    s.shot("ne-selected")
    location, summary, right = d.frame_views(frame)
    view = box_of(d.extents(right))
    ne = box_of(d.extents(d.find(location, "table cell", "CO-A-DSLAM-1", "the NE in the location tree")))
    # The map: the NE's location on its geographic view, before the alarms.
    open_tab(s, frame, "Geographics")
    d.rest_pointer()
    d.stable(view, "the map drawn")
    map_before = s.shot("map")
    # The rack: the NE's first view tab.
    open_tab(s, frame, "Rack")
    d.rest_pointer()
    d.stable(view, "the rack drawn")
    before = held_alarm_shows(s, view, ne, s.shot("rack"))
    critical = d.summary_count(summary, "Critical")

    # A critical card alarm and a major port alarm from the simulator.
    s.check(s.control("notify-alarm 1 10100 4 1") == "ok", "the simulator sends a card alarm")
    s.check(s.control("notify-alarm 1 10105 2 2") == "ok", "the simulator sends a port alarm")
    try:
        s.wait(lambda: red_pixels(d.grab(), view) > red_pixels(before, view), "red in the rack")
        s.wait(lambda: red_pixels(d.grab(), ne) > red_pixels(before, ne), "red on the NE in the tree")
        s.wait(lambda: d.summary_count(summary, "Critical") > critical, "one more critical alarm in the summary")
    except SessionError as e:
        s.check(False, str(e))
    after = s.shot("alarms")
    s.check(red_pixels(after, view) > red_pixels(before, view), "the rack shows the critical card in red")
    s.check(red_pixels(after, ne) > red_pixels(before, ne), "the tree shows the NE in red")
    s.check(d.summary_count(summary, "Critical") > critical,
            "the summary counts the critical alarm (%d before)" % critical)
    map_shows_alarm(s, frame, view, map_before, "CO-A-DSLAM-1", "127.0.0.11")
    open_tab(s, frame, "Rack")

    change_definition_severity(s, frame, right, summary)
    port_alarm_and_clear(s, view, before)
    summary_lists_agree(s, frame, summary)

    # Common commands by keyboard: Client Options (System menu), closed by Esc.
    known = d.top_windows()
    d.activate(frame)
    d.key("alt+s", "o")
    options = d.new_window(known, "client options", "push button", pattern("^(OK|Cancel)$"))
    s.shot("client-options")
    d.activate(options)
    d.key("Escape")
    d.gone(options, "client options to close by Esc")
    # ... and About by the mouse, closed by its OK button.
    known = d.top_windows()
    d.activate(frame)
    d.key("alt+h", "a")
    about = d.new_window(known, "about box", "push button", "OK")
    s.shot("about")
    d.press(about, "OK")
    d.gone(about, "about box to close by its OK")

    # Esc in every view leaves it in place.
    views = (("tree", d.find(location, "table cell", "CO-A-DSLAM-1")),
             ("summary", d.find(summary, "table cell", "Critical")), ("right", right))
    for name, target in views:
        place = d.extents(target)
        d.activate(frame)
        d.click(target)
        d.key("Escape")
        d.rest_pointer()
        s.wait(lambda: d.showing(target) and d.extents(target) == place, "the %s in its place after Esc" % name)
        s.shot("esc-in-" + name)
    s.check(s.alive(), "the client is alive after Esc in each view")
    s.check(d.find_all(frame, "label", pattern(r"^\[CO-A-DSLAM-1\]"), limit=1) != [],
            "the NE stays selected after Esc")

    # Logout and a log-on as the viewer: the program stays.
    d.activate(frame)
    d.key("ctrl+l")
    answer_yes(s, "logout question")
    frame = log_on(s, "viewer", "viewer1")
    d.frame_views(frame)
    s.shot("viewer-frame")
    s.check(s.alive(), "the client stays after logout and a new log-on")
    d.activate(frame)
    d.key("alt+c")
    d.find(frame, "menu item", "Location Management", "the Configuration menu open")
    s.shot("viewer-configuration-menu")
    d.key("Escape")

    # Exit from the File menu's Exit (Ctrl+Q), answered Yes.
    d.activate(frame)
    d.key("ctrl+q")
    # The program ends: nothing of it is waited for but its end.
    d.answer("exit question", "Yes", lambda: s.shot("exit-question"), wait_gone=False)
    try:
        s.client.wait(timeout=desktop.STEP_TIMEOUT)
    except subprocess.TimeoutExpired:
        pass
    s.check(not s.alive(), "the client ends after Exit")
    s.check(s.client.returncode == 0, "the client ends with status 0 (%s)" % s.client.returncode)


if __name__ == "__main__":
    sys.exit(main())
