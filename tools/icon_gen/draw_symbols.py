"""The small, large and widget symbols (IconsSmall, IconsLarge, IconsWidgets)."""

import shapes as s
from shapes import BLUE_LOOK, GREY_LOOK, OUTLINE, outline, solid
from svgdoc import BLUE, GREEN, GREY, LIGHT, ORANGE, WHITE


# --- IconsSmall -----------------------------------------------------------------------------

def priority(d):
    d.circle(50, 50, 40, fill=ORANGE)
    s.exclamation(d, WHITE)


def back(d):
    s.arrow(d, BLUE, 82, 50, 18, 50, sw=10, head=26)


def memo_fold(d):
    # Exactly two shapes: the note and its folded corner. Event cards recolour both fills.
    d.path("M14 14 H86 V62 L62 86 H14 Z", fill="#F5D531")
    d.path("M86 62 H68 Q62 62 62 68 V86 Z", fill="#FAFAFA")


def private_glasses(d):
    d.path("M10 40 H90", stroke=GREY, sw=5)
    d.path("M14 40 H44 V52 Q44 66 30 66 Q14 66 14 52 Z", fill=GREY)
    d.path("M56 40 H86 V52 Q86 66 72 66 Q56 66 56 52 Z", fill=GREY)
    d.path("M44 44 Q50 38 56 44", stroke=GREY, sw=4)


def view_gallery(d):
    for x in (16, 54):
        for y in (16, 54):
            d.rect(x, y, 30, 30, rx=5, fill=GREY)


def view_details(d):
    for y in (24, 50, 76):
        d.rect(14, y - 6, 12, 12, rx=3, fill=BLUE)
        d.line(36, y, 86, y, GREY, 7)


def ics(d):
    s.calendar_page(d, OUTLINE, "ICS")


def calendar_label(label):
    def draw(d):
        s.calendar_page(d, OUTLINE, label)
    return draw


def calendar_agenda(d):
    s.calendar_page(d, OUTLINE)
    for y in (50, 62, 74):
        d.circle(28, y, 3.5, fill=BLUE)
        d.line(36, y, 72, y, GREY, 5)


def folder_create(d):
    s.folder(d, GREY_LOOK)
    s.plus(d, WHITE, 50, 60, 12, 7)


def doc_with_arrow(direction):
    def draw(d):
        s.document(d, OUTLINE, 22, 10, 56, 80)
        if direction == "up":
            s.arrow(d, BLUE, 50, 76, 50, 40, sw=7, head=14)
        elif direction == "down":
            s.arrow(d, BLUE, 50, 38, 50, 74, sw=7, head=14)
        else:
            s.arrow(d, BLUE, 34, 58, 68, 58, sw=7, head=14)
    return draw


def folder_go(d):
    s.folder(d, GREY_LOOK)
    s.arrow(d, WHITE, 34, 60, 66, 60, sw=7, head=12)


def folder_archive(d):
    d.rect(12, 20, 76, 18, rx=4, fill=GREY)
    d.path("M18 40 H82 V80 Q82 86 76 86 H24 Q18 86 18 80 Z", fill=GREY)
    d.line(40, 54, 60, 54, WHITE, 7)


def priority_white(d):
    d.circle(50, 50, 36, stroke=WHITE, sw=7)
    s.exclamation(d, WHITE)


def clock_est_time(d):
    s.clock(d, GREY_LOOK)
    d.path(s.arc_path(50, 50, 44, -90, 60), stroke=ORANGE, sw=6)


def clock_tall(d):
    # 85 x 100: a stopwatch with its crown on top.
    d.rect(35, 4, 15, 8, rx=2, fill=GREY)
    d.line(42.5, 10, 42.5, 18, GREY, 6)
    s.clock(d, GREY_LOOK, cx=42.5, cy=58, r=38)


