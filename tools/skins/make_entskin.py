#!/usr/bin/python3
"""Writes data/EntConf/EntSkin.dat: the skins of the sample DSLAM family.

Every picture is drawn with the skin statement language; no picture files are
used. Skin coordinates are skin pixels (scaled by the rack view); the few
overlays that must cover whatever area an entity gets use anchors (@L, @R,
@T, @B, @C, @V).

Run:  /usr/bin/python3 tools/skins/make_entskin.py > data/EntConf/EntSkin.dat
"""

import sys


def rgb(r, g, b):
    """A colour as the files store it: 0x00BBGGRR."""
    return "0x%06X" % ((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16)


# ---------------------------------------------------------------- palette

FACE = rgb(198, 200, 204)       # brushed metal of line cards
FACE_SHDSL = rgb(186, 196, 214)
FACE_DARK = rgb(62, 64, 70)      # controllers, fan tray
FACE_PWR = rgb(92, 94, 100)
INK = rgb(24, 40, 110)           # printed labels on light faces
INK_LIGHT = rgb(235, 235, 235)   # printed labels on dark faces
HANDLE = rgb(40, 40, 44)
SCREW = rgb(150, 152, 156)
HOLE = rgb(18, 18, 20)
LED_OFF = rgb(54, 60, 54)
LED_GREEN = rgb(0, 210, 40)
LED_AMBER = rgb(255, 176, 0)
LED_GREY = rgb(120, 120, 120)
GOLD = rgb(200, 160, 48)

# Severity colours: the alarm LED of an entity shows them.
SEVERITY = [
    ("CR", rgb(235, 0, 0)),
    ("MJ", rgb(255, 120, 0)),
    ("MN", rgb(255, 220, 0)),
    ("WN", rgb(0, 170, 255)),
    ("IF", rgb(140, 140, 255)),
]

FONT_BOLD = 1
FONT_PLAIN = 2

# Text format words: fitted to the rectangle, centred / left-aligned, centred vertically.
FIT_CENTRE = 0x1F
FIT_LEFT = 0x1C


# ---------------------------------------------------------------- statements
# Rectangles are passed as (left, top, right, bottom) and written in the
# language's order left, right, top, bottom.

def b3(l, t, r, b, fill, rings=1, light=1):
    return f"B3,{l},{r},{t},{b},{fill},{rings},{light}"


def bg(l, t, r, b, color, rings=2, light=1):
    return f"BG,{l},{r},{t},{b},{color},{rings},{light}"


def lamp(l, t, r, b, color):
    return f"BR,{l},{r},{t},{b},{color}"


def outline(l, t, r, b, c1, c2=0, width=1, gradient=0, dotted=0):
    return f"RL,{l},{r},{t},{b},{c1},{c2},{width},{gradient},{dotted}"


def box(l, t, r, b, fill, border=0, third=0, width=0, gradient=0):
    return f"RS,{l},{r},{t},{b},{fill},{border},{third},{width},{gradient}"


def gradient(l, t, r, b, mode, c1, c2, c3=0, mirror=0):
    return f"RG,{l},{r},{t},{b},{mode},{c1},{c2},{c3},{mirror}"


def hatch(l, t, r, b, pen, style, color, back, opaque):
    return f"RPH,{l},{r},{t},{b},0x{(style << 16) | pen:08X},{color},{back},{opaque}"


def text(l, t, r, b, color, words, font=FONT_BOLD, fmt=FIT_CENTRE, keep=0):
    return f"T,{l},{r},{t},{b},{color},{words},{font},{fmt},{keep}"


def shadow_text(l, t, r, b, color, shade, words, dx, dy, font=FONT_BOLD, fmt=FIT_LEFT):
    return f"TS,{l},{r},{t},{b},{color},{shade},{words},{font},{fmt},0,{dx},{dy}"


def gradient_text(l, t, r, b, c1, c2, c3, words, mode, font=FONT_BOLD, fmt=FIT_LEFT, mirror=0):
    return f"TG,{l},{r},{t},{b},{c1},{c2},{c3},{words},{font},{fmt},0,{mode},{mirror}"


def circle(l, t, r, b, color):
    return f"C,{l},{r},{t},{b},{color}"


def ring(l, t, r, b, c1, c2, rings=1, gradient=0):
    return f"R2,{l},{r},{t},{b},{c1},{c2},{rings},{gradient}"


def ellipse(l, t, r, b, c1, c2=0, width=1, gradient=0):
    return f"R,{l},{r},{t},{b},{c1},{c2},{width},{gradient}"


def line(x1, y1, x2, y2, color, width=1, style=0):
    return f"L,{x1},{y1},{x2},{y2},{color},{width},{style}"


def triangle(p1, p2, p3, color):
    return f"TRS,{p1[0]},{p1[1]},{p2[0]},{p2[1]},{p3[0]},{p3[1]},{color}"


def polygon(points, color):
    flat = ",".join(f"{x},{y}" for x, y in points)
    return f"PS,{len(points)},{flat},{color}"


def natural_width(words, height, per_char=0.62):
    """Width at which fitted bold capitals keep their natural proportions."""
    return max(1, round(len(words) * per_char * height))


def centred_text(cx, top, height, color, words, font=FONT_BOLD, per_char=0.62):
    """Words printed at their natural width, centred on cx."""
    w = natural_width(words, height, per_char)
    return text(cx - w // 2, top, cx + w // 2, top + height, color, words, font)


# ---------------------------------------------------------------- skins

class Skin:
    """One skin section: size, fit, components, child rectangles, fixed components."""

    def __init__(self, name, width, height, fit="B"):
        self.name = name
        self.width = width
        self.height = height
        self.fit = fit
        self.components = []
        self.entities = []
        self.fixed = {}
        # Component numbers (1-based) whose colour follows the severity, with a
        # function from colour to statement.
        self.alarm_parts = []
        self.sa_parts = []      # drawn only for service-affecting alarms

    def add(self, statement):
        self.components.append(statement)
        return len(self.components)

    def add_alarm(self, make):
        """A component drawn from the severity colour (base: LED off)."""
        n = self.add(make(LED_OFF))
        self.alarm_parts.append((n, make))
        return n

    def entity(self, l, t, r, b):
        # ENTITY keys are written left, right, top, bottom.
        self.entities.append(f"{l},{r},{t},{b}")

    def write(self, out):
        out.append(f"[{self.name}]")
        out.append(f"SIZE={self.width},{self.height}")
        out.append(f"FIT={self.fit}")
        out.append(f"COMPONENTCNT={len(self.components)}")
        for i, c in enumerate(self.components, 1):
            out.append(f"COMPONENT{i}={c}")
        for key, statement in self.fixed.items():
            out.append(f"{key}={statement}")
        if self.entities:
            out.append(f"ENTITYCNT={len(self.entities)}")
            for i, e in enumerate(self.entities, 1):
                out.append(f"ENTITY{i}={e}")
        out.append("")

    def write_states(self, out, split_kinds=False, frame=None):
        """The severity and disabled sections: each takes the base as its template
        and redraws the parts whose colour follows the severity.

        split_kinds: write service-affecting and not service-affecting skins
        (the service-affecting one also gets `frame`, an outline in the colour)."""
        if not self.alarm_parts:
            return
        for code, colour in SEVERITY:
            kinds = [("SA", True), ("NSA", False)] if split_kinds else [("", False)]
            for suffix, with_frame in kinds:
                out.append(f"[{self.name}.{code}{suffix}]")
                out.append(f"TEMPLATE={self.name}")
                out.append(f"FIT={self.fit}")
                count = len(self.components)
                for n, make in self.alarm_parts:
                    out.append(f"COMPONENT{n}={make(colour)}")
                if with_frame and frame is not None:
                    count += 1
                    out.append(f"COMPONENTCNT={count}")
                    out.append(f"COMPONENT{count}={frame(colour)}")
                out.append("")
        if not self.alarm_parts:
            return
        out.append(f"[{self.name}.DISABLE]")
        out.append(f"TEMPLATE={self.name}")
        out.append(f"FIT={self.fit}")
        count = len(self.components) + 1
        for n, make in self.alarm_parts:
            out.append(f"COMPONENT{n}={make(LED_OFF)}")
        alarm_numbers = {n for n, _ in self.alarm_parts}
        for n, make in getattr(self, "run_parts", []):
            if n not in alarm_numbers:
                out.append(f"COMPONENT{n}={make(LED_GREY)}")
        out.append(f"COMPONENTCNT={count}")
        # Grey diagonal hatch over the whole face: out of service.
        out.append(f"COMPONENT{count}={hatch('@L', '@T', '@R', '@B', 5, 3, rgb(128, 128, 128), 0, 0)}")
        out.append("")


def state_overlays(skin):
    """The fixed components every equipment model shares, anchored to the area."""
    skin.fixed["COMPONENTMISS"] = hatch("@L", "@T", "@R", "@B", 5, 5, rgb(220, 0, 0), 0, 0)
    skin.fixed["COMPONENTWRONG"] = hatch("@L", "@T", "@R", "@B", 5, 2, rgb(240, 200, 0), 0, 0)
    skin.fixed["COMPONENTPLAN"] = outline("@L", "@T", "@R", "@B", rgb(0, 90, 255), 0, 1, 0, 1)
    skin.fixed["COMPONENTDISABLE"] = hatch("@L", "@T", "@R", "@B", 5, 3, rgb(96, 96, 96), 0, 0)


def screw(s, cx, cy, r=5):
    s.add(circle(cx - r, cy - r, cx + r, cy + r, SCREW))
    s.add(ellipse(cx - r, cy - r, cx + r, cy + r, rgb(90, 90, 94)))
    s.add(line(cx - r + 2, cy, cx + r - 1, cy, rgb(70, 70, 74), 1))


def handle(s, w, top, bottom):
    s.add(box(3, top, w - 4, bottom, HANDLE, rgb(20, 20, 20), 0, 1, 0))
    s.add(gradient(5, top + 2, w - 6, top + (bottom - top) // 2, 1, rgb(110, 110, 116), HANDLE))


def led(s, cx, cy, colour, label, label_colour, alarm=False, run=False):
    """A round LED with its printed label below."""
    make = lambda c: lamp(cx - 5, cy - 5, cx + 5, cy + 5, c)
    if alarm:
        s.add_alarm(make)
    else:
        n = s.add(make(colour))
        if run:
            s.run_parts = getattr(s, "run_parts", []) + [(n, make)]
    s.add(centred_text(cx, cy + 7, 6, label_colour, label, FONT_PLAIN, 0.66))


CARD_H = 526


def card(name, w, face):
    """A card's face with the upper handle and screw."""
    s = Skin(name, w, CARD_H)
    s.add(b3(0, 0, w - 1, CARD_H - 1, face, 2, 1))
    handle(s, w, 4, 22)
    screw(s, w // 2, 32)
    return s


def finish_card(s, w):
    """The lower screw and handle, then the state overlays."""
    screw(s, w // 2, 496)
    handle(s, w, 504, 521)
    state_overlays(s)
    return s


def line_card(name, label, count_label, ports, face, columns):
    """A line card: handle, screw, labels, RUN and ALM LEDs and a column (or
    two) of line ports."""
    w = 36
    s = card(name, w, face)
    lw = natural_width(label, 10)
    s.add(text(max(2, w // 2 - lw // 2), 42, min(w - 3, w // 2 + lw // 2), 52, INK, label))
    s.add(centred_text(w // 2, 54, 12, INK, count_label))
    led(s, 10, 73, LED_GREEN, "RUN", INK, run=True)
    led(s, 26, 73, None, "ALM", INK, alarm=True)
    top, bottom = 100, 488
    rows = ports // columns
    pitch = (bottom - top) / rows
    col_w = (w - 4) / columns
    # The number of the first port of each column, printed above it.
    for c in range(columns):
        first = str(1 + c * rows)
        cx = round(2 + (c + 0.5) * col_w)
        s.add(centred_text(cx, 90, 7, INK, first, FONT_PLAIN, 0.66))
    # Every port rectangle gets the same size, so that all sockets look alike.
    port_h = int(pitch) - 2
    port_w = int(col_w) - 1
    for c in range(columns):
        for r in range(rows):
            l = round(2 + c * col_w)
            t = round(top + r * pitch)
            s.entity(l, t, l + port_w - 1, t + port_h - 1)
    return finish_card(s, w)


def controller(name, number, redundant):
    w = 44
    s = card(name, w, FACE_DARK)
    s.add(centred_text(w // 2, 42, 11, INK_LIGHT, "CTRL"))
    s.add(text(w // 2 - 5, 55, w // 2 + 5, 67, LED_AMBER, str(number)))
    led(s, 11, 80, LED_GREEN, "RUN", INK_LIGHT, run=True)
    led(s, 32, 80, None, "ALM", INK_LIGHT, alarm=True)
    # Redundancy state: the rack view draws one of these for a redundant pair.
    s.fixed["COMPONENTACTIVE"] = lamp(6, 98, 16, 108, LED_GREEN)
    s.fixed["COMPONENTSTANDBY"] = lamp(6, 98, 16, 108, LED_AMBER)
    if redundant:
        s.add(text(19, 99, 38, 107, INK_LIGHT, "ACT", FONT_PLAIN, FIT_LEFT))
    # Console (RJ-45) and management Ethernet: part of the face, not entities.
    for top, label in ((126, "CON"), (176, "MGMT")):
        s.add(centred_text(w // 2, top - 10, 7, INK_LIGHT, label, FONT_PLAIN, 0.66))
        s.add(box(8, top, w - 9, top + 24, rgb(150, 152, 156), rgb(40, 40, 40), 0, 1, 0))
        s.add(box(11, top + 4, w - 12, top + 20, HOLE, 0, 0, 0, 0))
        s.add(box(w // 2 - 4, top + 17, w // 2 + 4, top + 20, rgb(70, 70, 70), 0, 0, 0, 0))
        for k in range(6):
            x = 14 + k * 3
            s.add(line(x, top + 5, x, top + 8, GOLD))
    # Uplink ports GE1, GE2 (entities), with their printed names.
    for i, top in enumerate((240, 300)):
        label = f"GE{i + 1}"
        s.add(centred_text(w // 2, top - 11, 8, INK_LIGHT, label, FONT_PLAIN, 0.66))
        s.entity(4, top, w - 5, top + 40)
    # Reset button in a recess.
    s.add(ring(w // 2 - 6, 372, w // 2 + 6, 384, rgb(30, 30, 30), rgb(150, 150, 150), 1))
    s.add(circle(w // 2 - 3, 375, w // 2 + 3, 381, rgb(20, 20, 20)))
    s.add(centred_text(w // 2, 387, 6, INK_LIGHT, "RST", FONT_PLAIN, 0.66))
    # Ventilation slots.
    for k in range(8):
        y = 410 + k * 9
        s.add(box(8, y, w - 9, y + 4, rgb(24, 24, 26), 0, 0, 0, 0))
    return finish_card(s, w)


def fan_tray():
    w = 48
    s = card("FAN-T", w, FACE_DARK)
    s.add(centred_text(w // 2, 42, 12, INK_LIGHT, "FAN"))
    led(s, 13, 68, LED_GREEN, "RUN", INK_LIGHT, run=True)
    led(s, 35, 68, None, "ALM", INK_LIGHT, alarm=True)
    # Four fans behind round grilles.
    for k in range(4):
        cy = 126 + k * 94
        l, t, r, b = 3, cy - 21, w - 4, cy + 21
        s.add(circle(l, t, r, b, rgb(22, 22, 24)))
        # Blades: four triangles around the hub.
        cx = (l + r) // 2
        for dx, dy in ((1, 0), (0, 1), (-1, 0), (0, -1)):
            tip = (cx + dx * 18, cy + dy * 18)
            side1 = (cx + dx * 4 - dy * 7, cy + dy * 4 + dx * 7)
            side2 = (cx + dx * 4 + dy * 2, cy + dy * 4 - dx * 2)
            s.add(triangle(side1, tip, side2, rgb(104, 106, 114)))
        s.add(circle(cx - 6, cy - 6, cx + 6, cy + 6, rgb(100, 102, 108)))
        # The guard: rings of wire.
        for inset in (0, 7, 14):
            s.add(ellipse(l + inset, t + inset, r - inset, b - inset, rgb(150, 152, 158)))
        s.add(line(l + 3, cy, r - 3, cy, rgb(150, 152, 158)))
        s.add(line(cx, t + 3, cx, b - 3, rgb(150, 152, 158)))
    return finish_card(s, w)


def power_unit():
    w = 44
    s = card("PWR-48", w, FACE_PWR)
    s.add(centred_text(w // 2, 42, 11, INK_LIGHT, "PWR"))
    s.add(centred_text(w // 2, 55, 9, LED_AMBER, "-48V"))
    led(s, 11, 78, LED_GREEN, "PWR", INK_LIGHT, run=True)
    led(s, 32, 78, None, "ALM", INK_LIGHT, alarm=True)
    # Breaker: a rocker in a frame.
    s.add(box(9, 110, w - 10, 160, rgb(30, 30, 32), rgb(10, 10, 10), 0, 1, 0))
    s.add(gradient(12, 113, w - 13, 134, 1, rgb(240, 60, 40), rgb(150, 20, 10)))
    s.add(box(12, 135, w - 13, 157, rgb(120, 14, 8), 0, 0, 0, 0))
    s.add(text(14, 116, w - 15, 126, INK_LIGHT, "I", FONT_BOLD))
    # Input terminal block with three screws.
    s.add(box(6, 200, w - 7, 300, rgb(40, 40, 44), rgb(10, 10, 10), 0, 1, 0))
    for k, label in enumerate(("-48V", "RTN", "PE")):
        cy = 218 + k * 32
        s.add(circle(w // 2 - 8, cy - 8, w // 2 + 8, cy + 8, rgb(170, 150, 90)))
        s.add(line(w // 2 - 6, cy - 6, w // 2 + 6, cy + 6, rgb(80, 70, 40), 2))
        s.add(centred_text(w // 2, cy + 10, 6, INK_LIGHT, label, FONT_PLAIN, 0.66))
    # Warning triangle.
    s.add(polygon([(w // 2, 320), (w - 8, 348), (8, 348)], rgb(250, 200, 0)))
    s.add(text(w // 2 - 3, 328, w // 2 + 3, 346, rgb(0, 0, 0), "!", FONT_BOLD))
    for k in range(12):
        y = 368 + k * 9
        s.add(box(8, y, w - 9, y + 4, rgb(30, 30, 32), 0, 0, 0, 0))
    return finish_card(s, w)


def line_port(name, plate, border):
    """An RJ-11 line socket with its link LED on the left."""
    s = Skin(name, 22, 14, "A")
    # The plate's rim takes the severity colour too, to be seen at small sizes.
    make_plate = lambda c: box(0, 0, 21, 13, plate, c, 0, 1, 0)
    n = s.add(make_plate(border))
    s.alarm_parts.append((n, make_plate))
    n = s.add(circle(1, 4, 5, 9, LED_GREEN))
    s.alarm_parts.append((n, lambda c: circle(1, 4, 5, 9, c)))
    s.run_parts = [(n, lambda c: circle(1, 4, 5, 9, c))]
    s.add(box(7, 2, 20, 12, HOLE, 0, 0, 0, 0))
    s.add(box(11, 10, 16, 12, rgb(70, 70, 74), 0, 0, 0, 0))
    for k in range(4):
        x = 10 + k * 2
        s.add(line(x, 3, x, 5, GOLD))
    state_overlays(s)
    return s


def ge_port():
    """An SFP cage for a gigabit uplink, link and activity LEDs above it."""
    s = Skin("GE-PORT", 30, 34, "A")
    n = s.add(circle(3, 1, 9, 7, LED_GREEN))
    s.alarm_parts.append((n, lambda c: circle(3, 1, 9, 7, c)))
    s.run_parts = [(n, lambda c: circle(3, 1, 9, 7, c))]
    s.add(circle(20, 1, 26, 7, LED_AMBER))
    s.add(box(0, 10, 29, 33, rgb(200, 202, 206), rgb(80, 80, 84), 0, 1, 0))
    s.add(box(3, 13, 26, 30, HOLE, 0, 0, 0, 0))
    s.add(gradient(5, 15, 24, 20, 1, rgb(90, 90, 96), rgb(30, 30, 34)))
    s.add(box(12, 26, 17, 30, rgb(130, 130, 134), 0, 0, 0, 0))
    state_overlays(s)
    return s


def alarm_card():
    """The alarm card: four input contacts and two output relays, each a
    terminal drawn as its own entity."""
    w = 36
    s = card("ALM-IO", w, FACE_DARK)
    s.add(centred_text(w // 2, 42, 10, INK_LIGHT, "ALM"))
    s.add(centred_text(w // 2, 54, 8, INK_LIGHT, "I/O"))
    led(s, 10, 73, LED_GREEN, "RUN", INK_LIGHT, run=True)
    led(s, 26, 73, None, "ALM", INK_LIGHT, alarm=True)
    for k, label in enumerate(("IN1", "IN2", "IN3", "IN4", "OUT1", "OUT2")):
        t = 104 + k * 62 + (12 if k >= 4 else 0)
        s.add(centred_text(w // 2, t - 8, 7, INK_LIGHT, label, FONT_PLAIN, 0.66))
        s.entity(7, t, 28, t + 13)
    return finish_card(s, w)


def alarm_terminal(name, face):
    """A two-screw terminal of the alarm card."""
    s = Skin(name, 22, 14, "A")
    make_plate = lambda c: box(0, 0, 21, 13, face, c, 0, 1, 0)
    n = s.add(make_plate(rgb(60, 60, 64)))
    s.alarm_parts.append((n, make_plate))
    for x in (3, 13):
        s.add(circle(x, 3, x + 6, 10, rgb(190, 190, 196)))
        s.add(line(x + 1, 6, x + 5, 6, rgb(60, 60, 64)))
    state_overlays(s)
    return s


def shelf(name, slots, width):
    """A shelf: rails with slot names, a dark cavity and a blank cover at every
    position (children are drawn over their covers)."""
    rail = 22
    height = rail + 2 + CARD_H + 2 + rail
    s = Skin(name, width, height)
    s.add(box(0, 0, width - 1, height - 1, rgb(26, 26, 28), 0, 0, 0, 0))
    s.add(gradient(0, 0, width - 1, rail - 1, 1, rgb(178, 180, 184), rgb(118, 120, 124)))
    s.add(gradient(0, height - rail, width - 1, height - 1, 1, rgb(150, 152, 156), rgb(100, 102, 106)))
    x = (width - (sum(w for _, w in slots) + 2 * (len(slots) - 1))) // 2
    for label, w in slots:
        l, r = x, x + w - 1
        t, b = rail + 2, rail + 1 + CARD_H
        # The slot's name printed on the upper rail, a guide notch on the lower one.
        lw = min(w - 4, natural_width(label, 10))
        s.add(text((l + r) // 2 - lw // 2, 6, (l + r) // 2 + lw // 2, 16, rgb(20, 20, 24), label))
        s.add(box((l + r) // 2 - 3, height - rail + 6, (l + r) // 2 + 3, height - 7, rgb(40, 40, 44), 0, 0, 0, 0))
        # Blank cover.
        s.add(b3(l, t, r, b, rgb(146, 148, 152), 1, 1))
        for cy in (t + 12, b - 12):
            s.add(circle((l + r) // 2 - 4, cy - 4, (l + r) // 2 + 4, cy + 4, rgb(176, 178, 182)))
            s.add(ellipse((l + r) // 2 - 4, cy - 4, (l + r) // 2 + 4, cy + 4, rgb(84, 84, 88)))
        s.entity(l, t, r, b)
        x += w + 2
    state_overlays(s)
    return s


def ne(name, subtitle, shelf_w, shelf_h, ears):
    """An NE chassis: body, mounting ears (rack) or feet (compact), a top bar
    with the model name and the system LEDs, and the shelf in its bay."""
    side = 40 if ears else 18
    width = shelf_w + 2 * side
    top_bar = 58 if ears else 90
    height = top_bar + shelf_h + 28
    s = Skin(name, width, height, "A")
    s.add(b3(0, 0, width - 1, height - 1, rgb(84, 86, 92), 2, 1))
    if ears:
        for l in (0, width - 38):
            s.add(box(l, 0, l + 37, height - 1, rgb(124, 126, 132), rgb(60, 60, 64), 0, 1, 0))
            for cy in (30, 62, height - 62, height - 30):
                s.add(circle(l + 9, cy - 8, l + 28, cy + 8, HOLE))
                s.add(ellipse(l + 9, cy - 8, l + 28, cy + 8, rgb(90, 90, 94)))
    s.add(gradient(side, 6, width - side - 1, top_bar - 6, 1, rgb(74, 76, 84), rgb(40, 42, 48)))
    title_h = 34 if ears else 26
    tw = natural_width(name, title_h, 0.64)
    s.add(shadow_text(side + 10, 10, side + 10 + tw, 10 + title_h, rgb(240, 240, 244), rgb(10, 10, 12), name, 2, 2))
    sub_h = 12
    sw = natural_width(subtitle, sub_h, 0.6)
    sub_top = 10 + title_h - sub_h - 2
    s.add(gradient_text(side + 18 + tw, sub_top, side + 18 + tw + sw, sub_top + sub_h,
                        rgb(255, 210, 60), rgb(255, 110, 20), 0, subtitle, 2))
    # System LEDs: at the right end of the top bar, or on a row of their own.
    # SYS shows the NE's severity; PWR and FAN are lit while the NE runs and go
    # grey with the rest of its face when it is out of service.
    leds = (("SYS", None), ("PWR", LED_GREEN), ("FAN", LED_GREEN))
    for k, (label, colour) in enumerate(leds):
        if ears:
            cx, cy = width - side - 22 - (2 - k) * 40, 22
        else:
            cx, cy = side + 22 + k * 40, 54
        make = lambda c, cx=cx, cy=cy: lamp(cx - 8, cy - 8, cx + 8, cy + 8, c)
        if colour is None:
            n = s.add(make(LED_GREEN))
            s.alarm_parts.append((n, make))
            s.run_parts = [(n, make)]
        else:
            s.run_parts.append((s.add(make(colour)), make))
        s.add(centred_text(cx, cy + 11, 9, INK_LIGHT, label, FONT_PLAIN, 0.66))
    # The shelf bay and the air intake below it.
    s.entity(side, top_bar, side + shelf_w - 1, top_bar + shelf_h - 1)
    s.add(hatch(side, top_bar + shelf_h + 4, width - side - 1, height - 10, 0, 0,
                rgb(30, 30, 34), rgb(110, 112, 118), 1))
    if not ears:
        for l in (10, width - 60):
            s.add(box(l, height - 6, l + 50, height - 1, rgb(20, 20, 20), 0, 0, 0, 0))
    state_overlays(s)
    return s


def main():
    out = [
        "; Skins of the sample DSLAM family, drawn with the skin statement language.",
        "; Written by tools/skins/make_entskin.py: change the script, not this file.",
        "",
        "[SYSTEM]",
        "; The frame drawn around the entity under the mouse: amber fading to dark orange.",
        f"SELECTEDMARK={outline(0, 0, 0, 0, rgb(255, 214, 40), rgb(170, 70, 0), 3, 1, 0)}",
        "ROUGHLEVEL=5",
        "",
        "[IMAGELIST]",
        "IMAGECNT=0",
        "",
        "[FONTLIST]",
        "FONTCNT=2",
        "FONT1=DejaVu Sans,12,0,700",
        "FONT2=DejaVu Sans,10,0,400",
        "",
    ]
    line_slots = 14
    sh4000 = [(str(i), 36) for i in range(1, line_slots + 1)]
    sh4000 += [("PWR-A", 44), ("PWR-B", 44), ("FAN", 48), ("18", 36), ("19", 36), ("20", 36),
               ("CTRL-A", 44), ("CTRL-B", 44)]
    sh2000 = [(str(i), 36) for i in range(1, 5)] + [("CTRL", 44), ("FAN", 48)]
    w4000 = sum(w for _, w in sh4000) + 2 * (len(sh4000) - 1) + 16
    w2000 = sum(w for _, w in sh2000) + 2 * (len(sh2000) - 1) + 16
    shelf_h = 22 + 2 + CARD_H + 2 + 22

    skins = [
        (ne("DSL-4000", "CARRIER DSLAM", w4000, shelf_h, True), False, None),
        (ne("DSL-2000", "COMPACT", w2000, shelf_h, False), False, None),
        (shelf("SH-4000", sh4000, w4000), False, None),
        (shelf("SH-2000", sh2000, w2000), False, None),
    ]
    card_frame = lambda c: outline("@L", "@T", "@R", "@B", c, 0, 2, 0, 0)
    skins += [
        (line_card("ADSL-24", "ADSL", "24", 24, FACE, 1), True, card_frame),
        (line_card("ADSL-48", "ADSL", "48", 48, FACE, 2), True, card_frame),
        (line_card("SHDSL-24", "SHDSL", "24", 24, FACE_SHDSL, 1), True, card_frame),
        (controller("CTRL-2", 2, False), True, card_frame),
        (controller("CTRL-4", 4, True), True, card_frame),
        (fan_tray(), True, card_frame),
        (power_unit(), True, card_frame),
        (line_port("ADSL-PORT", rgb(160, 162, 166), rgb(96, 96, 100)), False, None),
        (line_port("SHDSL-PORT", rgb(150, 164, 190), rgb(60, 80, 140)), False, None),
        (ge_port(), False, None),
        (alarm_card(), True, card_frame),
        (alarm_terminal("ALM-IN", rgb(70, 110, 70)), False, None),
        (alarm_terminal("ALM-OUT", rgb(120, 80, 60)), False, None),
    ]
    for skin, split, frame in skins:
        skin.write(out)
        skin.write_states(out, split, frame)
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main()
