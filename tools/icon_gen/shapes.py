"""Reusable shapes of the small, large and widget symbols, each drawn into a 100 x 100 box.

A `Look` says how a shape is painted: filled in one colour with details in another (`solid`), or
drawn as an outline (`outline`). The symbol sets use only the greys, the brand blue, the accent
orange, the green and white.
"""

import math

from svgdoc import BLUE, GREEN, GREY, LIGHT, ORANGE, WHITE, num


class Look:
    def __init__(self, fill=None, stroke=None, detail=WHITE, sw=6):
        self.fill = fill
        self.stroke = stroke
        self.detail = detail
        self.sw = sw

    @property
    def ink(self):
        """The colour of lines drawn on the shape: the detail colour on a filled shape, the
        stroke colour on an outline."""
        return self.detail if self.fill else self.stroke


def solid(color, detail=WHITE):
    return Look(fill=color, detail=detail)


def outline(color=GREY, sw=6):
    return Look(stroke=color, detail=color, sw=sw)


BLUE_LOOK = solid(BLUE)
GREY_LOOK = solid(GREY)
OUTLINE = outline()


def paint(doc, look, element, **kw):
    """Draws `element` ("path", "rect", "circle", ...) in the look's fill or outline."""
    fn = getattr(doc, element)
    if look.fill:
        return fn(fill=look.fill, **kw)
    return fn(stroke=look.stroke, sw=look.sw, **kw)


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def arc_path(cx, cy, r, start_deg, end_deg):
    x1, y1 = polar(cx, cy, r, start_deg)
    x2, y2 = polar(cx, cy, r, end_deg)
    large = 1 if (end_deg - start_deg) % 360 > 180 else 0
    return "M%s %s A%s %s 0 %d 1 %s %s" % (num(x1), num(y1), num(r), num(r), large, num(x2),
                                           num(y2))


# --- people ---------------------------------------------------------------------------------

def person(d, cx, top, scale, color):
    """A head over shoulders, `scale` 1 being about 60 high."""
    r = 13 * scale
    d.circle(cx, top + r, r, fill=color)
    w = 26 * scale
    y0 = top + 2 * r + 5 * scale
    h = 30 * scale
    d.path("M%s %s C%s %s %s %s %s %s Z" % (
        num(cx - w), num(y0 + h), num(cx - w), num(y0 - 2 * scale), num(cx + w),
        num(y0 - 2 * scale), num(cx + w), num(y0 + h)), fill=color)


def two_people(d):
    person(d, 64, 18, 0.85, GREY)
    person(d, 38, 26, 1.0, BLUE)


# --- documents and folders ------------------------------------------------------------------

def document(d, look, x=20, y=10, w=60, h=80, fold=18):
    pts = "M%s %s H%s L%s %s V%s H%s Z" % (num(x), num(y), num(x + w - fold), num(x + w),
                                            num(y + fold), num(y + h), num(x))
    if look.fill:
        d.path(pts, fill=look.fill)
        d.path("M%s %s V%s H%s" % (num(x + w - fold), num(y), num(y + fold), num(x + w)),
               fill=LIGHT)
    else:
        d.path(pts + " M%s %s V%s H%s" % (num(x + w - fold), num(y), num(y + fold), num(x + w)),
               stroke=look.stroke, sw=look.sw)


def folder(d, look, x=10, y=20, w=80, h=62):
    """A folder with its tab at the upper left and a fold line across."""
    body = ("M{x} {y4} Q{x} {y} {x4} {y} H{x28} L{x36} {y9} H{xw4} Q{xw} {y9} {xw} {y13} V{yh4} "
            "Q{xw} {yh} {xw4} {yh} H{x4} Q{x} {yh} {x} {yh4} Z").format(
        x=num(x), y=num(y), y4=num(y + 4), x4=num(x + 4), x28=num(x + 28), x36=num(x + 36),
        y9=num(y + 9), xw4=num(x + w - 4), xw=num(x + w), y13=num(y + 13), yh4=num(y + h - 4),
        yh=num(y + h))
    paint(d, look, "path", d=body)
    if look.fill:
        d.line(x + 3, y + 20, x + w - 3, y + 20, LIGHT, 3)
    else:
        d.line(x, y + 20, x + w, y + 20, look.stroke, look.sw * 0.7)