def clock_est_time_outline(d):
    s.clock(d, outline(GREY, 6), r=36)
    d.path(s.arc_path(50, 50, 44, -90, 80), stroke=ORANGE, sw=5, stroke_dasharray="8 6")


def clock_time_outline(d):
    s.clock(d, outline(GREY, 6), r=38)


def clock_time_blue(d):
    s.clock(d, BLUE_LOOK)


def padlock(look):
    return lambda d: s.padlock(d, look)


def gallery(look):
    return lambda d: s.gallery(d, look)


def trash(look):
    return lambda d: s.trash(d, look)


def tray_arrow(up):
    def draw(d):
        d.path("M16 62 V80 H84 V62", stroke=GREY, sw=7)
        if up:
            s.arrow(d, GREY, 50, 66, 50, 18, sw=7, head=16)
        else:
            s.arrow(d, GREY, 50, 16, 50, 64, sw=7, head=16)
    return draw


def paperclip(d):
    d.path("M62 30 V66 Q62 84 48 84 Q34 84 34 66 V24 Q34 12 45 12 Q56 12 56 24 V62 Q56 70 48 70 "
           "Q40 70 40 62 V32", stroke=GREY, sw=6)


def rename(d):
    d.rect(10, 30, 80, 40, rx=6, stroke=GREY, sw=5)
    d.line(58, 22, 58, 78, BLUE, 6)
    d.line(50, 22, 66, 22, BLUE, 5)
    d.line(50, 78, 66, 78, BLUE, 5)
    d.line(20, 50, 44, 50, GREY, 6)


def slideshow(d):
    d.rect(10, 16, 80, 54, rx=6, fill=GREY)
    d.path("M42 30 L62 43 L42 56 Z", fill=WHITE)
    d.line(50, 70, 50, 84, GREY, 6)
    d.line(34, 86, 66, 86, GREY, 6)


def quick_guide(d):
    d.path("M50 26 Q34 16 12 18 V78 Q34 76 50 86 Q66 76 88 78 V18 Q66 16 50 26 Z", fill=BLUE)
    d.line(50, 28, 50, 82, WHITE, 4)
    d.path("M72 28 L62 50 H72 L64 70", stroke=WHITE, sw=4)


def feedback(d):
    s.speech_bubble(d, BLUE_LOOK)
    s.star(d, solid(WHITE), cx=50, cy=42, r=16)


def mail(d):
    s.envelope(d, GREY_LOOK)


def big_spellcheck(d):
    d.text("ABC", 46, 46, 24, GREY, sw=6)
    s.check(d, GREEN, sw=8, pts=((30, 68), (46, 82), (78, 54)))


def chat(d):
    s.speech_bubble(d, solid(LIGHT), x=30, y=10, w=60, h=40, tail="right")
    s.speech_bubble(d, BLUE_LOOK, x=10, y=34, w=60, h=40)


def folder_look(look):
    return lambda d: s.folder(d, look)


def hourglass_fill(d):
    s.hourglass(d, GREY_LOOK)
    d.path("M38 76 Q50 64 62 76 Z", fill=WHITE)


def hourglass(d):
    s.hourglass(d, outline(GREY, 6))
    d.path("M40 78 Q50 68 60 78 Z", fill=GREY)


def star_look(look):
    return lambda d: s.star(d, look)


def copy(d):
    d.rect(32, 12, 50, 60, rx=6, stroke=GREY, sw=6)
    d.rect(18, 28, 50, 60, rx=6, fill=GREY)


def open_new_tab(d):
    d.path("M44 20 H24 Q16 20 16 28 V76 Q16 84 24 84 H72 Q80 84 80 76 V56", stroke=GREY, sw=7)
    s.arrow(d, BLUE, 46, 54, 82, 18, sw=7, head=18)


def pencil(d, color, sw=6):
    d.path("M22 78 L26 60 L64 22 L78 36 L40 74 Z", stroke=color, sw=sw)
    d.line(56, 30, 70, 44, color, sw)


