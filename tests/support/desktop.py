"""The program's windows as a person (and a desktop test tool) finds them.

Both operator sessions drive the real client on a real X display. They find
what they act on by what it says, never by where it should be: a window by
its title, a control by its caption or accessible name, a list row or a tree
item by its text, through the accessibility tree the program's toolkit
publishes on the session's accessibility bus. The pointer and the keys go
through the X server (xdotool), as a person's would. Every wait is on a
condition, bounded, and says what it waited for when it runs out.

The accessibility tree needs a session D-Bus: run the script under
dbus-run-session, or let `ensure_session_bus` start one. The client is
started with `client_environment()`, which asks the toolkit to publish its
tree without a screen reader running.
"""

import os
import random
import re
import socket
import subprocess
import time

# A loaded machine (several test runs, a load generator on every core) may
# take this long for one thing to show; nothing waits longer than it asks.
STEP_TIMEOUT = 90.0
POLL = 0.2
# The roles of option buttons (the toolkit calls some of them check boxes).
CHOICES = ("radio button", "check box")
# The roles of the controls a person types into.
EDITS = ("text", "password text", "entry", "spin button", "editbar")


class NotSeen(AssertionError):
    """What a step waited for did not come within its bound."""


def ensure_session_bus():
    """A session bus of our own when the caller has none (the accessibility
    bus is found through it); the bus ends with the process group."""
    if os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        return None
    p = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = p.stdout.readline().strip()
    if not address:
        raise NotSeen("no session D-Bus (dbus-daemon gave no address)")
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    return p


def ensure_accessibility_registry():
    """The accessibility bus and its registry running before the program
    starts. A toolkit that comes up while they are still being started may
    never announce the program to the registry: the login dialog was drawn
    on the screen and never found in the tree. Asking the registry for the
    desktop starts both."""
    pyatspi = _atspi()
    wait_for(lambda: pyatspi.Registry.getDesktop(0).childCount >= 0, "the accessibility registry")


def free_port(kind=socket.SOCK_STREAM):
    """A loopback port for a peer or the client to listen on, from below the
    range the system hands out for outgoing sockets: a port from that range
    was free when asked, and then taken by another test's (or the client's
    own) outgoing socket before the listener came up."""
    low, _ = _ephemeral_range()
    for _ in range(200):
        port = random.randrange(max(1024, low - 12000), low)
        with socket.socket(socket.AF_INET, kind) as s:
            try:
                s.bind(("127.0.0.1", port))
            except OSError:
                continue
            return port
    raise NotSeen("no free port below %d" % low)


def _ephemeral_range():
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            low, high = (int(x) for x in f.read().split())
            return low, high
    except (OSError, ValueError):
        return 32768, 60999


def client_environment(base=None):
    env = dict(base if base is not None else os.environ)
    env["QT_QPA_PLATFORM"] = "xcb"
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    env["QT_ACCESSIBILITY"] = "1"
    return env


def wait_for(condition, what, timeout=STEP_TIMEOUT, alive=None, poll=POLL):
    """The condition's first true value; NotSeen naming `what` after timeout.
    `alive` (when given) is asked between tries: the program's end stops the
    wait at once with its own message."""
    end = time.monotonic() + timeout
    while True:
        try:
            value = condition()
        except Exception as e:  # a window closing under the look is "not yet"
            if isinstance(e, NotSeen):
                raise
            value = None
        if value:
            return value
        if alive is not None:
            problem = alive()
            if problem:
                raise NotSeen("%s while waiting for %s" % (problem, what))
        if time.monotonic() > end:
            raise NotSeen("no %s within %d s" % (what, timeout))
        time.sleep(poll)


def _atspi():
    import pyatspi  # Debian's python3-pyatspi: /usr/bin/python3 only
    from gi.repository import Atspi
    # A question to the program waits less than a second by default; a
    # sanitized build on a loaded machine may take many seconds to answer.
    Atspi.set_timeout(int(STEP_TIMEOUT * 1000), int(STEP_TIMEOUT * 1000))
    return pyatspi