def calendar_page(d, look, label=None, x=14, y=16, w=72, h=72):
    """A calendar sheet with two rings; `label` is written on it."""
    paint(d, look, "rect", x=x, y=y, w=w, h=h, rx=10)
    band = BLUE if look.fill != BLUE else ORANGE
    if look.fill:
        d.path("M%s %s H%s V%s Q%s %s %s %s H%s Q%s %s %s %s Z" % (
            num(x), num(y + 20), num(x + w), num(y + 10), num(x + w), num(y), num(x + w - 10),
            num(y), num(x + 10), num(x), num(y), num(x), num(y + 10)), fill=band)
    else:
        d.line(x, y + 20, x + w, y + 20, look.stroke, look.sw)
    d.line(x + 20, y - 8, x + 20, y + 8, GREY if look.fill else look.stroke, 6)
    d.line(x + w - 20, y - 8, x + w - 20, y + 8, GREY if look.fill else look.stroke, 6)
    if label:
        d.text(label, x + w / 2, y + h - 12, 26 if len(label) < 3 else 22,
               look.ink if look.fill else look.stroke, sw=5 if len(label) < 3 else 4)


def envelope(d, look, x=12, y=24, w=76, h=52):
    paint(d, look, "rect", x=x, y=y, w=w, h=h, rx=6)
    d.path("M%s %s L%s %s L%s %s" % (num(x + 4), num(y + 6), num(x + w / 2), num(y + h * 0.58),
                                     num(x + w - 4), num(y + 6)), stroke=look.ink, sw=5)


# --- time -----------------------------------------------------------------------------------

def clock(d, look, cx=50, cy=50, r=38, hand=(0, 90)):
    paint(d, look, "circle", cx=cx, cy=cy, r=r)
    a1, a2 = hand
    x1, y1 = polar(cx, cy, r * 0.6, a1 - 90)
    x2, y2 = polar(cx, cy, r * 0.45, a2 - 90)
    d.path("M%s %s L%s %s L%s %s" % (num(x1), num(y1), num(cx), num(cy), num(x2), num(y2)),
           stroke=look.ink, sw=6)


def hourglass(d, look):
    body = "M28 14 H72 V22 C72 38 56 44 56 50 C56 56 72 62 72 78 V86 H28 V78 C28 62 44 56 44 50 " \
           "C44 44 28 38 28 22 Z"
    paint(d, look, "path", d=body)


# --- locks, bins, pictures ------------------------------------------------------------------

def padlock(d, look, open_=False):
    shackle = "M32 46 V32 C32 12 68 12 68 32" + (" V34" if open_ else " V46")
    if open_:
        shackle = "M32 46 V32 C32 12 68 12 68 26"
    d.path(shackle, stroke=look.fill or look.stroke, sw=8)
    paint(d, look, "rect", x=22, y=44, w=56, h=44, rx=8)
    d.circle(50, 62, 6, fill=look.ink)
    d.line(50, 64, 50, 76, look.ink, 5)


def trash(d, look):
    d.line(18, 24, 82, 24, look.fill or look.stroke, 7)
    d.path("M40 24 V16 H60 V24", stroke=look.fill or look.stroke, sw=6)
    paint(d, look, "path", d="M25 32 H75 L70 88 H30 Z")
    for x in (41, 50, 59):
        d.line(x, 42, x, 78, look.ink, 4)