def edit_outline(d):
    pencil(d, GREY)
    d.line(18, 86, 82, 86, GREY, 5)


def tri(direction, look):
    return lambda d: s.triangle(d, look, direction)


def agent(d):
    s.person(d, 50, 18, 1.0, GREY)
    d.path(s.arc_path(50, 34, 20, 180, 360), stroke=BLUE, sw=5)
    d.rect(24, 32, 8, 14, rx=3, fill=BLUE)
    d.rect(68, 32, 8, 14, rx=3, fill=BLUE)
    d.path("M72 46 Q72 56 58 56", stroke=BLUE, sw=4)


def member(d):
    s.person(d, 50, 16, 1.05, GREY)


def report(d):
    s.document(d, OUTLINE, 20, 10, 60, 80)
    d.rect(32, 58, 8, 20, fill=BLUE)
    d.rect(46, 46, 8, 32, fill=GREEN)
    d.rect(60, 52, 8, 26, fill=ORANGE)


def find(d):
    s.magnifier(d, GREY)


def filter_(d):
    s.funnel(d, GREY_LOOK)


def camera(d):
    d.path("M12 34 Q12 28 18 28 H32 L38 20 H62 L68 28 H82 Q88 28 88 34 V76 Q88 82 82 82 H18 "
           "Q12 82 12 76 Z", fill=GREY)
    d.circle(50, 54, 17, fill=WHITE)
    d.circle(50, 54, 10, fill=GREY)


def video(d):
    d.rect(10, 28, 58, 44, rx=8, fill=GREY)
    d.path("M70 44 L90 30 V70 L70 56 Z", fill=GREY)


def sign_out(d):
    # 99 x 99: a door frame with an arrow leaving it.
    d.path("M56 16 H22 Q16 16 16 22 V77 Q16 83 22 83 H56", stroke=GREY, sw=7)
    s.arrow(d, BLUE, 38, 49.5, 86, 49.5, sw=7, head=16)


def link(d):
    d.begin(transform="rotate(-45 50 50)")
    d.rect(14, 38, 40, 24, rx=12, stroke=GREY, sw=7)
    d.rect(46, 38, 40, 24, rx=12, stroke=GREY, sw=7)
    d.end()


def refresh(d):
    s.refresh(d, GREY)


def slash(d):
    d.circle(50, 50, 36, stroke=GREY, sw=7)
    d.line(25, 75, 75, 25, GREY, 7)


def round_clear(d):
    d.circle(50, 50, 40, fill=GREY)
    s.cross(d, WHITE, size=15)


def minus_circle(d):
    d.circle(50, 50, 40, fill=GREY)
    s.minus(d, WHITE, size=20)


def add_circle(d):
    d.circle(50, 50, 40, fill=BLUE)
    s.plus(d, WHITE, size=20)


def add(d):
    s.plus(d, GREY, size=32, sw=9)


def minus(d):
    s.minus(d, GREY, size=32, sw=9)


def diagnose(d):
    d.circle(50, 50, 40, stroke=GREY, sw=6)
    d.path("M16 52 H34 L42 34 L54 70 L62 52 H84", stroke=GREEN, sw=6)


def info(d):
    d.circle(50, 50, 40, fill=BLUE)
    d.line(50, 44, 50, 74, WHITE, 9)
    d.circle(50, 29, 6, fill=WHITE)


def language(d):
    s.globe(d, GREY)


def filter_all(d):
    s.funnel(d, GREY_LOOK)
    d.line(78, 64, 94, 64, GREY, 5)
    d.line(78, 76, 94, 76, GREY, 5)
    d.line(78, 88, 94, 88, GREY, 5)


def filter_custom(d):
    s.funnel(d, GREY_LOOK)
    s.plus(d, BLUE, 80, 78, 11, 6)


def filter_next(d):
    s.funnel(d, GREY_LOOK)
    s.arrow(d, BLUE, 68, 80, 94, 80, sw=6, head=10)


