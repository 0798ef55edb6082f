"""SvgData (miscellaneous pictures, the maker's mark, the clear symbol, the design-tool mark) and
the link-view pictures of conference and map sites (ConferenceIcons, MapIcons).

The pictures of outside sites are generic symbols of what the site does (a call, a meeting, a
map, a route), in neutral colours; none copies a site's logo.
"""

import math

import shapes as s
from svgdoc import BLUE, GREEN, GREY, LIGHT, ORANGE, WHITE, SVG_NS, num

DARK = "#444444"
PURPLE = "#7B61C9"
TEAL = "#1FA5A0"
SKY = "#2D9CDB"
RED = "#D9443A"
MAKER = "#2E5E8C"


# --- SvgData --------------------------------------------------------------------------------

def chevron_down_small(d):  # 12 x 8
    d.path("M1.5 1.5 L6 6 L10.5 1.5", stroke=GREY, sw=2)


def chevron_down_medium(d):  # 19 x 11
    d.path("M2 2 L9.5 9 L17 2", stroke=GREY, sw=2.5)


def search(d):
    s.magnifier(d, DARK, sw=8)


def settings(d):
    s.gear(d, s.solid(DARK), r_out=42, r_in=32)


def calendar_small_outline(d):  # 104 x 105
    d.rect(10, 18, 84, 78, rx=10, stroke=DARK, sw=6)
    d.line(10, 40, 94, 40, DARK, 6)
    d.line(32, 8, 32, 26, DARK, 6)
    d.line(72, 8, 72, 26, DARK, 6)
    for i in range(4):
        for j in range(2):
            d.rect(22 + i * 17, 52 + j * 18, 9, 9, rx=2, fill=DARK)


def map_pin(d, color, cx=50, top=10, h=80, detail=WHITE):
    """A teardrop pin standing on its point at the bottom of its `h` high box."""
    r = h * 0.36
    cy = top + r
    tip = top + h
    d.path("M{cx} {tip} C{l1} {c1} {l} {c2} {l} {cy} A{r} {r} 0 1 1 {rt} {cy} C{rt} {c2} {r1} {c1} "
           "{cx} {tip} Z".format(cx=num(cx), tip=num(tip), l1=num(cx - r * 0.3),
                                 c1=num(tip - r * 0.9), l=num(cx - r), c2=num(cy + r * 0.7),
                                 cy=num(cy), r=num(r), rt=num(cx + r), r1=num(cx + r * 0.3)),
           fill=color)
    d.circle(cx, cy, r * 0.42, fill=detail)


def folded_map(d, colors=(LIGHT, "#C8D8E4", LIGHT)):
    d.path("M10 24 L36 14 V78 L10 88 Z", fill=colors[0])
    d.path("M36 14 L64 24 V88 L36 78 Z", fill=colors[1])
    d.path("M64 24 L90 14 V78 L64 88 Z", fill=colors[2])


def google_maps(d):
    folded_map(d)
    map_pin(d, BLUE, cx=50, top=8, h=60)


def link(d):  # 24 x 24
    d.begin(transform="rotate(-45 12 12)")
    d.rect(2.5, 8.5, 10, 7, rx=3.5, stroke=DARK, sw=2)
    d.rect(11.5, 8.5, 10, 7, rx=3.5, stroke=DARK, sw=2)
    d.end()


def dot(direction):
    def draw(d):  # 50 x 50
        d.circle(25, 25, 22, fill=BLUE)
        pts = [(21, 15), (31, 25), (21, 35)] if direction == "right" else [(29, 15), (19, 25),
                                                                            (29, 35)]
        d.poly(pts, stroke=WHITE, sw=5, closed=False)
    return draw


def services(d):
    for i in range(3):
        for j in range(3):
            d.circle(22 + i * 28, 22 + j * 28, 9, fill=DARK)


def menu(d):
    s.dots(d, DARK, horizontal=False, r=8, gap=26)


def filter_variant(mark):
    def draw(d):
        s.funnel(d, s.solid(DARK))
        if mark == "+":
            d.circle(78, 76, 16, fill=BLUE)
            s.plus(d, WHITE, 78, 76, 8, 5)
        elif mark == "-":
            d.circle(78, 76, 16, fill=ORANGE)
            s.minus(d, WHITE, 78, 76, 8, 5)
    return draw


def blank_profile(d):
    d.circle(50, 50, 46, fill=LIGHT)
    d.circle(50, 40, 16, fill=WHITE)
    d.path("M22 82 C24 60 76 60 78 82 Q50 100 22 82 Z", fill=WHITE)


def push_pen(d):
    s.pushpin(d, RED, True)


def target(d):
    for r, c in ((42, RED), (32, WHITE), (22, RED), (11, WHITE)):
        d.circle(50, 50, r, fill=c)
    d.circle(50, 50, 5, fill=RED)


