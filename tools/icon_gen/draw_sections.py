"""The section pictures (IconsServices, CorvaneIcons): white shapes with coloured details under a
soft drop shadow made by a filter of the definitions block.

Each kind is drawn in its own natural box (the size of its CorvaneIcons picture); the square
service-grid icons place that drawing, scaled, in the middle of their 100 x 100 box.
"""

import shapes as s
from svgdoc import BLUE, GREEN, GREY, LIGHT, ORANGE, WHITE, num

PURPLE = "#7B61C9"
TEAL = "#1FA5A0"
RED = "#E8453C"

M = 6  # room for the shadow at every edge


def panel(d, x, y, w, h, r=10):
    d.rect(x, y, w, h, rx=r, fill=WHITE)


def dashboard(d, W=86, H=97):
    panel(d, M, M, W - 2 * M, H - 2 * M)
    cx, cy, r = W / 2, M + 36, min(W / 2 - M - 10, 24)
    d.path(s.arc_path(cx, cy, r, 180, 360), stroke=LIGHT, sw=8, cap="butt")
    d.path(s.arc_path(cx, cy, r, 180, 300), stroke=BLUE, sw=8, cap="butt")
    x2, y2 = s.polar(cx, cy, r - 6, 300)
    d.line(cx, cy, x2, y2, ORANGE, 5)
    d.circle(cx, cy, 4, fill=ORANGE)
    base = H - M - 10
    for i, (hgt, col) in enumerate(((16, BLUE), (26, GREEN), (12, ORANGE))):
        x = W / 2 - 21 + i * 16
        d.rect(x, base - hgt, 10, hgt, rx=2, fill=col)


def dashboard2(d, W=97, H=69):
    panel(d, M, M, W - 2 * M, H - 2 * M)
    cx, cy, r = M + 26, H / 2 + 8, 17
    d.path(s.arc_path(cx, cy, r, 180, 360), stroke=LIGHT, sw=7, cap="butt")
    d.path(s.arc_path(cx, cy, r, 180, 290), stroke=BLUE, sw=7, cap="butt")
    d.circle(cx, cy, 3.5, fill=ORANGE)
    base = H - M - 12
    for i, (hgt, col) in enumerate(((20, GREEN), (30, BLUE), (14, ORANGE))):
        d.rect(W / 2 + 4 + i * 12, base - hgt, 8, hgt, rx=2, fill=col)


def dashboard_bell(d, W=100, H=100):
    d.path("M50 12 C30 12 24 30 24 46 V64 L14 76 H86 L76 64 V46 C76 30 70 12 50 12 Z",
           fill=WHITE)
    d.circle(50, 84, 8, fill=BLUE)
    d.circle(74, 24, 10, fill=ORANGE)


def dashboard_cup(d, W=100, H=100):
    d.path("M28 14 H72 V40 C72 56 62 64 50 64 C38 64 28 56 28 40 Z", fill=WHITE)
    d.path("M28 22 H14 V30 C14 40 22 46 30 46 M72 22 H86 V30 C86 40 78 46 70 46", stroke=WHITE,
           sw=6)
    d.rect(44, 62, 12, 12, fill=WHITE)
    d.rect(30, 74, 40, 12, rx=3, fill=WHITE)
    s.star(d, s.solid(ORANGE), cx=50, cy=38, r=12)


def calendar(d, W=74, H=90):
    x, y, w, h = M, M + 10, W - 2 * M, H - 2 * M - 10
    panel(d, x, y, w, h)
    d.path("M%s %s V%s Q%s %s %s %s H%s Q%s %s %s %s V%s Z" % (
        num(x), num(y + 18), num(y + 10), num(x), num(y), num(x + 10), num(y), num(x + w - 10),
        num(x + w), num(y), num(x + w), num(y + 10), num(y + 18)), fill=RED)
    for rx_ in (x + 16, x + w - 16):
        d.line(rx_, y - 8, rx_, y + 6, GREY, 5)
    for j in range(3):
        for i in range(3):
            col = ORANGE if (i, j) == (1, 1) else LIGHT
            d.rect(x + 9 + i * 15, y + 26 + j * 13, 10, 8, rx=2, fill=col)


