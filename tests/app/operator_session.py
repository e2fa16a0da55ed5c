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
windows that come and go, the program staying alive, the requests the
simulator took, and the colours of the tree, the rack and the summary.

Every wait is bounded; the step that failed is named, with the picture taken.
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

from PIL import ImageGrab

STEP_TIMEOUT = 60.0  # seconds for one thing to show up on a loaded machine


class SessionError(Exception):
    pass


def free_port(kind=socket.SOCK_STREAM):
    with socket.socket(socket.AF_INET, kind) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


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
        self.wait(lambda: "listening" in open(log.name).read(), "the simulator to listen")
        set_ini(source, ini, "SYSTEM", "DIRECTCONTROL", "0")
        set_ini(source, ini, "SYSTEM", "SERVERIP", "127.0.0.1")
        set_ini(source, ini, "LINK", "SERVERPORT", str(port))
        set_ini(source, ini, "LINK", "SERVERTRAPPORT", str(free_port(socket.SOCK_DGRAM)))
        self.client_log = open(os.path.join(self.work, "client.log"), "w")
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        self.client = subprocess.Popen([self.args.ovram], cwd=self.work, env=env, stdout=self.client_log,
                                       stderr=subprocess.STDOUT)
        self.procs.append(self.client)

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
        with socket.create_connection(("127.0.0.1", self.control_port), timeout=10) as s:
            s.sendall((line + "\n").encode())
            answer = b""
            while not answer.endswith(b"\n"):
                chunk = s.recv(65536)
                if not chunk:
                    break
                answer += chunk
        return answer.decode().strip()

    # ---- the X server ----------------------------------------------------

    def xdo(self, *args, check=True):
        r = subprocess.run(["xdotool", *[str(a) for a in args]], capture_output=True, text=True, timeout=30)
        if check and r.returncode != 0:
            raise SessionError("xdotool %s: %s" % (" ".join(map(str, args)), r.stderr.strip()))
        return r.stdout.strip()

    def windows(self, name):
        """Visible windows whose title matches the pattern (newest last)."""
        text = self.xdo("search", "--onlyvisible", "--name", name, check=False)
        return [w for w in text.split() if w]

    def title(self, window):
        return self.xdo("getwindowname", window, check=False)

    def geometry(self, window):
        text = self.xdo("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in text.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def alive(self):
        return self.client.poll() is None

    def wait(self, condition, what, timeout=STEP_TIMEOUT):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            value = condition()
            if value:
                return value
            if self.client is not None and not self.alive():
                raise SessionError("the client ended (status %s) while waiting for %s" % (self.client.returncode, what))
            time.sleep(0.2)
        raise SessionError("no %s within %d s" % (what, timeout))

    def wait_window(self, name, what, exclude=()):
        def found():
            ws = [w for w in self.windows(name) if w not in exclude]
            return ws[-1] if ws else None
        return self.wait(found, what)

    def wait_gone(self, window, what):
        self.wait(lambda: window not in self.windows("."), what)

    def focus(self, window):
        self.xdo("windowactivate", "--sync", window, check=False)
        self.xdo("windowfocus", "--sync", window, check=False)

    def key(self, window, *keys):
        self.focus(window)
        for k in keys:
            self.xdo("key", "--clearmodifiers", k)
            time.sleep(0.15)

    def type(self, text):
        self.xdo("type", "--delay", "30", text)

    def click(self, window, x, y, button=1, repeat=1):
        self.xdo("mousemove", "--window", window, int(x), int(y))
        time.sleep(0.1)
        self.xdo("click", "--repeat", repeat, "--delay", 80, button)
        time.sleep(0.2)

    def shot(self, name):
        """Grabs the whole screen into the next numbered picture."""
        self.step += 1
        path = os.path.join(self.out, "session-%02d-%s.png" % (self.step, name))
        time.sleep(0.5)
        image = ImageGrab.grab(xdisplay=os.environ.get("DISPLAY"))
        image.save(path)
        return image

    def check(self, ok, what):
        if not ok:
            self.failures.append(what)
            print("FAILED: " + what, flush=True)
        else:
            print("ok: " + what, flush=True)
        return ok


# A dialog's controls are placed in dialog units: a quarter of the dialog
# font's average character width across, an eighth of its height down. The
# window's width gives the first (the template's width in units); the second
# follows from the font's proportions (13 pixels high for 7 wide), as a hint
# line below a dialog's template adds to its height.
class DialogUnits:
    def __init__(self, session, window, width_units):
        self.s = session
        self.window = window
        _, _, w, _ = session.geometry(window)
        self.sx = w / width_units
        self.sy = self.sx * 13 / 14

    def click(self, x, y, w, h, repeat=1):
        self.s.click(self.window, (x + w / 2) * self.sx, (y + h / 2) * self.sy, repeat=repeat)


def red_pixels(image, box):
    """Pixels that are clearly red (an alarm colour) inside box (l, t, r, b)."""
    region = image.crop(box).convert("RGB")
    return sum(1 for r, g, b in region.getdata() if r > 180 and g < 90 and b < 90)


def log_on(s, user, password, exclude=()):
    login = s.wait_window("^Login", "login dialog", exclude)
    s.shot("login-" + user)
    units = DialogUnits(s, login, 214)
    # Template: user 106,40 100x12; password 106,56 100x12; Login 100,86 50x14.
    units.click(106, 40, 100, 12)
    s.key(login, "ctrl+a")
    s.type(user)
    units.click(106, 56, 100, 12)
    s.key(login, "ctrl+a")
    s.type(password)
    s.shot("login-" + user + "-typed")
    s.key(login, "Return")
    s.wait_gone(login, "login dialog to close")
    return login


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
    try:
        s.start()
        session(s)
    except SessionError as e:
        s.failures.append(str(e))
        print("FAILED: %s" % e, flush=True)
        try:
            s.shot("failure")
        except Exception:  # the picture is a help, not the verdict
            pass
    finally:
        s.stop()
        print("client log: %s" % open(os.path.join(s.work, "client.log")).read()[-4000:])
    if s.failures:
        print("%d step(s) failed; pictures in %s" % (len(s.failures), s.out))
        return 1
    shutil.rmtree(s.work, ignore_errors=True)
    print("pictures in %s" % s.out)
    return 0


def new_window(s, known, what):
    """The next visible window that is not one of those known (a dialog, a box)."""
    def found():
        ws = [w for w in s.windows(".") if w not in known]
        return ws[-1] if ws else None
    return s.wait(found, what)


def answer_yes(s, known, what):
    box = new_window(s, known, what)
    s.shot(what.replace(" ", "-"))
    s.key(box, "alt+y")
    s.wait_gone(box, what + " to close")


def select_ne(s, frame, name):
    """Finds the NE by name (Ctrl+F, the search dialog) as a person would."""
    known = set(s.windows("."))
    s.key(frame, "ctrl+f")
    search = new_window(s, known, "search dialog")
    units = DialogUnits(s, search, 186)
    units.click(56, 15, 30, 10)  # "NE"
    units.click(39, 35, 140, 12)
    s.key(search, "ctrl+a")
    s.type(name)
    s.shot("search-" + name)
    s.key(search, "Return")
    s.wait_gone(search, "search dialog to close")


def change_definition_severity(s, frame):
    """A minor controller alarm made critical in the NE's alarm definitions:
    the rack's controller turns red without a new alarm from the NE."""
    s.check(s.control("notify-alarm 1 10500 40 3") == "ok", "the simulator sends a minor controller alarm (MEMHIGH)")
    time.sleep(4)
    controller = (940, 230, 1000, 360)  # the controller's front in the rack, its ALM LED in it
    s.click(frame, 965, 296)
    time.sleep(2)
    before = s.shot("controller-minor")
    known = set(s.windows("."))
    s.key(frame, "alt+c", "f", "d")  # Configuration, Profile, Alarm Definition
    definitions = new_window(s, known, "alarm definition list")
    time.sleep(2)
    units = DialogUnits(s, definitions, 420)
    # Rows sorted by name, 11 units apart from y 39: MEMHIGH is the seventh.
    units.click(7, 35 + 6 * 11, 80, 8)
    known = set(s.windows("."))
    s.key(definitions, "alt+m")
    definition = new_window(s, known, "alarm definition")
    time.sleep(1)
    DialogUnits(s, definition, 300).click(14, 57, 46, 10)  # Critical
    s.shot("definition-critical")
    known = set(s.windows("."))
    s.key(definition, "Return")
    answer_yes(s, known, "modify question")
    s.wait_gone(definition, "alarm definition to close")
    s.shot("definition-list-after")
    s.key(definitions, "Escape")
    s.wait_gone(definitions, "alarm definition list to close by Esc")
    time.sleep(4)  # two refresh periods of the rack
    after = s.shot("controller-critical")
    s.check(red_pixels(after, controller) > red_pixels(before, controller),
            "the controller turns red once its alarm's definition is critical")


def session(s):
    log_on(s, "admin", "admin")
    frame = s.wait_window("^Ovram", "main frame")
    time.sleep(3)
    image = s.shot("frame")
    _, _, fw, fh = s.geometry(frame)
    s.check(fw >= 1400 and fh >= 850, "the frame opens at the screen's size (%d x %d)" % (fw, fh))
    base = set(s.windows("."))

    # An NE selected: its rack shows its cards (the server is asked for them).
    select_ne(s, frame, "CO-A-DSLAM-1")
    seen = []

    def asked():
        seen[:] = [s.control("requests")]
        return "49/2/1/" in seen[0] and "25/2/1/" in seen[0]
    try:
        s.wait(asked, "boards and alarms queries of the selected NE", timeout=30)
    except SessionError as e:
        raise SessionError("%s (the simulator took: %s)" % (e, seen[0] if seen else "nothing"))
    time.sleep(3)
    s.shot("ne-selected")
    # The rack: the first of the NE's view tabs, right of the selection's name.
    s.click(frame, 645, 74)
    time.sleep(3)
    before = s.shot("rack")

    # A critical card alarm and a major port alarm from the simulator.
    s.check(s.control("notify-alarm 1 10100 4 1") == "ok", "the simulator sends a card alarm")
    s.check(s.control("notify-alarm 1 10105 2 2") == "ok", "the simulator sends a port alarm")
    time.sleep(4)  # two refresh periods of the views, one of the summary
    after = s.shot("alarms")
    box = (0, 0, fw, fh)
    s.check(red_pixels(after, box) > red_pixels(before, box), "red appears where the alarms show")

    change_definition_severity(s, frame)

    # Common commands by keyboard: Client Options (System menu), closed by Esc.
    s.key(frame, "alt+s", "o")
    options = new_window(s, base, "client options")
    s.shot("client-options")
    s.key(options, "Escape")
    s.wait_gone(options, "client options to close by Esc")
    # ... and About by the mouse, closed by its OK button.
    s.key(frame, "alt+h", "a")
    about = new_window(s, base, "about box")
    s.shot("about")
    units = DialogUnits(s, about, 235)
    units.click(178, 66, 50, 14)
    s.wait_gone(about, "about box to close by its OK")

    # Esc in every view leaves it in place.
    for name, (x, y) in (("tree", (0.06, 0.3)), ("summary", (0.06, 0.85)), ("right", (0.6, 0.5))):
        s.click(frame, fw * x, fh * y)
        s.key(frame, "Escape")
        time.sleep(1)
        s.shot("esc-in-" + name)
    s.check(s.alive(), "the client is alive after Esc in each view")

    # Logout and a log-on as the viewer: the program stays.
    known = set(s.windows("."))
    s.key(frame, "ctrl+l")
    answer_yes(s, known, "logout question")
    log_on(s, "viewer", "viewer1")
    frame = s.wait_window("^Ovram", "main frame after the second log-on")
    time.sleep(3)
    s.shot("viewer-frame")
    s.check(s.alive(), "the client stays after logout and a new log-on")
    s.key(frame, "alt+c")
    time.sleep(1)
    s.shot("viewer-configuration-menu")
    s.key(frame, "Escape")

    # Exit from the File menu's Exit (Ctrl+Q), answered Yes.
    known = set(s.windows("."))
    s.key(frame, "ctrl+q")
    answer_yes(s, known, "exit question")
    end = time.monotonic() + STEP_TIMEOUT
    while s.alive() and time.monotonic() < end:
        time.sleep(0.2)
    s.check(not s.alive(), "the client ends after Exit")
    s.check(s.client.returncode == 0, "the client ends with status 0 (%s)" % s.client.returncode)


if __name__ == "__main__":
    sys.exit(main())
