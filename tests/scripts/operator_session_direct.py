#!/usr/bin/python3
"""The client in direct control as an operator meets it, on the real
executable and a real X display (run under xvfb-run by the test command):
start as scripts/run-direct.sh does, log on, see the NE's rack, send a card
and a port alarm with snmptrap, stop the NE's agent and open a dialog, start
the agent again, press Esc in the views, log out and on again, exit. Every
step is grabbed to a PNG under the pictures folder.

  operator_session_direct.py BUILD_DIR SOURCE_DIR

What it acts on is found by what it says (tests/support/desktop.py): windows
by title, controls by caption, views by their kind. Every wait is on a
condition and bounded, so that a busy machine only makes the session slower."""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import desktop  # noqa: E402
from desktop import NotSeen, box_of, changed_box, orange_pixels, pattern  # noqa: E402

BUILD = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.getcwd()
SOURCE = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.dirname(
    os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CLIENT = os.path.join(BUILD, "app", "main", "ovram")
NE_SIM = os.path.join(BUILD, "tools", "ne_sim", "ovram-ne-sim")
PICTURES = os.path.join(BUILD, "tests", "session-direct")
ENT = "1.3.6.1.4.1.32473.1300"
ALARM_COLUMN = ENT + ".2.12.1.3.1.1."
# The frame's refresh (FRAMEREFRESHTIME 10 ticks of 100 ms) and the
# notifications applied each second: what a trap changes shows within two
# refreshes; a loaded machine gets more.
FOLLOW_LIMIT = 30
# The client reads the NE's alarm table again every few seconds (an alarm the
# table lacks went within 12 s): an alarm watched this long has met a poll.
POLL_ROUND_WATCH = 25


def set_ini(path, section, key, value):
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    current, done, out = "", False, []
    for line in lines:
        text = line.strip()
        if text.startswith("[") and text.endswith("]"):
            if current == section and not done:
                out.append("%s=%s" % (key, value))
                done = True
            current = text[1:-1].strip().upper()
        elif current == section and text.split("=", 1)[0].strip().upper() == key and not done:
            out.append("%s=%s" % (key, value))
            done = True
            continue
        out.append(line)
    if not done:
        if current != section:
            out.append("[%s]" % section)
        out.append("%s=%s" % (key, value))
    with open(path, "w", encoding="latin-1") as f:
        f.write("\n".join(out) + "\n")


class DirectSession(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="ovram-session-")
        cls.work = os.path.join(cls.tmp, "run-direct")
        cls.children = []
        subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "refresh-workdir.py"),
                        os.path.join(SOURCE, "data"), cls.work], check=True, capture_output=True, timeout=60)
        cls.ne_port = desktop.free_port(socket.SOCK_DGRAM)
        cls.trap_port = desktop.free_port(socket.SOCK_DGRAM)
        ini = os.path.join(cls.work, "Ovram.ini")
        for section, key, value in (("SYSTEM", "DIRECTCONTROL", 1), ("SYSTEM", "SERVERIP", "127.0.0.1"),
                                    ("SYSTEM", "USERNAME", "admin"), ("LINK", "SNMPPORT", cls.ne_port),
                                    ("LINK", "SNMPTRAPPORT", cls.trap_port)):
            set_ini(ini, section, key, value)
        cls.start_ne()
        cls.bus = desktop.ensure_session_bus()
        desktop.ensure_accessibility_registry()
        env = dict(desktop.client_environment(), ASAN_OPTIONS="detect_leaks=0:abort_on_error=0")
        cls.client_log = open(os.path.join(cls.tmp, "client.log"), "w")
        cls.client = subprocess.Popen([CLIENT], cwd=cls.work, env=env, stdout=cls.client_log,
                                      stderr=subprocess.STDOUT)
        cls.d = desktop.Desktop(cls.client.pid, PICTURES, alive=cls.ended)

    @classmethod
    def ended(cls):
        if cls.client.poll() is not None:
            return "the client ended (status %s)" % cls.client.returncode
        return None

    @classmethod
    def start_ne(cls):
        log = os.path.join(cls.tmp, "ne-sim.log")
        if getattr(cls, "ne_log", None):
            cls.ne_log.close()
        cls.ne_log = open(log, "w")
        cls.ne = subprocess.Popen([NE_SIM, "--port", str(cls.ne_port), "--folder", os.path.join(cls.work, "ne-sim")],
                                  stdout=cls.ne_log, stderr=subprocess.STDOUT)
        def said():
            with open(log) as f:
                return f.read()

        try:
            desktop.wait_for(lambda: "simulated NE on" in said(), "the simulated NE to start",
                             alive=lambda: cls.ne.poll() is not None and "the simulated NE ended")
        except NotSeen as e:
            raise AssertionError("%s: %s" % (e, said()))

    @classmethod
    def stop_ne(cls):
        if cls.ne.poll() is None:
            cls.ne.send_signal(signal.SIGTERM)
            try:
                cls.ne.wait(30)
            except subprocess.TimeoutExpired:
                cls.ne.kill()
                cls.ne.wait(10)

    @classmethod
    def tearDownClass(cls):
        try:
            cls.d.shot("99-last")
        except Exception:  # the picture is a help, not the verdict
            pass
        cls.client_log.flush()
        with open(os.path.join(cls.tmp, "client.log"), errors="replace") as f:
            tail = f.read()[-3000:]
        if tail:
            print("client's output:\n" + tail, file=sys.stderr)
        if cls.client.poll() is None:
            cls.client.kill()
            cls.client.wait(30)
        cls.stop_ne()
        if cls.bus is not None:
            cls.bus.terminate()
            cls.bus.wait(30)
        cls.ne_log.close()
        cls.client_log.close()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def trap(self, entity, kind, bits, severity):
        argv = ["/usr/bin/snmptrap", "-v2c", "-c", "public", "127.0.0.1:%d" % self.trap_port, "", ENT + ".3.1"]
        for column, (t, v) in enumerate((("i", entity), ("i", kind), ("i", kind), ("u", bits),
                                         ("u", int(time.time())), ("i", severity)), start=1):
            argv += ["%s%d.%d" % (ALARM_COLUMN, column, entity), t, str(v)]
        r = subprocess.run(argv, capture_output=True, text=True, timeout=30)
        self.assertEqual(r.returncode, 0, r.stderr)

    def raise_in_table(self, entity, bits, severity):
        """The NE's own alarm row of the entity changed as the NE changes it
        before its trap: the alarm poll reads the table again every round,
        and a trap the table does not hold would be undone by it."""
        when = int(time.time())
        argv = ["/usr/bin/snmpset", "-v2c", "-c", "private", "127.0.0.1:%d" % self.ne_port]
        for column, (t, v) in ((4, ("u", bits)), (5, ("u", when)), (6, ("i", severity))):
            argv += ["%s%d.%d" % (ALARM_COLUMN, column, entity), t, str(v)]
        r = subprocess.run(argv, capture_output=True, text=True, timeout=30)
        self.assertEqual(r.returncode, 0, r.stderr)

    def alive(self):
        self.assertIsNone(self.client.poll(), "the client ended")

    def log_on(self, picture):
        d = self.d
        login = d.window(pattern("^Login"), "login dialog")
        # Direct control, as the settings say, and the user's name filled in
        # from the last log-on: only the community is typed.
        direct = d.find(login, desktop.CHOICES, "Control the NE directly")
        d.wait(lambda: d.checked(direct), "'Control the NE directly' ticked in the login dialog")
        user = d.find(login, desktop.EDITS, "User")
        d.wait(lambda: d.text(user) == "admin", "the last user's name in the login dialog")
        d.fill(login, "SNMP Community", "private")
        d.shot(picture)
        d.press(login, "Login")
        d.gone(login, "the login dialog to close")
        frame = d.window("Ovram", "main frame")
        self.views = d.frame_views(frame)
        return frame

    def region(self, name):
        """A view of the frame, as a screen box (left, top, right, bottom):
        the location tree, the alarm summary and the right view (the rack)."""
        location, summary, right = self.views
        return box_of(self.d.extents({"tree": location, "summary": summary, "rack": right}[name]))

    def changed_within(self, box, before, limit):
        """Seconds until the box differs from `before`, or None."""
        start = time.monotonic()
        try:
            self.d.wait(lambda: self.d.grab().crop(box).tobytes() != before, "a change", limit)
        except NotSeen:
            return None
        return time.monotonic() - start

    def follow(self, what, send, names, required):
        """Sends a trap and measures how long each view takes to show it."""
        d = self.d
        d.rest_pointer()
        boxes = {n: self.region(n) for n in names}
        # What the last step left (a menu closing, the indicator showing) is drawn.
        for n in names:
            d.stable(boxes[n], "the %s drawn before %s" % (n, what))
        shot = d.grab()
        before = {n: shot.crop(boxes[n]).tobytes() for n in names}
        send()
        took = {}
        for n in names:
            took[n] = self.changed_within(boxes[n], before[n], FOLLOW_LIMIT)
        d.shot(what)
        print("%s: %s" % (what, ", ".join("%s %s" % (n, "%.1f s" % t if t is not None else "unchanged")
                                            for n, t in took.items())), flush=True)
        for n in required:
            self.assertIsNotNone(took[n], "%s: the %s did not follow" % (what, n))
        return took

    def box(self, what, timeout=desktop.STEP_TIMEOUT):
        """A message box (captioned with the program's title, as the frame is)."""
        return self.d.window("Ovram", what, exclude=[self.frame], timeout=timeout)

    def boxes_now(self):
        return [w for w in self.d.top_windows() if w.name == "Ovram" and not self.d.same(w, self.frame)]

    def open_system_time(self):
        d = self.d
        d.activate(self.frame)
        d.key("alt+c", "m", "s")
        return d.window(pattern("NE System Time"), "NE System Time")

    def ne_sim_alarm(self, *args):
        """The simulated NE's own alarm command, as the README gives it, aimed
        at this session's NE and trap port."""
        r = subprocess.run([NE_SIM, "alarm", "--port", str(self.ne_port), "--trap-port", str(self.trap_port)]
                           + [str(a) for a in args], capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def alarm_by_command_stays(self):
        """The README's port alarm raised through the NE (port 7 of slot 3,
        major loss of signal) shows in the rack and the summary, is still
        there after the client's alarm poll has read the table again, and
        goes with its clear: the port looks as before the alarm."""
        d = self.d
        summary = self.views[1]
        rack = self.region("rack")
        d.rest_pointer()
        d.stable(rack, "the rack drawn before the NE's port alarm")
        quiet = d.grab()
        major = d.summary_count(summary, "Major")
        self.ne_sim_alarm(10307, 64, 2, 2)
        d.wait(lambda: changed_box(quiet, d.grab(), rack), "the rack to show the NE's port alarm")
        d.wait(lambda: d.summary_count(summary, "Major") == major + 1,
               "the summary to count the NE's port alarm (%d major before)" % major)
        d.stable(rack, "the rack drawn with the NE's port alarm")
        alarmed = d.shot("04a-port-alarm-by-the-ne")
        port = changed_box(quiet, alarmed, rack)
        self.assertGreater(orange_pixels(alarmed, port), 0, "the port's alarm is not drawn in orange")
        watched = time.monotonic()
        while time.monotonic() - watched < POLL_ROUND_WATCH:
            now = d.grab()
            self.assertEqual(now.crop(port).tobytes(), alarmed.crop(port).tobytes(),
                             "the NE's port alarm went after %.1f s" % (time.monotonic() - watched))
            self.assertEqual(d.summary_count(summary, "Major"), major + 1,
                             "the summary lost the NE's port alarm after %.1f s" % (time.monotonic() - watched))
            time.sleep(1)
        d.shot("04b-port-alarm-after-polls")
        self.ne_sim_alarm(10307, 64, 0)
        d.wait(lambda: d.grab().crop(port).tobytes() == quiet.crop(port).tobytes(),
               "the port to look as before its alarm after the clear")
        d.wait(lambda: d.summary_count(summary, "Major") == major, "the summary back to %d major" % major)
        d.shot("04c-port-alarm-cleared")

    def summary_lists_agree(self):
        """Each severity's count in the summary is the number of rows the NE's
        active alarm list behind it shows, less the NE's own row: the NE's
        row shows the worst of its own alarm and its equipment's (a card's
        failure lists the card and the NE), while the summary counts the
        shelves, cards and ports, each failure once."""
        d = self.d
        summary = self.views[1]
        for severity in ("Critical", "Major", "Minor"):
            listed = d.severity_list(self.frame, summary, severity,
                                     lambda: d.shot("04d-summary-list-" + severity.lower()))
            # Each severity is told on its own; the session goes on to the rest.
            with self.subTest(severity=severity):
                self.assertTrue(desktop.list_agrees(listed, leave_out_ne=True),
                                "the %s list, less the NE's own row, disagrees with the summary: %s"
                                % (severity, listed))
                self.assertEqual(d.summary_count(summary, severity), listed["summary"],
                                 "the summary's %s changed by its list" % severity)

    def shows_out_of_service(self, running):
        """A stopped NE is out of service everywhere it is drawn: the status
        bar says the link is down, the tree's icon changes, and the rack no
        longer shows the cards' green (run LEDs, ports); `running` is the
        screen before the stop."""
        d = self.d
        d.find(self.frame, "label", pattern(r"^Disconnect"), "'Disconnect' in the status bar")
        tree, rack = self.region("tree"), self.region("rack")
        d.wait(lambda: changed_box(running, d.grab(), tree), "the tree to show the stopped NE")
        green_before = green_pixels(running, rack)
        d.wait(lambda: green_pixels(d.grab(), rack) * 2 < green_before,
               "the rack to draw the cards out of service (%d green before)" % green_before)

    def test_session(self):
        d = self.d
        self.frame = self.log_on("01-login")
        self.alive()
        location, summary, right = self.views
        d.stable(self.region("tree"), "the location tree drawn after the log-on")
        d.shot("02-frame-after-log-on")
        # The location indicator floats over the rack; View > Location
        # Indicator hides it and shows it again.
        indicator = d.window("Location Indicator", "the location indicator after the log-on")
        d.stable(self.region("rack"), "the right pane drawn after the log-on")
        placed = d.extents(indicator)
        d.activate(self.frame)
        d.key("alt+v", "l")
        d.gone(indicator, "the location indicator to hide by View > Location Indicator")
        d.activate(self.frame)
        d.key("alt+v", "l")
        d.window("Location Indicator", "the location indicator again by View > Location Indicator")

        # A card alarm and a port alarm: how long the views take to show them.
        # A critical alarm of card 3, in the NE's table and as a trap: the
        # card's ALM indicator turns from the major of its port to critical.
        critical = d.summary_count(summary, "Critical")

        def card_alarm():
            self.raise_in_table(10300, 4, 1)
            self.trap(10300, 1124, 4, 1)

        self.follow("03-card-alarm", card_alarm, ("tree", "rack", "summary"), ("tree", "rack", "summary"))
        d.wait(lambda: d.summary_count(summary, "Critical") > critical,
               "the summary to count the card's critical alarm (%d before)" % critical)
        self.follow("04-port-alarm", lambda: self.trap(10305, 64, 2, 2), ("rack",), ("rack",))
        self.alive()
        self.alarm_by_command_stays()
        self.summary_lists_agree()

        # The NE's agent stops: the NE's state says so, a dialog tells.
        d.rest_pointer()
        tree, rack = self.region("tree"), self.region("rack")
        shot = d.grab()
        tree_before, rack_before = shot.crop(tree).tobytes(), shot.crop(rack).tobytes()

        def views_changed():
            now = d.grab()
            return now.crop(tree).tobytes() != tree_before or now.crop(rack).tobytes() != rack_before

        self.stop_ne()
        stopped = time.monotonic()
        d.wait(views_changed, "the stopped NE to show in the tree or the rack", 120)
        print("the stopped NE shows after %.1f s" % (time.monotonic() - stopped), flush=True)
        d.wait(lambda: d.summary_count(summary, "NE Offline") == 1, "the summary to count the NE offline")
        self.shows_out_of_service(shot)
        d.shot("05-ne-stopped")
        dialog = self.open_system_time()
        box = self.box("a box telling that the NE does not answer", 120)
        d.shot("06-system-time-of-a-stopped-ne")
        d.press(box, "OK")
        d.gone(box, "the box to close by its OK")
        d.shot("07-system-time-after-the-failure")
        d.activate(dialog)
        d.key("Escape")
        d.gone(dialog, "NE System Time to close by Esc")

        # The agent is back: the client takes the NE again.
        d.rest_pointer()
        shot = d.grab()
        tree_before, rack_before = shot.crop(tree).tobytes(), shot.crop(rack).tobytes()
        self.start_ne()
        d.wait(views_changed, "the NE back in the tree or the rack", 120)
        d.wait(lambda: d.summary_count(summary, "NE Online") == 1, "the summary to count the NE online again")
        d.shot("08-ne-back")
        dialog = self.open_system_time()
        # The NE's time read into the dialog: then no failure may show.
        d.wait(lambda: d.says(dialog, pattern(r"\d{1,2}:\d{2}")), "the NE's time in NE System Time")
        d.shot("09-system-time-read")
        self.assertEqual(self.boxes_now(), [], "a failure was shown with the NE back")
        d.activate(dialog)
        d.key("Escape")
        d.gone(dialog, "NE System Time to close by Esc")

        # The NE's ADSL profiles (Configuration > Profile > ADSL Profile):
        # the list on its page, Close in view; Esc closes it.
        d.activate(self.frame)
        d.key("alt+c", "f", "a")
        profiles = d.window(pattern("Profile List"), "the ADSL profile list")
        d.stable(box_of(d.extents(profiles)), "the ADSL profile list drawn")
        d.shot("09-adsl-profile-list")
        d.find(profiles, "push button", pattern(r"^Close\b"), "Close in the profile list")
        x, y, w, h = d.extents(profiles)
        self.assertTrue(x >= 0 and y >= 0 and x + w <= 1600 and y + h <= 1000,
                        "the profile list lies off the screen: %d,%d %dx%d" % (x, y, w, h))
        d.activate(profiles)
        d.key("Escape")
        d.gone(profiles, "the profile list to close by Esc")

        # Esc in the views leaves them where they are: the tree and the rack
        # keep their white ground (a pane without its view is grey).
        for name, view in (("tree", location), ("summary", summary), ("rack", right)):
            place = d.extents(view)
            left, top, r, _ = self.region(name)
            d.activate(self.frame)
            d.point((left + r) // 2, top + 5)
            d.xdo("click", "1")
            d.key("Escape")
            d.rest_pointer()
            d.wait(lambda: d.showing(view) and d.extents(view) == place, "the %s in its place after Esc" % name)
            d.shot("10-after-esc-in-the-%s" % name)
            self.alive()
        shot = d.grab()
        for name in ("tree", "rack"):
            region = self.region(name)
            white = count_colour(shot, region, (255, 255, 255), 0)
            area = (region[2] - region[0]) * (region[3] - region[1])
            self.assertGreater(white, area // 4, "Esc took the %s away" % name)

        # Log out and on again: the program stays.
        d.activate(self.frame)
        d.key("ctrl+l")
        d.answer("logout question", "Yes", lambda: d.shot("11-logout-question"))
        self.frame = self.log_on("12-login-again")
        d.stable(self.region("tree"), "the location tree drawn after the second log-on")
        d.shot("13-frame-after-log-on-again")
        self.alive()
        # The location indicator opens where it opened after the first log-on.
        indicator = d.window("Location Indicator", "the location indicator after the second log-on")
        try:
            d.wait(lambda: d.extents(indicator) == placed, "the location indicator where it opened first")
        except NotSeen:
            self.fail("the location indicator opened at %s after the second log-on, at %s after the first"
                      % (d.extents(indicator), placed))

        # Exit.
        d.activate(self.frame)
        d.key("ctrl+q")
        d.answer("exit question", "Yes", wait_gone=False)
        self.assertEqual(self.client.wait(60), 0)


def green_pixels(image, box):
    """Pixels of the LEDs' green inside a screen box (left, top, right, bottom)."""
    return sum(1 for r, g, b in image.crop(box).getdata() if g > 150 and r < 100 and b < 100)


def count_colour(image, box, near, tolerance=40):
    """Pixels of a screen box (left, top, right, bottom) close to an RGB colour."""
    return sum(1 for p in image.crop(box).getdata()
               if all(abs(p[i] - near[i]) <= tolerance for i in range(3)))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