def compliance(d, W=78, H=96):
    d.path("M39 %s L%s %s V%s C%s %s %s %s 39 %s C%s %s %s %s %s %s V%s Z" % (
        num(M), num(W - M), num(M + 14), num(H * 0.48), num(W - M), num(H * 0.72), num(W * 0.7),
        num(H - M - 6), num(H - M), num(W * 0.3), num(H - M - 6), num(M), num(H * 0.72),
        num(M), num(H * 0.48), num(M + 14)), fill=WHITE)
    s.check(d, GREEN, sw=8, pts=((24, 48), (35, 59), (55, 36)))


def contacts(d, W=97, H=73):
    panel(d, M, M, W - 2 * M, H - 2 * M)
    d.circle(30, 30, 10, fill=BLUE)
    d.path("M14 56 C14 40 46 40 46 56 Z", fill=BLUE)
    for i, y in enumerate((26, 38, 50)):
        d.line(56, y, 82 - i * 6, y, LIGHT, 5)


def chat(d, W=88, H=78):
    d.path("M30 %s H%s Q%s %s %s %s V40 Q%s 48 %s 48 H50 L44 56 V48 H34" % (
        num(M), num(W - M - 8), num(W - M), num(M), num(W - M), num(M + 8), num(W - M),
        num(W - M - 8)), fill=WHITE)
    s.speech_bubble(d, s.solid(WHITE), x=M, y=24, w=56, h=36)
    s.dots(d, BLUE, r=4, gap=13, cx=M + 28, cy=42)


def search(d, W=91, H=89):
    d.circle(38, 38, 26, stroke=WHITE, sw=12)
    d.circle(38, 38, 19, fill=LIGHT, fill_opacity="0.6")
    d.line(58, 58, W - M - 4, H - M - 4, WHITE, 16)
    d.path(s.arc_path(38, 38, 13, 200, 260), stroke=BLUE, sw=4)


def wiki(d, W=92, H=95):
    d.path("M%s %s Q%s %s 46 %s Q%s %s %s %s V%s Q%s %s 46 %s Q%s %s %s %s Z" % (
        num(M), num(M + 10), num(M + 20), num(M + 4), num(M + 16), num(W - M - 20), num(M + 4),
        num(W - M), num(M + 10), num(H - M - 8), num(W - M - 20), num(H - M - 14), num(H - M),
        num(M + 20), num(H - M - 14), num(M), num(H - M - 8)), fill=WHITE)
    d.line(46, M + 18, 46, H - M - 4, LIGHT, 3)
    for y in (34, 46, 58):
        d.line(M + 10, y, 38, y, LIGHT, 4)
        d.line(54, y, W - M - 10, y, LIGHT, 4)
    d.path("M62 %s V%s L67 %s L72 %s V%s" % (num(M + 9), num(M + 34), num(M + 29), num(M + 34),
                                            num(M + 9)), fill=PURPLE)


def tasks(d, W=93, H=87):
    panel(d, M, M, W - 2 * M, H - 2 * M)
    for i, y in enumerate((24, 44, 64)):
        d.rect(18, y - 7, 14, 14, rx=3, stroke=GREEN if i < 2 else LIGHT, sw=3)
        if i < 2:
            s.check(d, GREEN, sw=4, pts=((20, y), (24, y + 4), (31, y - 5)))
        d.line(40, y, W - M - 14, y, LIGHT, 5)


def scratchpad(d, W=64, H=80):
    panel(d, M, M + 6, W - 2 * M, H - 2 * M - 6, r=6)
    for x in range(int(M + 8), int(W - M - 4), 10):
        d.line(x, M, x, M + 12, ORANGE, 4)
    for y in (32, 44, 56):
        d.line(M + 8, y, W - M - 8, y, LIGHT, 4)


def share(d, W=82, H=82):
    pts = [(M + 14, H / 2), (W - M - 14, M + 14), (W - M - 14, H - M - 14)]
    d.line(pts[0][0], pts[0][1], pts[1][0], pts[1][1], WHITE, 7)
    d.line(pts[0][0], pts[0][1], pts[2][0], pts[2][1], WHITE, 7)
    for x, y in pts:
        d.circle(x, y, 14, fill=WHITE)
        d.circle(x, y, 6, fill=BLUE)


def reports(d, W=86, H=95):
    panel(d, M, M, W - 2 * M, H - 2 * M)
    base = H - M - 14
    for i, (hgt, col) in enumerate(((24, BLUE), (44, GREEN), (32, ORANGE), (54, PURPLE))):
        d.rect(M + 12 + i * 15, base - hgt, 10, hgt, rx=2, fill=col)
    d.line(M + 8, base + 4, W - M - 8, base + 4, LIGHT, 3)