def side(direction):
    def draw(d):  # 15 x 18
        pts = [(3, 2), (13, 9), (3, 16)] if direction == "right" else [(12, 2), (2, 9), (12, 16)]
        d.poly(pts, fill=DARK, stroke=DARK, sw=2)
    return draw


def case(d):
    d.path("M36 28 V20 Q36 14 42 14 H58 Q64 14 64 20 V28", stroke=DARK, sw=6)
    d.rect(10, 28, 80, 58, rx=8, fill=DARK)
    d.line(10, 52, 90, 52, WHITE, 4)
    d.rect(42, 46, 16, 12, rx=3, fill=ORANGE)


def toolbox(d):
    d.path("M34 30 V20 Q34 14 40 14 H60 Q66 14 66 20 V30", stroke=DARK, sw=6)
    d.rect(8, 30, 84, 56, rx=8, fill=ORANGE)
    d.line(8, 52, 92, 52, WHITE, 4)
    d.rect(40, 46, 20, 12, rx=3, fill=DARK)


def maker_mark(d, beta):
    """The maker's application mark: a rounded square with a stylised bird in flight."""
    ground = d.linear_gradient(0, 0, 200, 200, [(0, "#3C7CB8"), (1, MAKER)])
    d.rect(8, 8, 184, 184, rx=42, fill=ground)
    d.path("M40 118 C70 80 92 76 100 100 C108 76 130 80 160 118 C132 100 116 104 100 132 "
           "C84 104 68 100 40 118 Z", fill=WHITE)
    d.circle(100, 70, 12, fill=ORANGE)
    if beta:
        d.path("M120 8 H150 L192 50 V80 Z", fill=ORANGE)
        d.text("BETA", 158, 38, 12, WHITE, sw=3, anchor="middle")


def maker_text(d):  # 187 x 34
    d.text("MARROWBY", 93.5, 28, 22, MAKER, sw=4.2, spacing=1.4)


def clear():
    """A white disc of radius 40 with a cross cut out of it, on a transparent ground."""
    arm, half = 20, 5.5
    pts = [(-half, -arm), (half, -arm), (half, -half), (arm, -half), (arm, half), (half, half),
           (half, arm), (-half, arm), (-half, half), (-arm, half), (-arm, -half), (-half, -half)]
    c = math.cos(math.radians(45))
    rot = [(50 + x * c - y * c, 50 + x * c + y * c) for x, y in pts]
    cross = "M" + " L".join("%s %s" % (num(x), num(y)) for x, y in rot) + " Z"
    disc = "M10 50 A40 40 0 1 0 90 50 A40 40 0 1 0 10 50 Z"
    return ('<svg viewBox="0 0 100 100" %s>\n' % SVG_NS +
            '<path d="%s %s" fill="white" fill-rule="evenodd"/>\n' % (disc, cross) + "</svg>\n")


def design_tool(d):  # 269 x 366: a pen nib over a curve with its anchor points
    ground = d.linear_gradient(0, 0, 269, 366, [(0, PURPLE), (1, "#4B3A99")])
    d.rect(10, 10, 249, 346, rx=48, fill=ground)
    d.path("M52 270 C92 150 176 330 218 96", stroke=WHITE, sw=8)
    for x, y in ((52, 270), (218, 96)):
        d.rect(x - 12, y - 12, 24, 24, rx=4, fill=WHITE)
    d.line(218, 96, 160, 60, LIGHT, 4)
    d.circle(160, 60, 9, fill=LIGHT)
    d.path("M134 150 L164 200 L148 236 H120 L104 200 Z", fill=WHITE)
    d.circle(134, 200, 7, fill=PURPLE)
    d.line(134, 150, 134, 193, PURPLE, 4)


# --- ConferenceIcons ------------------------------------------------------------------------

def disc(d, color, w=100, h=100):
    d.circle(w / 2, h / 2, min(w, h) / 2 - 4, fill=color)


def call_site(d):
    disc(d, SKY)
    d.path("M32 30 Q28 34 32 44 Q42 64 58 70 Q68 74 72 68 L72 60 L60 54 L54 60 Q44 56 40 46 "
           "L46 40 L40 28 Z", fill=WHITE)


def cloud_site(d):
    disc(d, TEAL)
    d.path("M30 64 Q18 64 18 54 Q18 44 30 44 Q32 30 46 30 Q56 30 60 38 Q64 34 70 36 Q78 38 78 46 "
           "Q86 48 86 56 Q86 64 76 64 Z", fill=WHITE)


