"""A small SVG writer that keeps the conventions of the built-in pictures.

Every picture states width, height, viewBox "0 0 <width> <height>" and fill "none" on its root;
its definitions block, when it has one, stands directly behind the opening svg tag with one line
break before and one after it; white is always written as the word "white". Element lines are
never indented, so the white space after the definitions block is exactly one line break.
"""

GREY = "#AAAAAA"
LIGHT = "#DDDDDD"
BLUE = "#0088BB"
ORANGE = "#FF9944"
GREEN = "#88BB00"
WHITE = "white"

SVG_NS = 'xmlns="http://www.w3.org/2000/svg"'


def num(v):
    """Numbers as short as they can be written."""
    if isinstance(v, int):
        return str(v)
    r = round(v, 2)
    if r == int(r):
        return str(int(r))
    return ("%.2f" % r).rstrip("0").rstrip(".")


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        if isinstance(v, (int, float)):
            v = num(v)
        out.append('%s="%s"' % (name, v))
    return " ".join(out)


class Doc:
    def __init__(self, w, h, root=None):
        self.w = w
        self.h = h
        self.defs = []
        self.items = []
        self.root = root  # a root tag of its own (the clear picture states a viewBox alone)
        self._ids = 0

    # --- plumbing -------------------------------------------------------------------------
    def add(self, element):
        self.items.append(element)
        return self

    def new_id(self, stem):
        self._ids += 1
        return "%s%d" % (stem, self._ids)

    def el(self, tag, **kw):
        return self.add("<%s %s/>" % (tag, attrs(**kw)))

    def group(self, elements, **kw):
        self.items.append("<g %s>" % attrs(**kw))
        self.items.extend(elements)
        self.items.append("</g>")
        return self

    def begin(self, **kw):
        self.items.append("<g %s>" % attrs(**kw))
        return self

    def end(self):
        self.items.append("</g>")
        return self

    # --- shapes ---------------------------------------------------------------------------
    def path(self, d, fill=None, stroke=None, sw=None, cap="round", join="round", **kw):
        if stroke is None:
            cap = join = None
        return self.el("path", d=d, fill=fill, fill_rule=kw.pop("rule", None), stroke=stroke,
                       stroke_width=sw, stroke_linecap=cap, stroke_linejoin=join, **kw)

    def rect(self, x, y, w, h, rx=None, fill=None, stroke=None, sw=None, **kw):
        return self.el("rect", x=x, y=y, width=w, height=h, rx=rx, fill=fill, stroke=stroke,
                       stroke_width=sw, **kw)

    def circle(self, cx, cy, r, fill=None, stroke=None, sw=None, **kw):
        return self.el("circle", cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw,
                       **kw)

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, sw=None, **kw):
        return self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke,
                       stroke_width=sw, **kw)

    def line(self, x1, y1, x2, y2, stroke, sw, cap="round", **kw):
        return self.el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=sw,
                       stroke_linecap=cap, **kw)

    def poly(self, points, fill=None, stroke=None, sw=None, closed=True, **kw):
        d = "M" + " L".join("%s %s" % (num(x), num(y)) for x, y in points)
        if closed:
            d += " Z"
        return self.path(d, fill=fill, stroke=stroke, sw=sw, **kw)

    def text(self, s, x, y, height, color, sw=None, anchor="middle", spacing=1.6):
        """Capital letters and digits drawn as strokes (no font needed). (x, y) is the anchor
        point on the baseline."""
        from font import stroke_text
        d, width = stroke_text(s, x, y, height, anchor, spacing)
        if sw is None:
            sw = max(height * 0.16, 0.8)
        return self.path(d, stroke=color, sw=sw)

    # --- effects --------------------------------------------------------------------------
    def drop_shadow(self, blur=3, dy=2, opacity=0.3):
        """A soft drop shadow filter in the definitions block; answers its reference."""
        fid = self.new_id("shadow")
        self.defs.append(
            '<filter id="%s" x="-30%%" y="-30%%" width="160%%" height="160%%" '
            'color-interpolation-filters="sRGB">\n'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="%s"/>\n'
            '<feOffset dy="%s" result="blur"/>\n'
            '<feFlood flood-color="black" flood-opacity="%s"/>\n'
            '<feComposite in2="blur" operator="in"/>\n'
            '<feMerge>\n<feMergeNode/>\n<feMergeNode in="SourceGraphic"/>\n</feMerge>\n'
            '</filter>' % (fid, num(blur), num(dy), num(opacity)))
        return "url(#%s)" % fid

    def linear_gradient(self, x1, y1, x2, y2, stops):
        gid = self.new_id("grad")
        lines = ['<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s" '
                 'gradientUnits="userSpaceOnUse">' % (gid, num(x1), num(y1), num(x2), num(y2))]
        for offset, color in stops:
            lines.append('<stop offset="%s" stop-color="%s"/>' % (num(offset), color))
        lines.append("</linearGradient>")
        self.defs.append("\n".join(lines))
        return "url(#%s)" % gid

    # --- output ---------------------------------------------------------------------------
    def render(self):
        root = self.root or '<svg width="%s" height="%s" viewBox="0 0 %s %s" fill="none" %s>' % (
            num(self.w), num(self.h), num(self.w), num(self.h), SVG_NS)
        lines = [root]
        if self.defs:
            lines.append("<defs>\n" + "\n".join(self.defs) + "\n</defs>")
        lines.extend(self.items)
        lines.append("</svg>")
        return "\n".join(lines) + "\n"