def privacy_private(d):
    s.person(d, 40, 16, 0.95, GREY)
    d.rect(60, 56, 30, 26, rx=4, fill=BLUE)
    d.path("M66 56 V50 Q66 40 75 40 Q84 40 84 50 V56", stroke=BLUE, sw=5)


def privacy_project(d):
    s.person(d, 26, 30, 0.6, LIGHT)
    s.person(d, 74, 30, 0.6, LIGHT)
    s.person(d, 50, 20, 0.9, GREY)


def privacy_public(d):
    s.globe(d, BLUE)


def source_web(d):
    d.rect(10, 18, 80, 64, rx=8, stroke=GREY, sw=6)
    d.line(10, 34, 90, 34, GREY, 6)
    for x in (20, 30, 40):
        d.circle(x, 26, 2.5, fill=GREY)
    s.globe(d, BLUE, sw=3.5, cx=50, cy=58, r=17)


def source_app(d):
    d.rect(28, 8, 44, 84, rx=8, stroke=GREY, sw=6)
    d.line(44, 80, 56, 80, GREY, 5)
    d.rect(36, 22, 28, 46, rx=2, fill=BLUE)


def source_email(d):
    s.envelope(d, outline(GREY, 6))


def source_text(d):
    s.speech_bubble(d, outline(GREY, 6))
    s.dots(d, BLUE, r=5, gap=16, cy=43)


def source_api(d):
    d.text("{}", 50, 74, 48, GREY, sw=7, spacing=3)


def refresh_active(d):
    s.refresh(d, BLUE)
    d.circle(50, 50, 8, fill=ORANGE)


def right_cheveron(d):
    s.chevron(d, GREY, "right")


def two_member(d):
    s.two_people(d)


# --- IconsLarge -----------------------------------------------------------------------------

def app_picker(d):
    for i in range(3):
        for j in range(3):
            d.rect(14 + i * 27, 14 + j * 27, 18, 18, rx=4, fill=BLUE if (i + j) % 2 else GREY)


def tag(color):
    return lambda d: s.tag(d, color)


def email_state(allowed):
    def draw(d):
        s.envelope(d, GREY_LOOK, x=8, y=18, w=70, h=48)
        if allowed:
            d.circle(74, 70, 18, fill=GREEN)
            s.check(d, WHITE, sw=6, pts=((65, 70), (72, 77), (84, 63)))
        else:
            d.circle(74, 70, 18, fill=ORANGE)
            d.line(63, 81, 85, 59, WHITE, 6)
    return draw


def events(d):
    s.calendar_page(d, GREY_LOOK)
    s.star(d, solid(WHITE), cx=50, cy=64, r=15)


def no_internet(d):
    for r in (40, 28, 16):
        d.path(s.arc_path(50, 76, r, 220, 320), stroke=GREY, sw=7)
    d.circle(50, 76, 5, fill=GREY)
    d.line(18, 18, 82, 86, ORANGE, 7)


def home(d):
    d.path("M50 12 L90 48 H80 V86 H58 V62 H42 V86 H20 V48 H10 Z", fill=BLUE, stroke=BLUE, sw=4)


def large_star(d):
    s.star(d, solid(ORANGE))


def color_flame(d):
    s.flame(d, "#E8453C", ORANGE)


def summer_flame(d):
    s.flame(d, ORANGE, LIGHT)


def warm_flame(d):
    s.flame(d, GREY, ORANGE)


def warning(d):
    d.path("M50 10 L92 84 H8 Z", fill=ORANGE, stroke=ORANGE, sw=8)
    s.exclamation(d, WHITE, top=36, bottom=62, dot=75, sw=8)


def spellcheck(d):
    d.text("ABC", 50, 44, 22, BLUE, sw=5)
    s.check(d, GREEN, sw=8, pts=((30, 66), (46, 80), (76, 54)))


def letter_i(d):
    d.text("I", 50, 82, 64, BLUE, sw=11)


