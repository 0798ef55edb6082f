"""Document-type and generic file icons (IconsFiles, IconsFilesSmall, IconsGeneric,
IconsTmplatesFiles) and the role badges (IconsBadges).

Every kind is a plain page with a coloured label band and a small symbol of what the file holds;
products are named by a neutral abbreviation of their file kind, never by a logo.
"""

import shapes as s
from svgdoc import BLUE, GREEN, GREY, LIGHT, ORANGE, WHITE, num

RED = "#D9443A"
DARK_RED = "#A23B3B"
PURPLE = "#7B61C9"
INDIGO = "#5560B8"
TEAL = "#1FA5A0"
SKY = "#2D9CDB"
SLATE = "#6B7B8C"
OLIVE = "#6E9B2F"

PAGE = "M22 8 H62 L80 26 V88 Q80 92 76 92 H24 Q20 92 20 88 V12 Q20 8 24 8 Z"
FOLD = "M62 8 V22 Q62 26 66 26 H80"


# --- symbols drawn on a page (centre around (50, 42), about 30 across) ------------------------

def sym_lines(d, c):
    for i, w in enumerate((30, 24, 30, 18)):
        d.line(35, 30 + i * 8, 35 + w, 30 + i * 8, c, 4)


def sym_slide(d, c):
    d.rect(32, 28, 36, 26, rx=3, stroke=c, sw=4)
    d.path("M46 34 L56 41 L46 48 Z", fill=c)


def sym_grid(d, c):
    d.rect(32, 26, 36, 30, rx=2, stroke=c, sw=3.5)
    d.line(44, 26, 44, 56, c, 3)
    d.line(56, 26, 56, 56, c, 3)
    d.line(32, 36, 68, 36, c, 3)
    d.line(32, 46, 68, 46, c, 3)


def sym_cylinder(d, c):
    d.ellipse(50, 28, 16, 6, stroke=c, sw=4)
    d.path("M34 28 V52 Q50 62 66 52 V28", stroke=c, sw=4)
    d.path("M34 40 Q50 50 66 40", stroke=c, sw=3)


def sym_share(d, c):
    pts = [(36, 42), (62, 30), (62, 54)]
    d.line(36, 42, 62, 30, c, 3.5)
    d.line(36, 42, 62, 54, c, 3.5)
    for x, y in pts:
        d.circle(x, y, 6, fill=c)


def sym_notebook(d, c):
    d.rect(36, 24, 28, 34, rx=3, stroke=c, sw=4)
    for y in (32, 40, 48):
        d.line(32, y, 38, y, c, 3)
    d.line(44, 34, 58, 34, c, 3)


def sym_people(d, c):
    d.circle(42, 32, 6, fill=c)
    d.path("M30 54 C30 40 54 40 54 54 Z", fill=c)
    d.circle(60, 34, 5, fill=c)
    d.path("M52 52 C52 42 70 42 70 52 Z", fill=c)


def sym_phone(d, c):
    d.path("M36 28 Q34 30 36 36 Q42 50 56 56 Q62 58 64 54 L64 48 L56 44 L52 48 Q46 46 42 38 "
           "L46 34 L42 26 Z", fill=c)


def sym_globe(d, c):
    s.globe(d, c, sw=3, cx=50, cy=42, r=15)


def sym_cup(d, c):
    d.path("M36 34 H60 V46 Q60 56 48 56 Q36 56 36 46 Z", fill=c)
    d.path("M60 38 Q68 38 68 44 Q68 50 60 50", stroke=c, sw=3)
    d.path("M44 22 Q40 26 44 30 M52 22 Q48 26 52 30", stroke=c, sw=2.5)


def sym_zip(d, c):
    for i in range(6):
        x = 47 if i % 2 == 0 else 53
        d.rect(x - 3, 24 + i * 5, 6, 4, fill=c)
    d.rect(44, 54, 12, 8, rx=2, fill=c)


def sym_pen(d, c):
    d.path("M50 24 L62 44 L54 58 H46 L38 44 Z", stroke=c, sw=3.5)
    d.circle(50, 44, 3, fill=c)
    d.line(50, 24, 50, 41, c, 2.5)


def sym_window(d, c):
    d.rect(32, 26, 36, 30, rx=3, stroke=c, sw=4)
    d.line(32, 34, 68, 34, c, 4)


def sym_shapes(d, c):
    d.circle(42, 34, 9, fill=c)
    d.rect(48, 40, 18, 16, rx=2, stroke=c, sw=3.5)


def sym_chart(d, c):
    d.path("M50 42 V26 A16 16 0 1 1 34 42 Z", fill=c)
    d.path("M54 38 V22 A16 16 0 0 1 70 38 Z", fill=c, fill_opacity="0.6")


def sym_math(d, c):
    d.line(36, 32, 48, 32, c, 3.5)
    d.line(42, 26, 42, 38, c, 3.5)
    d.line(54, 32, 66, 32, c, 3.5)
    d.line(36, 50, 48, 50, c, 3.5)
    d.line(54, 47, 66, 47, c, 3.5)
    d.line(54, 53, 66, 53, c, 3.5)


def sym_image(d, c):
    d.rect(32, 26, 36, 30, rx=3, stroke=c, sw=3.5)
    d.path("M36 52 L46 40 L52 46 L57 41 L65 52 Z", fill=c)
    d.circle(59, 33, 3.5, fill=c)


def sym_video(d, c):
    d.rect(30, 28, 40, 28, rx=4, stroke=c, sw=3.5)
    d.path("M45 35 L57 42 L45 49 Z", fill=c)


def sym_audio(d, c):
    d.path("M46 50 V26 L64 22 V46", stroke=c, sw=3.5)
    d.ellipse(41, 51, 6, 5, fill=c)
    d.ellipse(59, 47, 6, 5, fill=c)


