#!/usr/bin/python3
"""Writes the sample working directory's list and toolbar pictures.

The main frame reads its list icons ([LISTICON]) and toolbar buttons
([TOOLICON]) from bitmap files named in Ovram.ini. This script draws them
(16 x 16 list icons, 32 x 32 buttons, 24-bit BMP, magenta where they are
transparent) into data/Icon/ and prints the two ini sections that name them.
The pictures the window bases draw at list numbers 31, 32 and 37..39 (sort
arrows, check boxes) are taken from res/Pictures.rsc, so that a list looks the
same with and without the sample icons.

Run:  /usr/bin/python3 tools/icons/make_icons.py
      (then replace [LISTICON] and [TOOLICON] in data/Ovram.ini with its output)
"""

import os
import re
import struct
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "Icon")
KEY = (255, 0, 255)  # the transparent colour; FF00FF in the ini either way round

# ---------------------------------------------------------------- palette

BLACK = (30, 30, 30)
DARK = (70, 70, 78)
GREY = (150, 150, 156)
LIGHT = (215, 217, 222)
WHITE = (255, 255, 255)
RED = (225, 30, 30)
ORANGE = (255, 128, 0)
YELLOW = (245, 215, 0)
CYAN = (40, 170, 230)
GREEN = (20, 170, 50)
BLUE = (40, 80, 190)
PURPLE = (150, 60, 170)
FOLDER = (235, 190, 70)
FOLDER_DARK = (170, 125, 30)
SKIN = (240, 200, 160)

# Severity colours 1..5 (critical .. info); 0 none.
SEVERITY = [GREEN, RED, ORANGE, YELLOW, CYAN, (120, 200, 120)]


class Canvas:
    def __init__(self, side):
        self.side = side
        self.px = [[KEY] * side for _ in range(side)]

    def dot(self, x, y, c):
        if 0 <= x < self.side and 0 <= y < self.side:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill=None, edge=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                border = x in (x0, x1) or y in (y0, y1)
                if border and edge is not None:
                    self.dot(x, y, edge)
                elif fill is not None:
                    self.dot(x, y, fill)

    def disc(self, cx, cy, r, fill, edge=None):
        for y in range(self.side):
            for x in range(self.side):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if d <= r * r:
                    inner = d <= (r - 1) * (r - 1)
                    self.dot(x, y, fill if inner or edge is None else edge)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            for w in range(width):
                self.dot(x + w, y, c)

    def bmp(self):
        rows = []
        for y in reversed(range(self.side)):
            row = b"".join(bytes((b, g, r)) for (r, g, b) in self.px[y])
            row += b"\0" * ((4 - len(row) % 4) % 4)
            rows.append(row)
        data = b"".join(rows)
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.side, self.side, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        return header + info + data


# ---------------------------------------------------------------- list icons

def link(c, colour, broken=False):
    c.rect(1, 6, 6, 9, LIGHT, DARK)
    c.rect(9, 6, 14, 9, LIGHT, DARK)
    if broken:
        c.line(7, 4, 8, 11, colour, 1)
    else:
        c.rect(6, 7, 9, 8, colour)


def clock(c):
    c.disc(7.5, 7.5, 7, WHITE, DARK)
    c.line(8, 3, 8, 8, BLACK)
    c.line(8, 8, 11, 8, BLACK)


def info(c):
    c.disc(7.5, 7.5, 7, BLUE)
    c.rect(7, 3, 8, 4, WHITE)
    c.rect(7, 6, 8, 12, WHITE)


def arrows(c):
    c.line(2, 5, 12, 5, BLUE, 2)
    c.line(10, 2, 13, 5, BLUE)
    c.line(10, 8, 13, 5, BLUE)
    c.line(3, 10, 13, 10, GREEN, 2)
    c.line(2, 10, 5, 7, GREEN)
    c.line(2, 10, 5, 13, GREEN)


