"""A tiny SVG writer for the game's flat ink style.

Pieces are drawn in "rig pixels": y points up and (0, 0) is the point the
piece turns about (a joint, or simply the centre of a prop). One rig pixel is
one screen pixel at the game's 100 pixels per world unit. The writer keeps the
bounding box of everything drawn and makes a canvas centred on (0, 0), because
the engine places every sprite by its centre: a piece therefore turns about
its joint without any offset object.

Only what nanosvg draws is used: paths, circles, ellipses, rects, strokes,
opacity and dashes; no <style>, <use>, clipPath, <text> or gradients.
"""
import math

INK = "#1b1b1b"
WHITE = "#ffffff"
PAPER = "#f2ebd9"
PAPER_DARK = "#e2d6bb"
RED = "#c8372d"
RED_DARK = "#8e231c"
RED_LIGHT = "#e06a56"
GOLD = "#e8b339"
GOLD_DARK = "#a87a1c"
GOLD_LIGHT = "#f6d77a"
INDIGO = "#2f3b5c"
INDIGO_LIGHT = "#4a5a82"
NIGHT = "#262a40"
NIGHT_LIGHT = "#3d4466"
GREY_DARK = "#3a3b40"
GREY = "#6b6f78"
GREY_MID = "#8f8c84"
GREY_LIGHT = "#b9b3a5"
WOOD = "#8a5c36"
WOOD_DARK = "#5b3a22"
WOOD_LIGHT = "#b07d4f"
STRAW = "#d8b46a"
STRAW_DARK = "#a8843e"
GREEN = "#4f7a3a"
GREEN_LIGHT = "#7fa85a"
GREEN_DARK = "#2f4d22"
JADE = "#3f9a78"
JADE_LIGHT = "#8fd6b4"
JADE_DARK = "#1f5c46"


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def polar(angle_deg, length):
    """A vector of `length` along a bone that points down at angle 0 and
    turns counter-clockwise (the engine's z rotation)."""
    a = math.radians(angle_deg)
    return (math.sin(a) * length, -math.cos(a) * length)


def rotate(p, angle_deg, about=(0, 0)):
    a = math.radians(angle_deg)
    x, y = p[0] - about[0], p[1] - about[1]
    return (about[0] + x * math.cos(a) - y * math.sin(a), about[1] + x * math.sin(a) + y * math.cos(a))