def at_sign(d):
    d.circle(50, 50, 14, stroke=BLUE, sw=7)
    d.path("M64 38 V56 Q64 66 74 66 Q86 66 86 50 Q86 14 50 14 Q14 14 14 50 Q14 86 50 86 Q62 86 "
           "70 82", stroke=BLUE, sw=7)


def large_search(d):
    s.magnifier(d, BLUE, sw=9)


def large_filter(d):
    s.funnel(d, BLUE_LOOK)


def question(bubble, mark):
    def draw(d):
        d.circle(50, 50, 42, fill=bubble)
        d.text("?", 50, 74, 46, mark, sw=9)
    return draw


def large_clock(d):
    s.clock(d, BLUE_LOOK, hand=(300, 90))


def cog(d):
    s.gear(d, GREY_LOOK)


def cold(d):
    for a in (0, 60, 120):
        d.begin(transform="rotate(%d 50 50)" % a)
        d.line(50, 10, 50, 90, BLUE, 7)
        d.path("M38 18 L50 28 L62 18 M38 82 L50 72 L62 82", stroke=BLUE, sw=6)
        d.end()


def quill(d):
    d.path("M84 12 C52 16 30 40 24 76 L30 78 C40 58 54 44 70 38 C60 36 54 38 48 40 C58 30 70 24 "
           "84 12 Z", fill=GREY)
    d.line(18, 88, 32, 66, BLUE, 5)


def create(d):
    d.rect(10, 10, 80, 80, rx=20, fill=BLUE)
    s.plus(d, WHITE, size=24, sw=9)


def full_screen(d):
    for path in ("M14 38 V14 H38", "M62 14 H86 V38", "M86 62 V86 H62", "M38 86 H14 V62"):
        d.path(path, stroke=GREY, sw=8)


def full_screen_restore(d):
    for path in ("M14 38 H38 V14", "M62 14 V38 H86", "M86 62 H62 V86", "M38 86 V62 H14"):
        d.path(path, stroke=GREY, sw=8)


def toolbox(d):
    d.path("M36 30 V20 Q36 14 42 14 H58 Q64 14 64 20 V30", stroke=GREY, sw=6)
    d.rect(10, 30, 80, 56, rx=8, fill=BLUE)
    d.line(10, 52, 90, 52, WHITE, 4)
    d.rect(42, 46, 16, 12, rx=3, fill=ORANGE)


def send(d):
    d.path("M10 46 L90 12 L64 88 L48 56 Z", fill=BLUE, stroke=BLUE, sw=4)
    d.line(48, 56, 90, 12, WHITE, 4)


def chevron(direction):
    return lambda d: s.chevron(d, GREY, direction, sw=11)


def qrcode(d):
    # Three finder squares and a scatter of modules from a fixed pattern (not an encoded code).
    for x, y in ((10, 10), (62, 10), (10, 62)):
        d.rect(x + 3, y + 3, 22, 22, rx=2, stroke=GREY, sw=6)
        d.rect(x + 9, y + 9, 10, 10, fill=GREY)
    bits = ["1011", "0110", "1101", "0011", "1010", "0101"]
    for j, row in enumerate(bits):
        for i, bit in enumerate(row):
            if bit == "1":
                d.rect(44 + i * 11, 44 + j * 8, 9, 6, fill=GREY)
    for i, bit in enumerate("101"):
        if bit == "1":
            d.rect(44 + i * 6, 12 + i * 9, 6, 6, fill=BLUE)


def back_arrow(d):
    # 109 x 100
    s.arrow(d, GREY, 94, 50, 16, 50, sw=10, head=30)


# --- IconsWidgets ---------------------------------------------------------------------------

def calendar_blue(d):
    s.calendar_page(d, BLUE_LOOK)
    for i in range(3):
        for j in range(2):
            d.rect(26 + i * 18, 46 + j * 16, 10, 10, rx=2, fill=WHITE)