def severity_disc(c, colour, affecting=False):
    c.disc(7.5, 7.5, 6, colour, DARK)
    if affecting:
        c.rect(7, 4, 8, 8, BLACK)
        c.rect(7, 10, 8, 11, BLACK)


def check(c, colour=GREEN):
    for i, (x, y) in enumerate([(3, 8), (4, 9), (5, 10), (6, 11), (7, 10), (8, 9), (9, 8), (10, 7), (11, 6),
                                (12, 5), (13, 4)]):
        c.dot(x, y, colour)
        c.dot(x, y - 1, colour)


def cross(c, colour=RED):
    c.line(3, 3, 12, 12, colour, 2)
    c.line(12, 3, 3, 12, colour, 2)


def ne_box(c, led, body=GREY, dashed=False):
    if dashed:
        for x in range(1, 15):
            if x % 2:
                c.dot(x, 4, DARK)
                c.dot(x, 12, DARK)
        for y in range(4, 13):
            if y % 2:
                c.dot(1, y, DARK)
                c.dot(14, y, DARK)
    else:
        c.rect(1, 4, 14, 12, body, DARK)
        for x in (3, 5, 7, 9):
            c.rect(x, 6, x, 10, LIGHT)
    if led is not None:
        c.rect(11, 6, 12, 7, led)


def building(c, colour):
    c.rect(3, 2, 12, 14, LIGHT, DARK)
    for y in (4, 7, 10):
        for x in (5, 9):
            c.rect(x, y, x + 1, y + 1, BLUE)
    c.rect(7, 12, 8, 14, DARK)
    if colour is not None:
        c.disc(12, 12, 3, colour, DARK)


def folder(c, mark):
    c.rect(1, 3, 6, 5, FOLDER, FOLDER_DARK)
    c.rect(1, 5, 14, 13, FOLDER, FOLDER_DARK)
    mark(c)


def person(c, shirt):
    c.disc(7.5, 4, 2.6, SKIN, DARK)
    c.rect(4, 8, 11, 14, shirt, DARK)


def house(c):
    for i in range(7):
        c.rect(7 - i, 1 + i, 8 + i, 1 + i, RED)
    c.rect(3, 8, 12, 14, LIGHT, DARK)
    c.rect(6, 10, 8, 14, BLUE)


def small_person(c):
    c.disc(8, 7, 1.6, SKIN)
    c.rect(6, 9, 10, 12, BLUE)


def small_box(c):
    c.rect(4, 8, 11, 11, GREY, DARK)
    c.rect(9, 9, 9, 9, GREEN)


def flash(c):
    c.disc(7.5, 6.5, 5, YELLOW, DARK)
    c.rect(6, 11, 9, 14, GREY, DARK)


def speaker(c):
    c.rect(2, 6, 5, 10, DARK)
    c.line(5, 6, 9, 2, DARK, 2)
    c.line(5, 10, 9, 14, DARK, 2)
    c.rect(9, 2, 10, 14, DARK)
    c.line(12, 5, 13, 8, BLUE)
    c.line(13, 8, 12, 11, BLUE)


def shelf(c, colour=GREY):
    c.rect(1, 2, 14, 13, colour, DARK)
    for x in range(3, 13, 2):
        c.rect(x, 4, x, 11, LIGHT)


def slot(c):
    c.rect(5, 1, 10, 14, LIGHT, DARK)
    c.rect(7, 3, 8, 4, GREEN)
    c.rect(7, 7, 8, 12, GREY)


def port(c):
    c.rect(3, 4, 12, 12, DARK)
    c.rect(5, 6, 10, 10, BLACK)
    c.rect(6, 4, 9, 5, DARK)
    c.rect(7, 11, 8, 11, GREEN)


def filtered_out(c):
    c.line(2, 13, 13, 2, RED, 2)