def gallery(d, look):
    paint(d, look, "rect", x=12, y=20, w=76, h=60, rx=8)
    d.path("M20 72 L40 48 L54 62 L64 52 L80 72 Z", fill=look.ink)
    d.circle(66, 36, 7, fill=look.ink)


# --- arrows and triangles -------------------------------------------------------------------

def arrow(d, color, x1, y1, x2, y2, sw=8, head=14):
    ang = math.atan2(y2 - y1, x2 - x1)
    d.line(x1, y1, x2, y2, color, sw)
    hx1 = x2 - head * math.cos(ang - 0.7)
    hy1 = y2 - head * math.sin(ang - 0.7)
    hx2 = x2 - head * math.cos(ang + 0.7)
    hy2 = y2 - head * math.sin(ang + 0.7)
    d.path("M%s %s L%s %s L%s %s" % (num(hx1), num(hy1), num(x2), num(y2), num(hx2), num(hy2)),
           stroke=color, sw=sw)


def triangle(d, look, direction):
    pts = {"up": [(50, 24), (82, 72), (18, 72)], "down": [(18, 28), (82, 28), (50, 76)],
           "left": [(72, 18), (72, 82), (24, 50)], "right": [(28, 18), (28, 82), (76, 50)]}
    if look.fill:
        d.poly(pts[direction], fill=look.fill, stroke=look.fill, sw=6)
    else:
        d.poly(pts[direction], stroke=look.stroke, sw=look.sw)


def chevron(d, color, direction, sw=10):
    pts = {"left": [(62, 20), (34, 50), (62, 80)], "right": [(38, 20), (66, 50), (38, 80)],
           "up": [(20, 62), (50, 34), (80, 62)], "down": [(20, 38), (50, 66), (80, 38)]}
    d.poly(pts[direction], stroke=color, sw=sw, closed=False)


def refresh(d, color, sw=8):
    d.path(arc_path(50, 50, 30, -60, 240), stroke=color, sw=sw)
    x, y = polar(50, 50, 30, -60)
    d.path("M%s %s L%s %s L%s %s" % (num(x - 14), num(y - 2), num(x), num(y), num(x - 2),
                                     num(y + 14)), stroke=color, sw=sw)


# --- marks ----------------------------------------------------------------------------------

def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        pts.append(polar(cx, cy, r, rot + i * 180 / n))
    return pts


def star(d, look, cx=50, cy=52, r=40):
    pts = star_points(cx, cy, r, r * 0.45)
    if look.fill:
        d.poly(pts, fill=look.fill, stroke=look.fill, sw=4)
    else:
        d.poly(pts, stroke=look.stroke, sw=look.sw)


def plus(d, color, cx=50, cy=50, size=26, sw=8):
    d.line(cx - size, cy, cx + size, cy, color, sw)
    d.line(cx, cy - size, cx, cy + size, color, sw)


def minus(d, color, cx=50, cy=50, size=26, sw=8):
    d.line(cx - size, cy, cx + size, cy, color, sw)


def cross(d, color, cx=50, cy=50, size=18, sw=8):
    d.line(cx - size, cy - size, cx + size, cy + size, color, sw)
    d.line(cx + size, cy - size, cx - size, cy + size, color, sw)


def check(d, color, sw=9, pts=((26, 52), (43, 68), (74, 34))):
    d.poly(list(pts), stroke=color, sw=sw, closed=False)


def exclamation(d, color, cx=50, top=26, bottom=60, dot=74, sw=9):
    d.line(cx, top, cx, bottom, color, sw)
    d.circle(cx, dot, sw * 0.65, fill=color)


def dots(d, color, horizontal=True, r=7, gap=22, cx=50, cy=50):
    for i in (-1, 0, 1):
        if horizontal:
            d.circle(cx + i * gap, cy, r, fill=color)
        else:
            d.circle(cx, cy + i * gap, r, fill=color)


def magnifier(d, color, sw=8, cx=43, cy=43, r=22):
    d.circle(cx, cy, r, stroke=color, sw=sw)
    d.line(cx + r * 0.72, cy + r * 0.72, 82, 82, color, sw + 2)