def _name_matches(name, pattern):
    if pattern is None:
        return True
    if isinstance(pattern, str):
        return name == pattern
    return pattern.search(name or "") is not None


class Desktop:
    """One X display, one client process: its windows, controls and pictures."""

    def __init__(self, pid, pictures, alive=None):
        self.pid = pid
        self.pictures = pictures
        self.alive = alive
        self.pyatspi = _atspi()
        os.makedirs(pictures, exist_ok=True)

    # ---- waiting ---------------------------------------------------------

    def wait(self, condition, what, timeout=STEP_TIMEOUT):
        return wait_for(condition, what, timeout, self.alive)

    # ---- the X server ------------------------------------------------------

    def xdo(self, *args, check=True):
        r = subprocess.run(["xdotool", *[str(a) for a in args]], capture_output=True, text=True, timeout=60)
        if check and r.returncode != 0:
            raise NotSeen("xdotool %s: %s" % (" ".join(map(str, args)), r.stderr.strip()))
        return r.stdout.strip()

    def key(self, *keys):
        """Keys to the window with the focus, one after the other."""
        for k in keys:
            self.xdo("key", "--clearmodifiers", k)

    def type(self, text):
        self.xdo("type", "--delay", "40", text)

    def point(self, x, y):
        self.xdo("mousemove", "--sync", int(x), int(y))

    def rest_pointer(self):
        """The pointer in the screen's corner, away from views and their tips."""
        w, h = (int(v) for v in self.xdo("getdisplaygeometry").split())
        self.point(w - 2, h - 2)

    def shot(self, name):
        """The whole screen into PICTURES/name.png; returns the picture (RGB)."""
        from PIL import ImageGrab
        image = ImageGrab.grab(xdisplay=os.environ.get("DISPLAY")).convert("RGB")
        image.save(os.path.join(self.pictures, name + ".png"))
        return image

    def grab(self):
        from PIL import ImageGrab
        return ImageGrab.grab(xdisplay=os.environ.get("DISPLAY")).convert("RGB")

    # ---- the accessibility tree -------------------------------------------

    def application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            try:
                if a is not None and a.get_process_id() == self.pid:
                    return a
            except Exception:
                continue
        return None

    def top_windows(self):
        app = self.application()
        if app is None:
            return []
        out = []
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and self.showing(w):
                out.append(w)
        return out

    def showing(self, acc):
        try:
            s = acc.getState()
            return s.contains(self.pyatspi.STATE_SHOWING) and not s.contains(self.pyatspi.STATE_DEFUNCT)
        except Exception:
            return False

    def window(self, title, what=None, exclude=(), timeout=STEP_TIMEOUT):
        """The program's shown window whose title is `title` (a string, the
        whole title; or a compiled pattern), once it is there."""
        def found():
            ws = [w for w in self.top_windows() if _name_matches(w.name, title)
                  and not any(self.same(w, e) for e in exclude)]
            return ws[-1] if ws else None
        return self.wait(found, what or "window titled %r" % getattr(title, "pattern", title), timeout)

    def windows_now(self):
        return [(w.name, w.getRoleName()) for w in self.top_windows()]

    def gone(self, window, what, timeout=STEP_TIMEOUT):
        self.wait(lambda: not any(self.same(window, w) for w in self.top_windows()), what, timeout)

    @staticmethod
    def same(a, b):
        try:
            return a == b or (a.path == b.path and a.get_bus_name() == b.get_bus_name())
        except Exception:
            return a == b

    def find_all(self, root, role=None, name=None, showing=True, limit=None):
        """Descendants of root with that role name ("push button", "table
        cell") and name (string: the whole name; pattern: a match)."""
        out = []
        stack = [root]
        while stack:
            node = stack.pop()
            try:
                count = node.childCount
            except Exception:
                continue
            kids = []
            for i in range(count):
                try:
                    kids.append(node.getChildAtIndex(i))
                except Exception:
                    pass
            for kid in kids:
                if kid is None:
                    continue
                try:
                    ok = ((role is None or kid.getRoleName() in ((role,) if isinstance(role, str) else role)) and _name_matches(kid.name, name)
                          and (not showing or self.showing(kid)))
                except Exception:
                    continue
                if ok:
                    out.append(kid)
                    if limit and len(out) >= limit:
                        return out
            stack.extend(reversed(kids))
        return out

    def find(self, root, role=None, name=None, what=None, timeout=STEP_TIMEOUT):
        """The first shown descendant of that role and name, once it is there."""
        def found():
            hits = self.find_all(root, role, name, limit=1)
            return hits[0] if hits else None
        return self.wait(found, what or "%s %r" % (role or "control", getattr(name, "pattern", name)), timeout)

    def extents(self, acc):
        e = acc.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    def click(self, acc, button=1, repeat=1):
        """A click in the middle of what acc shows, as a person's pointer."""
        x, y, w, h = self.extents(acc)
        if w <= 0 or h <= 0:
            raise NotSeen("%s %r has no place on the screen" % (acc.getRoleName(), acc.name))
        self.point(x + w // 2, y + h // 2)
        self.xdo("click", "--repeat", repeat, "--delay", 100, button)

    def text(self, acc):
        """What a text control, a label or a cell says."""
        try:
            t = acc.queryText()
            return t.getText(0, t.characterCount)
        except Exception:
            return acc.name or ""

    def texts(self, root):
        """Every name and text shown under root (labels, edits, cells)."""
        out = []
        for node in self.find_all(root):
            try:
                if node.name:
                    out.append(node.name)
                t = self.text(node)
                if t and t != node.name:
                    out.append(t)
            except Exception:
                pass
        return out

    def says(self, root, pattern):
        """Whether something shown under root matches the pattern."""
        return any(pattern.search(t) for t in self.texts(root))

    def activate(self, window):
        """Keys go to the window: there is no window manager to give it the
        focus on a click, so the X server is told (xdotool)."""
        title = "^%s$" % re.escape(window.name)
        ids = self.xdo("search", "--onlyvisible", "--name", title, check=False).split()
        if not ids:
            raise NotSeen("no X window titled %r" % window.name)
        self.xdo("windowactivate", "--sync", ids[-1], check=False)
        self.xdo("windowfocus", "--sync", ids[-1], check=False)
        self.wait(lambda: self.xdo("getwindowfocus", check=False) in ids, "the focus in %r" % window.name)

    def fill(self, window, label, text):
        """The text control named by its label, emptied and typed into as a
        person does; checked to hold what was typed (a password's dots are
        not read back)."""
        field = self.find(window, EDITS, label, "field %r in %r" % (label, window.name))
        self.activate(window)
        self.click(field)
        self.key("ctrl+a", "BackSpace")
        self.type(text)
        if field.getRoleName() != "password text":  # its text is not published
            self.wait(lambda: self.text(field) == text, "field %r to hold %r" % (label, text))
        return field

    def press(self, window, caption):
        """The button with that caption (accelerator marks left out)."""
        self.click(self.find(window, "push button", caption, "button %r in %r" % (caption, window.name)))

    def checked(self, acc):
        try:
            return acc.getState().contains(self.pyatspi.STATE_CHECKED)
        except Exception:
            return False

    def choose(self, window, caption):
        """The option button with that caption clicked and seen checked."""
        option = self.find(window, CHOICES, caption, "option %r in %r" % (caption, window.name))
        self.click(option)
        self.wait(lambda: self.checked(option), "option %r checked" % caption)
        return option

    def selected(self, acc):
        """A row or cell selected; a tab the current one (the tab bar
        publishes its current tab as the focused one, not as selected)."""
        try:
            state = acc.getState()
            if acc.getRoleName() == "page tab":
                return state.contains(self.pyatspi.STATE_FOCUSED) or state.contains(self.pyatspi.STATE_SELECTED)
            return state.contains(self.pyatspi.STATE_SELECTED)
        except Exception:
            return False

    def row_cell(self, view, text, role="table cell"):
        """The shown cell whose text is `text` in a list or tree view."""
        hits = self.find_all(view, role, text, limit=1)
        return hits[0] if hits else None

    def select_row(self, view, text, role="table cell", double=False):
        """Selects the row holding `text` by a click on its cell; rows out of
        sight are reached from the first row by the Down key, one at a time,
        until the cell is in view. Checked: the cell is selected."""
        x0, y0, w0, h0 = self.extents(view)

        def in_view(c):
            x, y, w, h = self.extents(c)
            return w > 0 and h > 0 and y >= y0 and y + h <= y0 + h0

        cell = self.row_cell(view, text, role)
        if cell is None or not in_view(cell):
            first = self.find(view, role, None, "the first row of %r" % view.name)
            self.click(first)
            for _ in range(500):
                cell = self.row_cell(view, text, role)
                if cell is not None and in_view(cell):
                    break
                self.key("Down")
            else:
                raise NotSeen("row %r in %r" % (text, view.name))
        self.click(cell, repeat=2 if double else 1)
        self.wait(lambda: self.selected(cell) or any(self.selected(c) for c in self.row_of(cell)),
                  "row %r selected" % text)
        return cell

    def new_window(self, known, what, role=None, name=None, timeout=STEP_TIMEOUT):
        """The next shown window that is none of those known (a dialog, a
        box); with role and name, the first that holds such a control."""
        def found():
            for w in reversed(self.top_windows()):
                if any(self.same(w, k) for k in known):
                    continue
                if role is None or self.find_all(w, role, name, limit=1):
                    return w
            return None
        return self.wait(found, what, timeout)

    def answer(self, what, caption="Yes", picture=None, wait_gone=True):
        """A message box (the program's own) answered by its button with that
        caption; `picture` (when given) is called once the box shows."""
        box = self.new_window([], what, "push button", caption)
        if picture is not None:
            picture()
        self.press(box, caption)
        if wait_gone:
            self.gone(box, what + " to close")
        return box

    def stable(self, box, what, timeout=STEP_TIMEOUT):
        """Waits until the screen's box shows the same twice in a row half a
        second apart (a view drawn after a change)."""
        last = [None]

        def same():
            time.sleep(0.5)
            now = self.grab().crop(box).tobytes()
            done = now == last[0]
            last[0] = now
            return done
        self.wait(same, what, timeout)

    def frame_views(self, frame):
        """The main frame's views: the location tree, the alarm summary (the
        tree whose columns are Alarm and Count) and the right view (the part
        of the split pane beside them)."""
        # Right after a log-on the views of the frame just built may still
        # be published beside what is left of the last session's: the wait
        # is for the one location tree and the one summary a person sees.
        seen = [[]]

        def views():
            found = self.find_all(frame, "tree")
            seen[0] = found
            summary = [t for t in found if self.find_all(t, "table column header", "Alarm", limit=1)]
            location = [t for t in found if not any(self.same(t, u) for u in summary)]
            return (location, summary) if len(summary) == 1 and len(location) == 1 else None
        try:
            location, summary = self.wait(views, "the location tree and the alarm summary")
        except NotSeen:
            raise NotSeen("the frame's trees are not the location tree and the summary: %s"
                          % [self.texts(t)[:4] for t in seen[0]])
        split = self.find(frame, "split pane", None, "the frame's split pane")
        lx, _, lw, _ = self.extents(location[0])
        right = [k for k in self.find_all(split, ("dialog", "filler")) if self.extents(k)[0] > lx + lw]
        if not right:
            raise NotSeen("no right view beside the location tree")
        return location[0], summary[0], right[0]

    def summary_count(self, summary, severity):
        """The count the alarm summary shows beside a severity (-1: none)."""
        cells = [c.name for c in self.find_all(summary, "table cell")]
        for i, name in enumerate(cells[:-1]):
            if name == severity:
                return int(cells[i + 1]) if cells[i + 1].isdigit() else -1
        return -1

    def severity_list(self, frame, summary, severity, picture=None):
        """Opens the alarm list behind a severity of the summary (a double-click
        on its row), reads it once drawn and closes it by Esc. Returns what the
        summary said before, the list's Total, the count beside the severity in
        the list's Count box, its rows, the rows of that severity, how many of
        those are the NE's own row (its entity type is an NE model's, whose
        note names a DSLAM), and whether it says some alarms are not listed."""
        said = self.summary_count(summary, severity)
        known = self.top_windows()
        self.activate(frame)
        self.select_row(summary, severity, double=True)
        window = self.new_window(known, "the %s alarm list" % severity, "push button", re.compile("^Close"))

        def number_after(name):
            labels = [t.name for t in self.find_all(window, "label")]
            for i, label in enumerate(labels[:-1]):
                if label == name and labels[i + 1].strip().isdigit():
                    return int(labels[i + 1])
            edits = self.find_all(window, EDITS, name, limit=1)
            text = self.text(edits[0]).strip() if edits else ""
            return int(text) if text.isdigit() else None

        self.wait(lambda: number_after("Total") is not None, "a number beside Total in the %s list" % severity)
        self.stable(box_of(self.extents(window)), "the %s list drawn" % severity)
        if picture is not None:
            picture()
        table = self.find(window, "tree", None, "the rows of the %s list" % severity)
        try:
            rows = table.queryTable().nRows
        except Exception:
            rows = -1
        of_severity = self.find_all(table, "table cell", severity, showing=False)
        listed = {
            "summary": said,
            "total": number_after("Total"),
            "count": number_after(severity),
            "rows": rows,
            "of severity": len(of_severity),
            "NE's own": sum(1 for cell in of_severity
                            if any("DSLAM" in (c.name or "") for c in self.row_of(cell))),
            "not listed": any("not listed" in t for t in self.texts(window)),
        }
        self.activate(window)
        self.key("Escape")
        self.gone(window, "the %s list to close by Esc" % severity)
        return listed

    def row_of(self, cell):
        """The cells of the row that holds cell (a table's row by its index)."""
        try:
            parent = cell.parent
            table = parent.queryTable()
            row = table.getRowAtIndex(cell.getIndexInParent())
            return [table.getAccessibleAt(row, c) for c in range(table.nColumns)]
        except Exception:
            return []


def list_agrees(listed, leave_out_ne=False):
    """Whether the summary's count, the list's Total, its Count box, its rows
    and the rows of the severity are one number, with nothing left unlisted
    (what severity_list read). With leave_out_ne (direct control) the NE's
    own row is left out of the list's numbers: the NE's node shows the worst
    of its own alarm and its equipment's, so a card's failure lists the card
    and the NE at once, while the summary counts shelves, cards and ports
    only, each failure once."""
    own = listed["NE's own"] if leave_out_ne else 0
    listed_numbers = [listed[k] for k in ("total", "count", "rows", "of severity")]
    if None in listed_numbers:
        return False
    numbers = {listed["summary"]} | {n - own for n in listed_numbers}
    return len(numbers) == 1 and not listed["not listed"]


def orange_pixels(image, box):
    """Pixels of the major alarm's orange inside box (l, t, r, b); the amber of
    the drawn connectors and link LEDs is darker and not counted."""
    region = image.crop(box)
    return sum(1 for r, g, b in region.getdata() if r > 230 and 100 <= g <= 170 and b < 80)


def red_pixels(image, box):
    """Pixels that are clearly red (an alarm colour) inside box (l, t, r, b)."""
    region = image.crop(box)
    return sum(1 for r, g, b in region.getdata() if r > 180 and g < 90 and b < 90)


def changed_box(before, after, box):
    """The bounding box (screen coordinates) of what differs between two
    pictures inside box, or None."""
    from PIL import ImageChops
    diff = ImageChops.difference(before.crop(box), after.crop(box)).getbbox()
    if diff is None:
        return None
    return (box[0] + diff[0], box[1] + diff[1], box[0] + diff[2], box[1] + diff[3])


def box_of(extents):
    x, y, w, h = extents
    return (x, y, x + w, y + h)


def pattern(text):
    return re.compile(text)