def calendar_task(d):
    s.calendar_page(d, GREY_LOOK)
    s.check(d, WHITE, sw=7, pts=((34, 62), (46, 74), (68, 50)))


def calendar_event(d):
    s.calendar_page(d, GREY_LOOK)
    d.circle(50, 62, 10, fill=WHITE)


def event_add(d):
    s.calendar_page(d, BLUE_LOOK)
    s.plus(d, WHITE, 50, 62, 13, 7)


def incoming_feed(d):
    s.calendar_page(d, GREY_LOOK, x=8, y=22, w=64, h=64)
    d.circle(78, 28, 16, fill=GREEN)
    s.arrow(d, WHITE, 86, 20, 72, 34, sw=5, head=9)


def website_fav_feed(d):
    d.rect(10, 18, 80, 64, rx=8, fill=GREY)
    d.rect(16, 32, 68, 44, rx=3, fill=WHITE)
    s.star(d, solid(ORANGE), cx=50, cy=55, r=17)


def widget_memo(d):
    d.path("M18 12 H82 V66 L64 88 H18 Z", fill=ORANGE)
    d.path("M82 66 H68 Q64 66 64 70 V88 Z", fill=LIGHT)
    for y in (30, 44, 58):
        d.line(30, y, 68, y, WHITE, 5)


def project(d):
    d.circle(50, 50, 40, fill=BLUE)
    d.circle(50, 50, 27, fill=WHITE)
    d.circle(50, 50, 14, fill=BLUE)


def law_case(d):
    d.path("M38 28 V20 Q38 16 42 16 H58 Q62 16 62 20 V28", stroke=GREY, sw=6)
    d.rect(12, 28, 76, 56, rx=8, fill=GREY)
    d.line(12, 50, 88, 50, WHITE, 3)
    d.rect(44, 44, 12, 12, rx=2, fill=WHITE)


def birthday(d):
    d.rect(16, 50, 68, 38, rx=6, fill=BLUE)
    d.path("M16 62 Q25 70 33 62 Q42 54 50 62 Q58 70 67 62 Q75 54 84 62", stroke=WHITE, sw=4)
    for x in (34, 50, 66):
        d.line(x, 34, x, 50, GREY, 5)
        d.path("M%d 16 Q%d 24 %d 28 Q%d 24 %d 16 Z" % (x, x + 5, x, x - 5, x), fill=ORANGE)


def checkbox_set(d):
    d.rect(14, 14, 72, 72, rx=10, fill=BLUE)
    s.check(d, WHITE)


def checkbox(d):
    d.rect(17, 17, 66, 66, rx=8, stroke=GREY, sw=6)


def radio_set(d):
    d.circle(50, 50, 36, stroke=BLUE, sw=7)
    d.circle(50, 50, 18, fill=BLUE)


def radio(d):
    d.circle(50, 50, 36, stroke=GREY, sw=6)


def move(d):
    s.arrow(d, GREY, 50, 50, 50, 12, sw=6, head=12)
    s.arrow(d, GREY, 50, 50, 50, 88, sw=6, head=12)
    s.arrow(d, GREY, 50, 50, 12, 50, sw=6, head=12)
    s.arrow(d, GREY, 50, 50, 88, 50, sw=6, head=12)


def delete(d):
    d.path("M34 22 H84 Q90 22 90 28 V72 Q90 78 84 78 H34 L10 50 Z", fill=GREY)
    s.cross(d, WHITE, 58, 50, 12, 7)


def three_way(state):
    def draw(d):
        if state == "none":
            d.rect(17, 17, 66, 66, rx=8, stroke=GREY, sw=6)
        elif state == "some":
            d.rect(14, 14, 72, 72, rx=10, fill=GREY)
            s.minus(d, WHITE, size=20, sw=9)
        else:
            d.rect(14, 14, 72, 72, rx=10, fill=GREEN)
            s.check(d, WHITE)
    return draw