def funnel(d, look):
    paint(d, look, "path", d="M16 20 H84 L58 52 V78 L42 86 V52 Z")


def gear(d, look, cx=50, cy=50, r_out=40, r_in=30, teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = i * 360 / (teeth * 4) - 90
        r = r_out if (i % 4) in (0, 1) else r_in
        pts.append(polar(cx, cy, r, a))
    if look.fill:
        d.poly(pts, fill=look.fill, stroke=look.fill, sw=2)
        d.circle(cx, cy, r_in * 0.42, fill=look.detail)
    else:
        d.poly(pts, stroke=look.stroke, sw=look.sw)
        d.circle(cx, cy, r_in * 0.42, stroke=look.stroke, sw=look.sw)


def speech_bubble(d, look, x=12, y=16, w=76, h=54, tail="left"):
    tx = x + 16 if tail == "left" else x + w - 16
    tip = tx - 6 if tail == "left" else tx + 6
    body = "M%s %s H%s Q%s %s %s %s V%s Q%s %s %s %s H%s L%s %s L%s %s H%s Q%s %s %s %s V%s " \
           "Q%s %s %s %s Z" % (
               num(x + 10), num(y), num(x + w - 10), num(x + w), num(y), num(x + w), num(y + 10),
               num(y + h - 10), num(x + w), num(y + h), num(x + w - 10), num(y + h),
               num(tx + 8), num(tip), num(y + h + 16), num(tx - 8), num(y + h), num(x + 10),
               num(x), num(y + h), num(x), num(y + h - 10), num(y + 10), num(x), num(y),
               num(x + 10), num(y))
    paint(d, look, "path", d=body)


def globe(d, color, sw=5, cx=50, cy=50, r=36):
    d.circle(cx, cy, r, stroke=color, sw=sw)
    d.ellipse(cx, cy, r * 0.45, r, stroke=color, sw=sw)
    d.line(cx - r, cy, cx + r, cy, color, sw)
    d.path("M%s %s Q%s %s %s %s" % (num(cx - r * 0.85), num(cy - r * 0.5), num(cx),
                                    num(cy - r * 0.7), num(cx + r * 0.85), num(cy - r * 0.5)),
           stroke=color, sw=sw)
    d.path("M%s %s Q%s %s %s %s" % (num(cx - r * 0.85), num(cy + r * 0.5), num(cx),
                                    num(cy + r * 0.7), num(cx + r * 0.85), num(cy + r * 0.5)),
           stroke=color, sw=sw)


def tag(d, color, detail=WHITE):
    d.path("M14 22 Q14 14 22 14 H52 L88 50 L50 88 L14 52 Z", fill=color, stroke=color, sw=4)
    d.circle(32, 32, 7, fill=detail)


def flame(d, outer, inner):
    d.path("M50 8 C58 26 80 38 80 62 C80 80 66 92 50 92 C34 92 20 80 20 62 C20 46 32 40 34 26 "
           "C40 36 44 40 46 44 C48 32 46 20 50 8 Z", fill=outer)
    d.path("M50 50 C56 60 66 66 66 76 C66 85 58 90 50 90 C42 90 34 85 34 76 C34 68 44 62 50 50 Z",
           fill=inner)


def pushpin(d, color, on):
    if on:
        d.path("M36 14 H64 L60 22 V40 L74 56 H26 L40 40 V22 Z", fill=color)
        d.line(50, 56, 50, 88, color, 6)
    else:
        d.begin(transform="rotate(35 50 50)")
        d.path("M36 14 H64 L60 22 V40 L74 56 H26 L40 40 V22 Z", stroke=color, sw=5)
        d.line(50, 56, 50, 88, color, 6)
        d.end()


def sigma_label(d, color, s, y=80, size=20):
    d.text(s, 50, y, size, color)