def picture_from_resources(name):
    """A 16 x 16 picture of res/Pictures.rsc, NONE as the transparent colour."""
    text = open(os.path.join(ROOT, "res", "Pictures.rsc")).read()
    m = re.search(r"PICTURE %s = \d+ (\d+) (\d+)\n(.*?)\nEND" % name, text, re.S)
    colours = {}
    rows = []
    for line in m.group(3).splitlines():
        line = line.strip()
        cm = re.match(r"COLOR (\S) (\S+)", line)
        if cm:
            v = cm.group(2)
            if v == "NONE":
                colours[cm.group(1)] = KEY
            else:
                v = int(v, 16)
                colours[cm.group(1)] = (v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF)
        elif line.startswith('"'):
            rows.append(line.strip('"'))

    def draw(c):
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                c.dot(x, y, colours[ch])
    return draw


def out_of_service(c):
    # Struck through in red: an entity that no longer answers, which a
    # grey LED alone would leave looking like one without alarms.
    c.line(1, 14, 14, 1, RED, 2)


def model_states(body):
    """Icons of an equipment model by state 0..10 (the model's ICONSET)."""
    states = []
    for sev in range(6):
        states.append(lambda c, s=sev: body(c, SEVERITY[s]))
    states.append(lambda c: (body(c, GREY, (170, 170, 170)), out_of_service(c)))  # 6 not in service
    states.append(lambda c: body(c, PURPLE))                          # 7 other model online
    states.append(lambda c: body(c, None, LIGHT))                     # 8 planned, in service
    states.append(lambda c: body(c, None, None, True))                # 9 planned, not in service
    states.append(lambda c: (body(c, None, LIGHT), cross(c, GREY)))   # 10 no equipment below
    return states


def ne_state(c, led, body=GREY, dashed=False):
    ne_box(c, led, body if body is not None else GREY, dashed)


def shelf_state(c, led, body=GREY, dashed=False):
    if dashed:
        ne_box(c, None, GREY, True)
        return
    shelf(c, body if body is not None else GREY)
    if led is not None:
        c.rect(11, 3, 12, 4, led)