def sym_question(d, c):
    d.text("?", 50, 56, 28, c, sw=5)


def sym_blank(d, c):
    pass


# --- pages --------------------------------------------------------------------------------

def page(d, color, symbol, label, small=False):
    if small:
        d.path(PAGE, fill=color)
        d.path(FOLD, fill=WHITE, fill_opacity="0.45")
        symbol(d, WHITE)
        if label:
            size = 15 if len(label) <= 3 else 12
            d.text(label, 50, 84, size, WHITE, sw=3.2)
        return
    d.path(PAGE, fill=WHITE, stroke=LIGHT, sw=3)
    d.path(FOLD, stroke=LIGHT, sw=3)
    symbol(d, color)
    if label:
        w = 56 if len(label) <= 4 else 62
        d.rect(50 - w / 2, 64, w, 22, rx=4, fill=color)
        size = 13 if len(label) <= 3 else (11 if len(label) == 4 else 9)
        d.text(label, 50, 75 + size / 2, size, WHITE, sw=2.8)


FILE_KINDS = {
    "ppt": (ORANGE, sym_slide, "PPT"),
    "docx": (BLUE, sym_lines, "DOCX"),
    "xls": (GREEN, sym_grid, "XLS"),
    "office365": (RED, sym_window, "365"),
    "mdb": (DARK_RED, sym_cylinder, "MDB"),
    "sharepoint": (TEAL, sym_share, "SHR"),
    "msNote": (PURPLE, sym_notebook, "NOTE"),
    "msTeams": (INDIGO, sym_people, "TEAM"),
    "skype": (SKY, sym_phone, "CALL"),
    "edge": (TEAL, sym_globe, "WEB"),
    "pdf": (RED, sym_lines, "PDF"),
    "java": (ORANGE, sym_cup, "JAVA"),
    "zip": (SLATE, sym_zip, "ZIP"),
    "figma": (PURPLE, sym_pen, "DSGN"),
    "microsoft": (SKY, sym_window, "APP"),
    "openOfficeDraw": (OLIVE, sym_shapes, "ODG"),
    "openOfficeImpress": (ORANGE, sym_chart, "ODP"),
    "openOfficeBase": (PURPLE, sym_cylinder, "ODB"),
    "openOfficeWriter": (BLUE, sym_lines, "ODT"),
    "openOfficeCalc": (GREEN, sym_grid, "ODS"),
    "openOfficeMath": (SLATE, sym_math, "ODF"),
}
FILE_KINDS["openOfficeMathMath"] = FILE_KINDS["openOfficeMath"]

GENERIC_KINDS = {
    "Text": (SLATE, sym_lines),
    "Image": (GREEN, sym_image),
    "Video": (PURPLE, sym_video),
    "Audio": (ORANGE, sym_audio),
}


def file_icon(member, small):
    color, symbol, label = FILE_KINDS[member]
    return lambda d: page(d, color, symbol, label, small)


def generic_icon(member):
    for kind, (color, symbol) in GENERIC_KINDS.items():
        if member.endswith(kind):
            ext = member[: -len(kind)]
            if ext == "unknown":
                return lambda d: page(d, color, sym_question, "?")
            return lambda d, e=ext.upper(): page(d, color, symbol, e)
    raise KeyError(member)


def template_icon(kind):
    symbols = {"image": (GREEN, sym_image), "video": (PURPLE, sym_video),
               "audio": (ORANGE, sym_audio), "template": (BLUE, sym_lines)}
    color, symbol = symbols[kind]

    def draw(d):
        d.path(PAGE, fill=WHITE, stroke=color, sw=3, stroke_dasharray="6 4")
        d.path(FOLD, stroke=color, sw=3)
        symbol(d, color)
        d.rect(30, 66, 40, 16, rx=8, fill=color)
        d.text("T", 50, 79, 10, WHITE, sw=2.8)
    return draw


def badge_lead(d):
    d.circle(50, 50, 42, fill=ORANGE)
    d.circle(50, 50, 34, stroke=WHITE, sw=3)
    s.star(d, s.solid(WHITE), cx=50, cy=52, r=22)


def badge_invited(d):
    d.circle(50, 50, 42, fill=BLUE)
    d.rect(28, 34, 44, 32, rx=4, fill=WHITE)
    d.path("M31 38 L50 52 L69 38", stroke=BLUE, sw=4)


GENERIC_MEMBERS = [
    "unknownText", "rtfText", "csvText", "hlpText", "nfoText", "wtfText", "infText", "logText",
    "xslText", "dizText", "iniText", "ifoText", "zapText", "unknownImage", "pngImage",
    "jpegImage", "cueImage", "dcrImage", "tifImage", "jpgImage", "jfifImage", "emfImage",
    "pddImage", "unknownVideo", "pngVideo", "vobVideo", "vcrVideo", "mpegVideo", "divxVideo",
    "mpv2Video", "aviVideo", "movVideo", "mpgVideo", "wmvVideo", "movieVideo", "unknownAudio",
    "wavAudio", "oggAudio", "wmaAudio", "m4aAudio", "aiffAudio", "mp2Audio", "mmfAudio",
    "midAudio", "auAudio"]

DRAW = {
    "IconsFiles": {k: file_icon(k, False) for k in FILE_KINDS if k != "openOfficeMathMath"},
    "IconsFilesSmall": {k: file_icon(k, True) for k in FILE_KINDS if k != "openOfficeMath"},
    "IconsGeneric": {k: generic_icon(k) for k in GENERIC_MEMBERS},
    "IconsTmplatesFiles": {k: template_icon(k) for k in ("image", "video", "audio", "template")},
    "IconsBadges": {"lead": badge_lead, "invited": badge_invited},
}