def close_circle(d):
    d.circle(50, 50, 40, fill=GREY)
    s.cross(d, WHITE, size=16)


def close(d):
    s.cross(d, GREY, size=28, sw=9)


def menu_circle(d):
    d.circle(50, 50, 40, fill=BLUE)
    for y in (36, 50, 64):
        d.line(32, y, 68, y, WHITE, 6)


def pushpin(on):
    return lambda d: s.pushpin(d, BLUE if on else GREY, on)


def widget_search(d):
    s.magnifier(d, GREY, sw=7)


def column_single(d):
    d.rect(26, 12, 48, 76, rx=6, stroke=GREY, sw=6)
    for y in (28, 42, 56, 70):
        d.line(36, y, 64, y, BLUE, 5)


def column_multiple(d):
    for x in (10, 54):
        d.rect(x, 12, 36, 76, rx=6, stroke=GREY, sw=6)
        for y in (28, 42, 56, 70):
            d.line(x + 9, y, x + 27, y, BLUE, 5)


def more_circle(horizontal):
    def draw(d):
        d.circle(50, 50, 40, fill=GREY)
        s.dots(d, WHITE, horizontal, r=6, gap=18)
    return draw


def more(horizontal):
    return lambda d: s.dots(d, GREY, horizontal, r=9, gap=28)


def information(d):
    d.circle(50, 50, 38, stroke=BLUE, sw=6)
    d.line(50, 44, 50, 72, BLUE, 8)
    d.circle(50, 30, 5.5, fill=BLUE)


