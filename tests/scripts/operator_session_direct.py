#!/usr/bin/python3
"""The client in direct control as an operator meets it, on the real
executable and a real X display (run under xvfb-run by the test command):
start as scripts/run-direct.sh does, log on, see the NE's rack, send a card
and a port alarm with snmptrap, stop the NE's agent and open a dialog, start
the agent again, press Esc in the views, log out and on again, exit. Every
step is grabbed to a PNG under the pictures folder.

  operator_session_direct.py BUILD_DIR SOURCE_DIR

Every wait is bounded; what is asked of the client is looked for again until
its bound, so that a busy machine only makes the session slower."""
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

from Xlib import X, display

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


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(what, limit, step=0.2):
    end = time.monotonic() + limit
    while True:
        got = what()
        if got:
            return got
        if time.monotonic() > end:
            return got
        time.sleep(step)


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


class Screen:
    """The X display: windows by caption, keys and pointer through xdotool,
    pictures through the X library."""

    def __init__(self):
        self.x = display.Display()
        self.root = self.x.screen().root

    def xdo(self, *args, check=True):
        r = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True, timeout=20)
        if check and r.returncode != 0 and args[0] != "search":
            raise AssertionError("xdotool %s: %s" % (" ".join(map(str, args)), r.stderr.strip()))
        return r.stdout

    def windows(self, caption):
        """Visible windows whose caption matches the pattern, as ids."""
        out = self.xdo("search", "--onlyvisible", "--name", caption, check=False)
        return [int(w) for w in out.split()]

    def wait_window(self, caption, limit=FOLLOW_LIMIT):
        found = wait_for(lambda: self.windows(caption), limit)
        return found[-1] if found else None

    def gone(self, caption, limit=FOLLOW_LIMIT):
        return wait_for(lambda: not self.windows(caption), limit)

    def activate(self, window):
        self.xdo("windowactivate", "--sync", window, check=False)
        self.xdo("windowfocus", "--sync", window, check=False)

    def keys(self, window, *keys):
        self.activate(window)
        for k in keys:
            self.xdo("key", "--clearmodifiers", k)
            time.sleep(0.15)

    def type(self, window, text):
        self.activate(window)
        self.xdo("type", "--delay", "60", text)

    def geometry(self, window):
        out = self.xdo("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def click(self, window, x, y, button=1, double=False):
        left, top, _, _ = self.geometry(window)
        self.xdo("mousemove", "--sync", left + x, top + y)
        self.xdo("click", "--repeat", 2 if double else 1, button)

    def pixels(self):
        g = self.root.get_geometry()
        image = self.root.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF)
        return g.width, g.height, image.data

    def shot(self, name):
        """The whole screen as PNG; returns its pixels (BGRX rows)."""
        w, h, data = self.pixels()
        rows = bytearray()
        for y in range(h):
            row = data[y * w * 4:(y + 1) * w * 4]
            rows.append(0)
            rgb = bytearray(w * 3)
            rgb[0::3] = row[2::4]
            rgb[1::3] = row[1::4]
            rgb[2::3] = row[0::4]
            rows += rgb

        def chunk(kind, body):
            c = struct.pack(">I", len(body)) + kind + body
            return c + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b"")
        os.makedirs(PICTURES, exist_ok=True)
        with open(os.path.join(PICTURES, name + ".png"), "wb") as f:
            f.write(png)
        return w, h, data


def crop(shot, region):
    """The bytes of a screen region (left, top, width, height)."""
    w, _, data = shot
    left, top, width, height = region
    return b"".join(data[(y * w + left) * 4:(y * w + left + width) * 4] for y in range(top, top + height))


def count_colour(shot, region, near, tolerance=40):
    """Pixels of a screen region (left, top, width, height) close to an RGB colour."""
    w, _, data = shot
    left, top, width, height = region
    n = 0
    for y in range(top, top + height):
        base = y * w * 4
        for x in range(left, left + width):
            b, g, r = data[base + 4 * x], data[base + 4 * x + 1], data[base + 4 * x + 2]
            if abs(r - near[0]) <= tolerance and abs(g - near[1]) <= tolerance and abs(b - near[2]) <= tolerance:
                n += 1
    return n