def private(d, W=75, H=81):
    d.path("M%s 38 V26 C%s 4 %s 4 %s 26 V38" % (num(M + 14), num(M + 14), num(W - M - 14),
                                                num(W - M - 14)), stroke=WHITE, sw=9)
    panel(d, M, 34, W - 2 * M, H - 34 - M, r=8)
    d.circle(W / 2, 52, 6, fill=ORANGE)
    d.line(W / 2, 54, W / 2, 64, ORANGE, 5)


def email(d, W=96, H=72):
    panel(d, M, M, W - 2 * M, H - 2 * M, r=6)
    d.path("M%s %s L%s %s L%s %s" % (num(M + 6), num(M + 8), num(W / 2), num(H * 0.55),
                                     num(W - M - 6), num(M + 8)), stroke=BLUE, sw=5)


def files(d, W=92, H=79):
    x, y, w, h = M, M, W - 2 * M, H - 2 * M
    d.path("M%s %s Q%s %s %s %s H%s L%s %s V%s Z" % (
        num(x), num(y + 16), num(x), num(y), num(x + 6), num(y), num(x + 28), num(x + 36),
        num(y + 9), num(y + 16)), fill=ORANGE)
    d.rect(x, y + 9, w, h - 9, rx=6, fill=WHITE)
    d.line(x + 10, y + 26, x + w - 10, y + 26, LIGHT, 3)


def forms(d, W=76, H=86):
    panel(d, M, M + 6, W - 2 * M, H - 2 * M - 6, r=8)
    d.rect(W / 2 - 12, M, 24, 12, rx=4, fill=TEAL)
    for i, y in enumerate((34, 50, 66)):
        d.rect(M + 10, y - 5, 10, 10, rx=2, fill=TEAL if i != 1 else LIGHT)
        d.line(M + 28, y, W - M - 12, y, LIGHT, 4)


def help_(d, W=78, H=106):
    d.path("M18 34 C18 14 60 10 60 34 C60 50 39 50 39 66 V72", stroke=WHITE, sw=14)
    d.circle(39, H - M - 12, 10, fill=WHITE)
    d.circle(39, H - M - 12, 4, fill=BLUE)


# kind: (function, natural width, natural height)
KINDS = {
    "dashboard": (dashboard, 86, 97),
    "dashboard2": (dashboard2, 97, 69),
    "dashboardBell": (dashboard_bell, 100, 100),
    "dashboardCup": (dashboard_cup, 100, 100),
    "calendar": (calendar, 74, 90),
    "compliance": (compliance, 78, 96),
    "contacts": (contacts, 97, 73),
    "chat": (chat, 88, 78),
    "search": (search, 91, 89),
    "wiki": (wiki, 92, 95),
    "tasks": (tasks, 93, 87),
    "scratchpad": (scratchpad, 64, 80),
    "share": (share, 82, 82),
    "reports": (reports, 86, 95),
    "private": (private, 75, 81),
    "email": (email, 96, 72),
    "files": (files, 92, 79),
    "forms": (forms, 76, 86),
    "help": (help_, 78, 106),
}

SERVICE_KIND = {"wikis": "wiki"}


def draw_section(d, kind):
    fn, w, h = KINDS[kind]
    shadow = d.drop_shadow(blur=2.5, dy=1.5, opacity=0.35)
    if (w, h) == (d.w, d.h):
        d.begin(filter=shadow)
        fn(d, w, h)
        d.end()
        return
    k = min(d.w / w, d.h / h)
    dx = (d.w - w * k) / 2
    dy = (d.h - h * k) / 2
    d.begin(filter=shadow)
    d.begin(transform="translate(%s %s) scale(%s)" % (num(dx), num(dy), num(k)))
    fn(d, w, h)
    d.end()
    d.end()


def service(kind):
    return lambda d: draw_section(d, SERVICE_KIND.get(kind, kind))


DRAW = {
    "CorvaneIcons": {k: service(k) for k in (
        "dashboard", "calendar", "compliance", "contacts", "chat", "search", "wiki", "tasks",
        "scratchpad", "share", "reports", "private", "email", "files", "forms", "help",
        "dashboard2")},
    "IconsServices": {k: service(k) for k in (
        "dashboardBell", "dashboardCup", "files", "scratchpad", "help", "search", "calendar",
        "email", "compliance", "contacts", "tasks", "private", "reports", "chat", "wikis",
        "forms", "share")},
}