# Index: (file stem, drawing). Places without a drawing are left out of the
# ini file, so that they show icon 0.
LIST = {
    1: ("connected", lambda c: link(c, GREEN)),
    2: ("disconnected", lambda c: link(c, RED, True)),
    3: ("clock", clock),
    4: ("status", info),
    5: ("communicating", arrows),
    11: ("cleared", lambda c: severity_disc(c, WHITE)),
    12: ("critical", lambda c: severity_disc(c, RED)),
    13: ("major", lambda c: severity_disc(c, ORANGE)),
    14: ("minor", lambda c: severity_disc(c, YELLOW)),
    15: ("warning", lambda c: severity_disc(c, CYAN)),
    16: ("info", lambda c: severity_disc(c, (120, 200, 120))),
    17: ("critical_sa", lambda c: severity_disc(c, RED, True)),
    18: ("major_sa", lambda c: severity_disc(c, ORANGE, True)),
    19: ("minor_sa", lambda c: severity_disc(c, YELLOW, True)),
    20: ("warning_sa", lambda c: severity_disc(c, CYAN, True)),
    21: ("info_sa", lambda c: severity_disc(c, (120, 200, 120), True)),
    23: ("succeeded", check),
    24: ("failed", cross),
    26: ("ne", lambda c: ne_box(c, GREEN)),
    27: ("ne_unknown", lambda c: (ne_box(c, None, LIGHT), cross(c, RED))),
    # A member of a VLAN or a multicast group (the manual VLAN grid, the
    # group membership matrix), and a port that is not.
    29: ("member", lambda c: c.rect(3, 3, 12, 12, GREEN, DARK)),
    30: ("nonmember", lambda c: c.rect(3, 3, 12, 12, WHITE, GREY)),
    31: ("sort_up", picture_from_resources("IDB_SORT_UP")),
    32: ("sort_down", picture_from_resources("IDB_SORT_DOWN")),
    33: ("enabled", check),
    34: ("disabled", lambda c: c.rect(3, 7, 12, 8, GREY)),
    # The subscriber classes: a home user and an enterprise user.
    35: ("home_user", house),
    36: ("enterprise_user", lambda c: building(c, BLUE)),
    37: ("checked", picture_from_resources("IDB_CHECKED")),
    38: ("unchecked", picture_from_resources("IDB_UNCHECKED")),
    39: ("sort_mark", picture_from_resources("IDB_SORT_MARK")),
    40: ("filtered_out", filtered_out),
    41: ("location", lambda c: building(c, None)),
    42: ("location_critical", lambda c: building(c, RED)),
    43: ("location_major", lambda c: building(c, ORANGE)),
    44: ("location_minor", lambda c: building(c, YELLOW)),
    45: ("location_warning", lambda c: building(c, CYAN)),
    46: ("location_info", lambda c: building(c, (120, 200, 120))),
    47: ("members", lambda c: folder(c, small_person)),
    48: ("member_admin", lambda c: person(c, RED)),
    49: ("member_manager", lambda c: person(c, BLUE)),
    50: ("member_user", lambda c: person(c, GREEN)),
    51: ("member_other", lambda c: person(c, GREY)),
    52: ("nes", lambda c: folder(c, small_box)),
    53: ("alarm_flash", flash),
    54: ("alarm_beep", speaker),
    55: ("level_ne", lambda c: ne_box(c, GREEN)),
    56: ("level_shelf", shelf),
    57: ("level_slot", slot),
    58: ("level_port", port),
}
# The NE models' icon sets (EntInfo.dat ICONSET) and the shelves'.
NE_FIRST = 59
SHELF_FIRST = 70
for i, draw in enumerate(model_states(ne_state)):
    LIST[NE_FIRST + i] = ("ne_state%d" % i, draw)
for i, draw in enumerate(model_states(shelf_state)):
    LIST[SHELF_FIRST + i] = ("shelf_state%d" % i, draw)

# ---------------------------------------------------------------- toolbar

def big(draw16):
    """A list drawing at twice the size, for a 32 x 32 button."""
    def draw(c):
        small = Canvas(16)
        draw16(small)
        for y in range(16):
            for x in range(16):
                for dy in (0, 1):
                    for dx in (0, 1):
                        c.dot(2 * x + dx, 2 * y + dy, small.px[y][x])
    return draw


def ping(c):
    ne_box(c, GREEN)
    c.line(1, 1, 14, 1, BLUE)
    c.line(12, 0, 14, 1, BLUE)
    c.line(12, 2, 14, 1, BLUE)


def history(c):
    clock(c)
    c.disc(12, 12, 3, RED, DARK)


def options(c):
    c.disc(7.5, 7.5, 6, GREY, DARK)
    c.disc(7.5, 7.5, 2, KEY)
    for (x, y) in [(7, 0), (7, 14), (0, 7), (14, 7)]:
        c.rect(x, y, x + 1, y + 1, DARK)


def logout(c):
    c.rect(2, 2, 8, 13, LIGHT, DARK)
    c.line(7, 8, 14, 8, RED, 2)
    c.line(11, 5, 14, 8, RED)
    c.line(11, 11, 14, 8, RED)


def about(c):
    info(c)


def indicator(c):
    c.rect(1, 2, 14, 13, WHITE, DARK)
    c.rect(1, 2, 14, 4, BLUE)
    c.rect(3, 6, 11, 6, GREY)
    c.rect(3, 8, 9, 8, GREY)
    c.rect(3, 10, 12, 10, GREY)


def document(c):
    c.rect(2, 1, 10, 14, WHITE, DARK)
    for y in (4, 6, 8):
        c.rect(4, y, 8, y, GREY)