class DirectSession(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="ovram-session-")
        cls.work = os.path.join(cls.tmp, "run-direct")
        cls.children = []
        subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "refresh-workdir.py"),
                        os.path.join(SOURCE, "data"), cls.work], check=True, capture_output=True, timeout=60)
        cls.ne_port = free_udp_port()
        cls.trap_port = free_udp_port()
        ini = os.path.join(cls.work, "Ovram.ini")
        for section, key, value in (("SYSTEM", "DIRECTCONTROL", 1), ("SYSTEM", "SERVERIP", "127.0.0.1"),
                                    ("SYSTEM", "USERNAME", "admin"), ("LINK", "SNMPPORT", cls.ne_port),
                                    ("LINK", "SNMPTRAPPORT", cls.trap_port)):
            set_ini(ini, section, key, value)
        cls.start_ne()
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:abort_on_error=0", QT_QPA_PLATFORM="xcb")
        cls.client_log = open(os.path.join(cls.tmp, "client.log"), "w")
        cls.client = subprocess.Popen([CLIENT], cwd=cls.work, env=env, stdout=cls.client_log,
                                      stderr=subprocess.STDOUT)
        cls.screen = Screen()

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

        up = wait_for(lambda: "simulated NE on" in said() or cls.ne.poll() is not None, 60)
        if not up or cls.ne.poll() is not None:
            raise AssertionError("the simulated NE did not start: " + said())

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
        cls.screen.shot("99-last")
        cls.client_log.flush()
        with open(os.path.join(cls.tmp, "client.log"), errors="replace") as f:
            tail = f.read()[-3000:]
        if tail:
            print("client's output:\n" + tail, file=sys.stderr)
        if cls.client.poll() is None:
            cls.client.kill()
            cls.client.wait(30)
        cls.stop_ne()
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
        s = self.screen
        login = s.wait_window("^Login", 120)
        self.assertIsNotNone(login, "no login dialog")
        # Into the user's name (filled in from the last log-on), then Tab to
        # the community below it.
        _, _, w, _ = s.geometry(login)
        unit = w / 214.0
        s.click(login, int(156 * unit), int(46 * unit * 0.93))
        s.keys(login, "Tab")
        s.type(login, "private")
        s.shot(picture)
        s.keys(login, "Return")
        self.assertTrue(s.gone("^Login", 120), "the login dialog stayed")
        frame = s.wait_window("^Ovram", 120)
        self.assertIsNotNone(frame, "no main frame")
        return frame

    def region(self, name):
        """A part of the frame as a fraction of its size, in screen pixels."""
        x, y, w, h = self.screen.geometry(self.frame)
        left, top, width, height = self.regions[name]
        return (x + int(w * left), y + int(h * top), int(w * width), int(h * height))

    def changed_within(self, name, before, limit):
        """Seconds until the region differs from `before`, or None."""
        start = time.monotonic()
        region = self.region(name)

        def differs():
            return crop(self.screen.pixels(), region) != before

        if wait_for(differs, limit, 0.1):
            return time.monotonic() - start
        return None

    # Parts of the frame (fractions of its width and height): the rows of
    # the location tree (the NE's icon), the tree's pane, the alarm summary
    # and the right view (the rack).
    regions = {
        "tree": (0.0, 0.09, 0.12, 0.07),
        "tree-pane": (0.0, 0.17, 0.17, 0.50),
        "summary": (0.0, 0.80, 0.17, 0.13),
        "rack": (0.20, 0.17, 0.80, 0.75),
    }

    def rest_pointer(self):
        """The pointer away from the views, so that no tip comes up."""
        self.screen.xdo("mousemove", "--sync", 1590, 990)

    def follow(self, what, send, names, required):
        """Sends a trap and measures how long each region takes to show it."""
        self.rest_pointer()
        # What the last step left (a menu closing, the indicator hiding) is drawn.
        time.sleep(3)
        shot = self.screen.pixels()
        before = {n: crop(shot, self.region(n)) for n in names}
        send()
        took = {}
        for n in names:
            took[n] = self.changed_within(n, before[n], FOLLOW_LIMIT)
        self.screen.shot(what)
        print("%s: %s" % (what, ", ".join("%s %s" % (n, "%.1f s" % t if t is not None else "unchanged")
                                            for n, t in took.items())), flush=True)
        for n in required:
            self.assertIsNotNone(took[n], "%s: the %s did not follow" % (what, n))
        return took

    def box(self, limit):
        """A message box (captioned with the program's title, as the frame is)."""
        found = wait_for(lambda: [w for w in self.screen.windows("^Ovram$") if w != self.frame], limit)
        return found[-1] if found else None

    def answer_yes(self, box):
        """Yes of a question box (its left button; No is the default)."""
        _, _, w, h = self.screen.geometry(box)
        self.screen.click(box, int(w * 0.64), int(h * 0.856))

    def open_system_time(self):
        s = self.screen
        s.keys(self.frame, "alt+c", "m", "s")
        return s.wait_window("NE System Time", 60)

    def test_session(self):
        s = self.screen
        self.frame = self.log_on("01-login")
        self.alive()
        time.sleep(3)
        s.shot("02-frame-after-log-on")
        # The location indicator floats over the rack: View > Location Indicator.
        s.keys(self.frame, "alt+v", "l")

        # A card alarm and a port alarm: how long the views take to show them.
        # A critical alarm of card 3, in the NE's table and as a trap: the
        # card's ALM indicator turns from the major of its port to critical.
        def card_alarm():
            self.raise_in_table(10300, 4, 1)
            self.trap(10300, 1124, 4, 1)

        self.follow("03-card-alarm", card_alarm, ("tree", "rack", "summary"), ("tree", "rack", "summary"))
        self.follow("04-port-alarm", lambda: self.trap(10305, 64, 2, 2), ("rack",), ("rack",))
        self.alive()

        # The NE's agent stops: the NE's state says so, a dialog tells.
        self.rest_pointer()
        shot = s.pixels()
        tree_before = crop(shot, self.region("tree"))
        rack_before = crop(shot, self.region("rack"))
        self.stop_ne()
        stopped = time.monotonic()
        noticed = wait_for(lambda: crop(s.pixels(), self.region("tree")) != tree_before
                           or crop(s.pixels(), self.region("rack")) != rack_before, 120, 0.5)
        print("the stopped NE shows after %.1f s" % (time.monotonic() - stopped), flush=True)
        s.shot("05-ne-stopped")
        self.assertTrue(noticed, "the stopped NE went unnoticed")
        dialog = self.open_system_time()
        self.assertIsNotNone(dialog, "NE System Time did not open")
        box = self.box(120)
        s.shot("06-system-time-of-a-stopped-ne")
        self.assertIsNotNone(box, "nobody was told that the NE does not answer")
        s.keys(box, "Return")
        s.shot("07-system-time-after-the-failure")
        s.keys(dialog, "Escape")
        self.assertTrue(s.gone("NE System Time", 30))

        # The agent is back: the client takes the NE again.
        self.rest_pointer()
        shot = s.pixels()
        tree_before = crop(shot, self.region("tree"))
        rack_before = crop(shot, self.region("rack"))
        self.start_ne()
        back = wait_for(lambda: crop(s.pixels(), self.region("tree")) != tree_before
                        or crop(s.pixels(), self.region("rack")) != rack_before, 120, 0.5)
        s.shot("08-ne-back")
        self.assertTrue(back, "the NE came back and the client did not see it")
        dialog = self.open_system_time()
        self.assertIsNotNone(dialog, "NE System Time did not open")
        time.sleep(2)
        s.shot("09-system-time-read")
        self.assertIsNone(self.box(1), "a failure was shown with the NE back")
        s.keys(dialog, "Escape")
        self.assertTrue(s.gone("NE System Time", 30))

        # The NE's ADSL profiles (Configuration > Profile > ADSL Profile):
        # the list on its page, Close in view; Esc closes it.
        s.keys(self.frame, "alt+c", "f", "a")
        profiles = s.wait_window("Profile List", 60)
        self.assertIsNotNone(profiles, "the ADSL profile list did not open")
        time.sleep(2)
        s.shot("09-adsl-profile-list")
        x, y, w, h = s.geometry(profiles)
        self.assertTrue(x >= 0 and y >= 0 and x + w <= 1600 and y + h <= 1000,
                        "the profile list lies off the screen: %d,%d %dx%d" % (x, y, w, h))
        s.keys(profiles, "Escape")
        self.assertTrue(s.gone("Profile List", 30), "Esc did not close the profile list")

        # Esc in the views leaves them where they are: the tree and the rack
        # keep their white ground (a pane without its view is grey).
        for name in ("tree-pane", "summary", "rack"):
            left, top, width, height = self.region(name)
            fx, fy, _, _ = s.geometry(self.frame)
            s.click(self.frame, left - fx + width // 2, top - fy + 5)
            s.keys(self.frame, "Escape")
            time.sleep(1)
            self.rest_pointer()
            s.shot("10-after-esc-in-the-%s" % name)
            self.alive()
        shot = s.pixels()
        for name in ("tree-pane", "rack"):
            region = self.region(name)
            white = count_colour(shot, region, (255, 255, 255), 0)
            self.assertGreater(white, region[2] * region[3] // 4, "Esc took the %s away" % name)

        # Log out and on again: the program stays.
        s.keys(self.frame, "ctrl+l")
        ask = self.box(30)
        self.assertIsNotNone(ask, "no question before the logout")
        s.shot("11-logout-question")
        self.answer_yes(ask)
        self.frame = self.log_on("12-login-again")
        time.sleep(3)
        s.shot("13-frame-after-log-on-again")
        self.alive()

        # Exit.
        s.keys(self.frame, "ctrl+q")
        ask = self.box(30)
        self.assertIsNotNone(ask, "no question before the exit")
        self.answer_yes(ask)
        self.assertEqual(self.client.wait(60), 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