def screen_site(d):
    disc(d, GREEN)
    d.rect(24, 28, 52, 36, rx=4, fill=WHITE)
    d.circle(40, 42, 5, fill=GREEN)
    d.path("M32 58 Q40 48 48 58 Z", fill=GREEN)
    d.circle(60, 42, 5, fill=GREEN)
    d.path("M52 58 Q60 48 68 58 Z", fill=GREEN)
    d.line(42, 72, 58, 72, WHITE, 5)


def bubbles_site(d):  # 101 x 100
    disc(d, ORANGE, 101, 100)
    s.speech_bubble(d, s.solid(WHITE), x=22, y=26, w=40, h=28)
    s.speech_bubble(d, s.solid(WHITE), x=44, y=44, w=36, h=24, tail="right")
    s.dots(d, ORANGE, r=3, gap=9, cx=62, cy=56)


def group_site(d):
    disc(d, PURPLE)
    s.person(d, 32, 34, 0.45, LIGHT)
    s.person(d, 68, 34, 0.45, LIGHT)
    s.person(d, 50, 28, 0.6, WHITE)


# --- MapIcons -------------------------------------------------------------------------------

def pin_on_map(d):  # 100 x 101
    folded_map(d)
    map_pin(d, RED, cx=50, top=8, h=62)


def green_map(d):
    folded_map(d, ("#CFE3B0", "#A9CC78", "#CFE3B0"))
    d.path("M14 60 Q36 40 50 56 Q66 74 86 48", stroke=WHITE, sw=5)


def compass(d):
    d.circle(50, 50, 42, fill=LIGHT)
    d.circle(50, 50, 36, stroke=WHITE, sw=3)
    d.path("M50 16 L58 50 L50 50 Z", fill=RED)
    d.path("M50 16 L42 50 L50 50 Z", fill="#E57F77")
    d.path("M50 84 L58 50 L50 50 Z", fill=GREY)
    d.path("M50 84 L42 50 L50 50 Z", fill=DARK)


def route(d):
    d.rect(8, 8, 84, 84, rx=18, fill=TEAL)
    d.path("M26 80 C26 56 74 60 74 36 V24", stroke=WHITE, sw=8, stroke_dasharray="0.1 14")
    d.circle(26, 80, 7, fill=WHITE)
    map_pin(d, WHITE, cx=74, top=14, h=28, detail=TEAL)


def locate(d):
    d.circle(50, 50, 42, fill=BLUE)
    d.circle(50, 50, 24, stroke=WHITE, sw=6)
    d.circle(50, 50, 9, fill=WHITE)
    for a in (0, 90, 180, 270):
        x1, y1 = s.polar(50, 50, 30, a)
        x2, y2 = s.polar(50, 50, 40, a)
        d.line(x1, y1, x2, y2, WHITE, 6)


def car(d):
    d.circle(50, 50, 44, fill=SKY)
    d.path("M22 60 V52 L30 36 Q32 32 36 32 H64 Q68 32 70 36 L78 52 V60 Q78 64 74 64 H26 "
           "Q22 64 22 60 Z", fill=WHITE)
    d.path("M32 50 L37 39 H63 L68 50 Z", fill=SKY)
    d.circle(34, 66, 7, fill=DARK)
    d.circle(66, 66, 7, fill=DARK)


def star_pin(d):
    map_pin(d, ORANGE, cx=50, top=6, h=88)
    s.star(d, s.solid(WHITE), cx=50, cy=34, r=13)


DRAW = {
    "SvgData": {
        "chevronDownSmall": chevron_down_small, "chevronDownMedium": chevron_down_medium,
        "search": search, "settings": settings, "calendarSmallOutline": calendar_small_outline,
        "googleMaps": google_maps, "link": link, "rightDot": dot("right"),
        "leftDot": dot("left"), "services": services, "menu": menu,
        "filterShowAll": filter_variant(None), "filterCustom": filter_variant("+"),
        "filterNextMeetings": filter_variant("-"), "blankProfile": blank_profile,
        "pushPen": push_pen, "project": target, "left": side("left"), "right": side("right"),
        "tenmar": case, "toolbox": toolbox,
        "marrowbyReleaseIcon": lambda d: maker_mark(d, False),
        "marrowbyDevIcon": lambda d: maker_mark(d, True), "marrowbyText": maker_text,
        "clear": clear, "figmaIcon": design_tool,
    },
    "ConferenceIcons": {
        "skype": call_site, "salesForce": cloud_site, "zoom": screen_site,
        "googleMeetings": bubbles_site, "microsoftMeetings": group_site,
    },
    "MapIcons": {
        "google": pin_on_map, "openStreet": green_map, "apple": compass, "bing": route,
        "hereWeGo": locate, "waze": car, "mapQuest": star_pin,
    },
}

# Pictures written whole rather than drawn on a document.
WHOLE = {("SvgData", "clear")}