def igmp_snooping(c):
    # One stream copied to several ports, watched.
    c.disc(3, 7.5, 2.5, BLUE, DARK)
    for y in (2, 8, 13):
        c.line(5, 8, 13, y, GREEN)
        c.rect(13, y - 1, 14, y, GREEN)


def verify_configuration(c):
    document(c)
    check(c)


def configuration_transfer(down):
    def draw(c):
        c.rect(1, 1, 8, 14, WHITE, DARK)
        for y in (4, 6, 8, 10):
            c.rect(3, y, 6, y, GREY)
        c.rect(11, 2, 12, 13, BLUE)
        tip, back = (14, 10) if down else (1, 5)
        for dx in range(4):
            y = back + (dx if down else -dx)
            c.rect(11 - 3 + dx, y, 12 + 3 - dx, y, BLUE)
        c.rect(11, min(tip, back), 12, max(tip, back), BLUE)
    return draw


def trunk_port(c):
    port(c)
    c.rect(1, 1, 14, 2, BLUE)
    c.rect(7, 2, 8, 4, BLUE)


def protocol_vlan(c):
    c.rect(1, 2, 14, 13, LIGHT, DARK)
    for y, colour in ((4, RED), (7, GREEN), (10, BLUE)):
        c.rect(3, y, 12, y + 1, colour)


def file_system_format(c):
    c.rect(2, 2, 13, 13, DARK)
    c.rect(4, 2, 11, 6, LIGHT)
    c.rect(4, 9, 11, 13, WHITE)
    c.line(9, 10, 12, 13, RED, 2)
    c.line(12, 10, 9, 13, RED, 2)


# Button order, command id, drawing. The commands offered on no menu come
# last, so that each can be reached.
TOOLBAR = [
    ("ne_management", 33070, big(lambda c: folder(c, small_box))),
    ("location_active_alarm", 33030, big(lambda c: building(c, RED))),
    ("ne_active_alarm", 33029, big(lambda c: ne_box(c, RED))),
    ("ne_history_alarm", 33034, big(history)),
    ("current_pm", 33075, big(port)),
    ("ping", 33073, big(ping)),
    ("location_indicator", 32770, big(indicator)),
    ("options", 33072, big(options)),
    ("logout", 33054, big(logout)),
    ("about", 57664, big(about)),
    ("igmp_snooping", 33069, big(igmp_snooping)),
    ("verify_configuration", 33099, big(verify_configuration)),
    ("download_configuration", 33100, big(configuration_transfer(True))),
    ("upload_configuration", 33101, big(configuration_transfer(False))),
    ("trunk_port", 33169, big(trunk_port)),
    ("protocol_vlan", 33201, big(protocol_vlan)),
    ("file_system_format", 33218, big(file_system_format)),
]


def write(path, canvas):
    with open(path, "wb") as f:
        f.write(canvas.bmp())


def main():
    os.makedirs(os.path.join(OUT, "List"), exist_ok=True)
    os.makedirs(os.path.join(OUT, "Tool"), exist_ok=True)
    count = max(LIST)
    lines = ["[LISTICON]", "ICONCNT=%d" % count]
    for i in sorted(LIST):
        stem, draw = LIST[i]
        c = Canvas(16)
        draw(c)
        write(os.path.join(OUT, "List", stem + ".bmp"), c)
        lines.append("ICON%d=.\\Icon\\List\\%s.bmp,FF00FF" % (i, stem))
    lines += ["", "[TOOLICON]", "ICONCNT=%d" % len(TOOLBAR), "ICONWIDTH=24", "ICONHEIGHT=24"]
    for n, (stem, command, draw) in enumerate(TOOLBAR, 1):
        c = Canvas(32)
        draw(c)
        write(os.path.join(OUT, "Tool", stem + ".bmp"), c)
        lines.append("ICON%d=.\\Icon\\Tool\\%s.bmp,FF00FF,%d" % (n, stem, command))
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