class Svg:
    def __init__(self, margin=3, mirror=False, min_half=(4, 4), canvas=None, scale=1.0):
        self.scale = scale  # the whole drawing, strokes included
        self.items = []
        self.mirror = mirror
        self.margin = margin
        self.min_half = min_half
        self.canvas = canvas  # (w, h) fixed, centred on (0, 0)
        self.xmin = self.ymin = math.inf
        self.xmax = self.ymax = -math.inf

    # -- bookkeeping -------------------------------------------------------
    def _grow(self, pts, pad):
        for x, y in pts:
            self.xmin = min(self.xmin, x - pad)
            self.xmax = max(self.xmax, x + pad)
            self.ymin = min(self.ymin, y - pad)
            self.ymax = max(self.ymax, y + pad)

    @staticmethod
    def _attrs(fill=None, stroke=None, sw=None, opacity=None, cap="round", join="round", dash=None, extra=""):
        a = [f'fill="{fill or "none"}"']
        if stroke:
            a.append(f'stroke="{stroke}" stroke-width="{fmt(sw or 1)}"')
            a.append(f'stroke-linecap="{cap}" stroke-linejoin="{join}"')
            if dash:
                a.append(f'stroke-dasharray="{" ".join(fmt(d) for d in dash)}"')
        if opacity is not None and opacity < 1:
            a.append(f'opacity="{fmt(opacity)}"')
        if extra:
            a.append(extra)
        return " ".join(a)

    # -- primitives (rig pixels, y up) ---------------------------------------
    def path(self, d, pts, fill=None, stroke=None, sw=None, **kw):
        """`d` in SVG path syntax over rig pixels; `pts` every point it uses
        (for the canvas size)."""
        self._grow(pts, (sw or 0) / 2)
        self.items.append(f'<path d="{d}" {self._attrs(fill, stroke, sw, **kw)}/>')

    def poly(self, pts, closed=True, fill=None, stroke=None, sw=None, **kw):
        d = "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts) + (" Z" if closed else "")
        self.path(d, pts, fill, stroke, sw, **kw)

    def line(self, pts, stroke=INK, sw=4, **kw):
        self.poly(pts, closed=False, stroke=stroke, sw=sw, **kw)

    def curve(self, cmds, fill=None, stroke=None, sw=None, closed=False, **kw):
        """cmds: [("M", p), ("L", p), ("Q", c, p), ("C", c1, c2, p), ...]."""
        parts, pts = [], []
        for c in cmds:
            op, args = c[0], c[1:]
            parts.append(op + " ".join(f"{fmt(x)} {fmt(y)}" for x, y in args))
            pts.extend(args)
        d = " ".join(parts) + (" Z" if closed else "")
        self.path(d, pts, fill, stroke, sw, **kw)

    def circle(self, c, r, fill=None, stroke=None, sw=None, **kw):
        self._grow([(c[0] - r, c[1] - r), (c[0] + r, c[1] + r)], (sw or 0) / 2)
        self.items.append(f'<circle cx="{fmt(c[0])}" cy="{fmt(c[1])}" r="{fmt(r)}" {self._attrs(fill, stroke, sw, **kw)}/>')

    def ellipse(self, c, rx, ry, fill=None, stroke=None, sw=None, angle=0, **kw):
        self._grow([(c[0] - max(rx, ry), c[1] - max(rx, ry)), (c[0] + max(rx, ry), c[1] + max(rx, ry))], (sw or 0) / 2)
        rot = f' transform="rotate({fmt(angle)} {fmt(c[0])} {fmt(c[1])})"' if angle else ""
        self.items.append(
            f'<ellipse cx="{fmt(c[0])}" cy="{fmt(c[1])}" rx="{fmt(rx)}" ry="{fmt(ry)}"{rot} '
            f"{self._attrs(fill, stroke, sw, **kw)}/>"
        )

    def rect(self, x0, y0, x1, y1, fill=None, stroke=None, sw=None, r=0, **kw):
        """Corners in rig pixels; `r` rounds them."""
        xa, xb, ya, yb = min(x0, x1), max(x0, x1), min(y0, y1), max(y0, y1)
        self._grow([(xa, ya), (xb, yb)], (sw or 0) / 2)
        rr = f' rx="{fmt(r)}" ry="{fmt(r)}"' if r else ""
        self.items.append(
            f'<rect x="{fmt(xa)}" y="{fmt(ya)}" width="{fmt(xb - xa)}" height="{fmt(yb - ya)}"{rr} '
            f"{self._attrs(fill, stroke, sw, **kw)}/>"
        )

    # -- the style's compound strokes ---------------------------------------
    def limb(self, pts, outer=16, inner=5, color=INK, core=WHITE):
        """A thick ink stroke with a white (or coloured) core: the arms and
        legs of the home screen's fighter."""
        self.line(pts, stroke=color, sw=outer)
        if inner:
            self.line(pts, stroke=core, sw=inner)

    def blob(self, c, r, n=9, jitter=0.22, seed=1, fill=INK, **kw):
        """A roundish ink drop with a wobbly edge (deterministic)."""
        pts = []
        for i in range(n):
            a = 2 * math.pi * i / n
            k = 1 + jitter * math.sin(seed * 12.9898 + i * 78.233) * (1 if i % 2 else -0.6)
            pts.append((c[0] + math.cos(a) * r * k, c[1] + math.sin(a) * r * k))
        cmds = [("M", mid(pts[-1], pts[0]))]
        for i in range(n):
            cmds.append(("Q", pts[i], mid(pts[i], pts[(i + 1) % n])))
        self.curve(cmds, fill=fill, closed=True, **kw)

    # -- output ----------------------------------------------------------------
    def text(self):
        if self.canvas:
            w, h = self.canvas
            hx, hy = w / 2, h / 2
        else:
            k = self.scale
            hx = max(abs(self.xmin) * k, abs(self.xmax) * k, self.min_half[0]) + self.margin
            hy = max(abs(self.ymin) * k, abs(self.ymax) * k, self.min_half[1]) + self.margin
            hx, hy = math.ceil(hx), math.ceil(hy)
            w, h = 2 * hx, 2 * hy
        k = self.scale
        sx = -k if self.mirror else k
        body = "\n    ".join(self.items)
        return (
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" viewBox="0 0 {fmt(w)} {fmt(h)}">\n'
            f'  <g transform="translate({fmt(hx)} {fmt(hy)}) scale({fmt(sx)} {fmt(-k)})">\n    {body}\n  </g>\n</svg>\n'
        )


def mid(a, b):
    return ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