DRAW = {
    "IconsSmall": {
        "priority": priority, "twoMember": two_member, "back": back, "memoFold": memo_fold,
        "privateGlasses": private_glasses, "viewGallery": view_gallery,
        "viewDetails": view_details, "ics": ics, "calendar1": calendar_label("1"),
        "calendar3": calendar_label("3"), "calendar7": calendar_label("7"),
        "calendar31": calendar_label("31"), "calendar35": calendar_label("35"),
        "calendar365": calendar_label("365"), "calendarAgenda": calendar_agenda,
        "folderCreate": folder_create, "fileUpload": doc_with_arrow("up"),
        "fileDownload": doc_with_arrow("down"), "fileMove": doc_with_arrow("right"),
        "folderGo": folder_go, "folderArchive": folder_archive, "priorityWhite": priority_white,
        "clockEstTime": clock_est_time, "clock": clock_tall,
        "clockEstTimeOutline": clock_est_time_outline, "clockTimeOutline": clock_time_outline,
        "clockTimeBlue": clock_time_blue, "padlockLockedBlue": padlock(BLUE_LOOK),
        "padlockLockedGrey": padlock(GREY_LOOK), "padlockLockedOutline": padlock(OUTLINE),
        "galleryBlue": gallery(BLUE_LOOK), "galleryGrey": gallery(GREY_LOOK),
        "galleryOutline": gallery(OUTLINE), "trashBlue": trash(BLUE_LOOK),
        "trashGrey": trash(GREY_LOOK), "trash": trash(OUTLINE),
        "downloadOutline": tray_arrow(False), "uploadOutline": tray_arrow(True),
        "paperclipOutline": paperclip, "rename": rename, "slideshow": slideshow,
        "quickGuide": quick_guide, "feedback": feedback, "mail": mail,
        "bigSpellcheck": big_spellcheck, "chat": chat, "folderBlue": folder_look(BLUE_LOOK),
        "folderGrey": folder_look(GREY_LOOK), "folderOutline": folder_look(OUTLINE),
        "hourglassFill": hourglass_fill, "hourglass": hourglass,
        "starGrey": star_look(GREY_LOOK), "starStroke": star_look(OUTLINE), "copy": copy,
        "openNewTab": open_new_tab, "editOutline": edit_outline,
        "triangleUpFill": tri("up", GREY_LOOK), "triangleDownFill": tri("down", GREY_LOOK),
        "triangleUpOutline": tri("up", OUTLINE), "triangleDownOutline": tri("down", OUTLINE),
        "leftTriangleGrey": tri("left", GREY_LOOK), "rightTriangleGrey": tri("right", GREY_LOOK),
        "agent": agent, "member": member, "report": report, "find": find, "filter": filter_,
        "camera": camera, "video": video, "signOut": sign_out, "link": link,
        "refresh": refresh, "slash": slash, "roundClear": round_clear,
        "minusCircle": minus_circle, "addCircle": add_circle, "add": add, "minus": minus,
        "diagnose": diagnose, "info": info, "language": language, "filterAll": filter_all,
        "filterCustom": filter_custom, "filterNext": filter_next,
        "privacyPrivate": privacy_private, "privacyProject": privacy_project,
        "privacyPublic": privacy_public, "sourcePostWeb": source_web,
        "sourcePostApp": source_app, "sourcePostEmail": source_email,
        "sourcePostText": source_text, "sourcePostApi": source_api,
        "refreshActive": refresh_active, "rightCheveron": right_cheveron,
    },
    "IconsLarge": {
        "appPicker": app_picker, "blueTag": tag(BLUE), "greenTag": tag(GREEN),
        "redTag": tag("#E8453C"), "purpleTag": tag("#8E44AD"),
        "emailDisallowed": email_state(False), "emailAllowed": email_state(True),
        "events": events, "noInternet": no_internet, "home": home, "star": large_star,
        "colorFlame": color_flame, "summerFlame": summer_flame, "warmFlame": warm_flame,
        "warning": warning, "spellcheck": spellcheck, "letterI": letter_i, "atSign": at_sign,
        "search": large_search, "filter": large_filter,
        "colorQuestion": question("#8E44AD", WHITE), "greyQuestion": question(LIGHT, GREY),
        "clock": large_clock, "cog": cog, "cold": cold, "quill": quill, "create": create,
        "fullScreen": full_screen, "fullScreenRestore": full_screen_restore,
        "toolbox": toolbox, "send": send, "chevronLeft": chevron("left"),
        "chevronRight": chevron("right"), "qrcode": qrcode, "backArrow": back_arrow,
    },
    "IconsWidgets": {
        "calendarBlue": calendar_blue, "calendarTask": calendar_task,
        "calendarEvent": calendar_event, "eventAdd": event_add,
        "calendarIncomingFeed": incoming_feed, "websiteFavFeed": website_fav_feed,
        "memo": widget_memo, "project": project, "lawCase": law_case, "birthday": birthday,
        "checkboxSet": checkbox_set, "checkbox": checkbox, "radioSet": radio_set,
        "radio": radio, "move": move, "delete": delete, "i3WayNone": three_way("none"),
        "i3WaySome": three_way("some"), "i3WayAll": three_way("all"),
        "addCircle": add_circle, "closeCircle": close_circle, "close": close,
        "menuCircle": menu_circle, "menuDown": chevron("down"), "menuUp": chevron("up"),
        "pushpinOff": pushpin(False), "pushpinOn": pushpin(True), "search": widget_search,
        "columnSingle": column_single, "columnMultiple": column_multiple,
        "moreHorizontalCircle": more_circle(True), "moreVerticalCircle": more_circle(False),
        "moreHorizontal": more(True), "moreVertical": more(False),
        "information": information, "smallTwoMember": two_member,
    },
}

# Colours allowed beyond the shared palette, by icon: the icons named for a colour.
EXTRA_COLOURS = {
    ("IconsSmall", "memoFold"): ["#F5D531", "#FAFAFA"],
    ("IconsLarge", "redTag"): ["#E8453C"],
    ("IconsLarge", "purpleTag"): ["#8E44AD"],
    ("IconsLarge", "colorFlame"): ["#E8453C"],
    ("IconsLarge", "colorQuestion"): ["#8E44AD"],
}
