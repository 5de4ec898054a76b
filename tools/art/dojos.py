"""The five dojo pictures, one per dojo level, from a humble hut to a grand
dojo. All share one canvas (440 x 320, 4.4 x 3.2 world units) with the
ground along its bottom edge, so they swap in place on the home screen."""
from .svg import (
    GOLD, GOLD_DARK, GOLD_LIGHT, GREEN, GREEN_DARK, GREEN_LIGHT, GREY, GREY_DARK, GREY_LIGHT, GREY_MID, INK,
    PAPER, PAPER_DARK, RED, RED_DARK, RED_LIGHT, STRAW, STRAW_DARK, WHITE, WOOD, WOOD_DARK, WOOD_LIGHT, Svg,
)

W, H = 440, 320
GROUND = -H / 2 + 6
PLASTER = "#f7f1e3"


def ground_shadow(s, w):
    s.ellipse((0, GROUND), w / 2, 8, fill="#000000", opacity=0.16)


def roof(s, cx, yb, w, h, ridge_w, lift=14, color=GREY_DARK, tiles=GREY, ridge=INK, sw=6, ends=None):
    x0, x1 = cx - w / 2, cx + w / 2
    r0, r1 = cx - ridge_w / 2, cx + ridge_w / 2
    cmds = [("M", (x0, yb + lift)), ("Q", (x0 + 24, yb - 2), (x0 + 46, yb)), ("L", (x1 - 46, yb)),
            ("Q", (x1 - 24, yb - 2), (x1, yb + lift)), ("L", (r1, yb + h)), ("L", (r0, yb + h)), ("Z",)]
    s.curve(cmds, fill=color, stroke=INK, sw=sw)
    n = max(3, int(w / 26))
    for i in range(1, n):
        t = i / n
        xb = x0 + 30 + (x1 - x0 - 60) * t
        xt = r0 + (r1 - r0) * t
        s.line([(xt, yb + h - 4), (xb, yb + 6)], stroke=tiles, sw=3)
    s.curve([("M", (x0 + 8, yb + lift - 2)), ("Q", (x0 + 26, yb + 3), (x0 + 46, yb + 4)), ("L", (x1 - 46, yb + 4)),
             ("Q", (x1 - 26, yb + 3), (x1 - 8, yb + lift - 2))], stroke=WHITE, sw=3, opacity=0.55)
    s.rect(r0 - 6, yb + h - 4, r1 + 6, yb + h + 8, fill=ridge, stroke=INK, sw=4, r=3)
    if ends:
        for x in (r0 - 6, r1 + 6):
            s.curve([("M", (x - 7, yb + h + 6)), ("Q", (x, yb + h + 24), (x + 7 * (1 if x > cx else -1), yb + h + 28)),
                     ("Q", (x + 4, yb + h + 14), (x + 7, yb + h + 6)), ("Z",)], fill=ends, stroke=INK, sw=3)


def wall(s, x0, y0, x1, y1, fill=PLASTER, beams=WOOD, sw=5):
    s.rect(x0, y0, x1, y1, fill=fill, stroke=INK, sw=sw)
    s.line([(x0, y1 - 8), (x1, y1 - 8)], stroke=beams, sw=6)


def pillar(s, x, y0, y1, color=WOOD, w=12):
    s.rect(x - w / 2, y0, x + w / 2, y1, fill=color, stroke=INK, sw=4)


def shoji(s, x0, y0, x1, y1, cols=3, rows=4):
    s.rect(x0, y0, x1, y1, fill=WHITE, stroke=INK, sw=4)
    for i in range(1, cols):
        x = x0 + (x1 - x0) * i / cols
        s.line([(x, y0), (x, y1)], stroke=WOOD_DARK, sw=2.5)
    for j in range(1, rows):
        y = y0 + (y1 - y0) * j / rows
        s.line([(x0, y), (x1, y)], stroke=WOOD_DARK, sw=2.5)


def steps(s, w, n=2, h=10):
    for i in range(n):
        y = GROUND + i * h
        ww = w - i * 24
        s.rect(-ww / 2, y, ww / 2, y + h, fill=GREY_LIGHT, stroke=INK, sw=4)


def sign(s, cx, cy, w, h, fill=WOOD_DARK, mark=RED):
    s.rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, fill=fill, stroke=INK, sw=4, r=2)
    s.circle((cx, cy), h * 0.28, fill=mark)


def banner(s, x, y0, h, cloth=PLASTER, mark=RED, flip=1):
    s.line([(x, y0), (x, y0 + h)], stroke=INK, sw=7)
    s.line([(x, y0), (x, y0 + h)], stroke=WOOD, sw=3)
    s.line([(x - 2, y0 + h - 2), (x + 38 * flip, y0 + h - 2)], stroke=INK, sw=5)
    s.rect(x + 4 * flip, y0 + h - 86, x + 34 * flip, y0 + h - 4, fill=cloth, stroke=INK, sw=4)
    s.circle((x + 19 * flip, y0 + h - 30), 9, fill=mark)
    s.line([(x + 19 * flip, y0 + h - 50), (x + 19 * flip, y0 + h - 72)], stroke=INK, sw=4)


def lantern(s, x):
    y = GROUND
    s.rect(x - 8, y, x + 8, y + 40, fill=GREY_MID, stroke=INK, sw=4)
    s.rect(x - 18, y + 40, x + 18, y + 48, fill=GREY_MID, stroke=INK, sw=4)
    s.rect(x - 12, y + 48, x + 12, y + 68, fill=GREY_LIGHT, stroke=INK, sw=4)
    s.rect(x - 6, y + 52, x + 6, y + 64, fill=GOLD_LIGHT)
    s.poly([(x - 22, y + 68), (x + 22, y + 68), (x + 6, y + 84), (x - 6, y + 84)], fill=GREY_MID, stroke=INK, sw=4)
    s.circle((x, y + 88), 5, fill=GREY_MID, stroke=INK, sw=3)


def pine(s, x, scale=1.0):
    y = GROUND
    s.line([(x, y), (x - 6 * scale, y + 70 * scale)], stroke=INK, sw=12 * scale)
    s.line([(x, y), (x - 6 * scale, y + 70 * scale)], stroke=WOOD_DARK, sw=6 * scale)
    for dx, dy, w in ((-24, 66, 40), (14, 88, 34), (-10, 106, 26)):
        s.ellipse((x + dx * scale, y + dy * scale), w * scale, 12 * scale, fill=GREEN, stroke=INK, sw=4)
        s.ellipse((x + dx * scale - 4, y + dy * scale + 3), w * scale * 0.6, 4 * scale, fill=GREEN_LIGHT)


# -- the five levels -----------------------------------------------------------------
def hut(s):
    ground_shadow(s, 240)
    # Posts and woven walls.
    s.rect(-70, GROUND, 70, GROUND + 84, fill=WOOD_LIGHT, stroke=INK, sw=5)
    for x in range(-56, 70, 16):
        s.line([(x, GROUND + 4), (x, GROUND + 80)], stroke=WOOD, sw=3)
    s.rect(-24, GROUND, 24, GROUND + 62, fill=INK)
    s.rect(-24, GROUND + 34, 24, GROUND + 62, fill=PLASTER, stroke=INK, sw=3)  # a short cloth over the door
    s.line([(0, GROUND + 34), (0, GROUND + 62)], stroke=INK, sw=3)
    for x in (-70, 70):
        pillar(s, x, GROUND, GROUND + 90, WOOD, 10)
    # Thatch.
    s.curve([("M", (-108, GROUND + 76)), ("Q", (-60, GROUND + 150), (0, GROUND + 174)),
             ("Q", (60, GROUND + 150), (108, GROUND + 76)), ("Q", (0, GROUND + 92), (-108, GROUND + 76)), ("Z",)],
            fill=STRAW, stroke=INK, sw=6)
    for i in range(-4, 5):
        s.line([(i * 18, GROUND + 90 + abs(i) * -1), (i * 10, GROUND + 160 - abs(i) * 12)], stroke=STRAW_DARK, sw=3)
    s.line([(-18, GROUND + 168), (18, GROUND + 168)], stroke=INK, sw=6)
    s.line([(-12, GROUND + 176), (-24, GROUND + 186)], stroke=INK, sw=5)
    s.line([(12, GROUND + 176), (24, GROUND + 186)], stroke=INK, sw=5)
    # A training post beside it.
    s.rect(96, GROUND, 110, GROUND + 70, fill=WOOD, stroke=INK, sw=4)
    s.line([(92, GROUND + 56), (114, GROUND + 56)], stroke=STRAW_DARK, sw=6)
    s.line([(92, GROUND + 40), (114, GROUND + 40)], stroke=STRAW_DARK, sw=6)


def small_dojo(s):
    ground_shadow(s, 300)
    steps(s, 120, 1)
    wall(s, -110, GROUND + 10, 110, GROUND + 100)
    for x in (-110, -40, 40, 110):
        pillar(s, x, GROUND + 10, GROUND + 104)
    shoji(s, -34, GROUND + 10, 34, GROUND + 86, 2, 4)
    shoji(s, -96, GROUND + 34, -54, GROUND + 78, 2, 2)
    shoji(s, 54, GROUND + 34, 96, GROUND + 78, 2, 2)
    roof(s, 0, GROUND + 100, 270, 76, 150)
    sign(s, 0, GROUND + 120, 64, 22)


def dojo(s):
    ground_shadow(s, 360)
    lantern(s, -160)
    # Stone base and veranda.
    s.rect(-140, GROUND, 140, GROUND + 22, fill=GREY_LIGHT, stroke=INK, sw=5)
    for x in (-96, -40, 20, 80):
        s.line([(x, GROUND + 2), (x + 8, GROUND + 20)], stroke=GREY_MID, sw=3)
    s.rect(-150, GROUND + 22, 150, GROUND + 32, fill=WOOD, stroke=INK, sw=4)
    steps(s, 90, 2, 11)
    wall(s, -124, GROUND + 32, 124, GROUND + 128)
    for x in (-124, -62, 0, 62, 124):
        pillar(s, x, GROUND + 32, GROUND + 132)
    shoji(s, -56, GROUND + 32, -6, GROUND + 112, 2, 4)
    shoji(s, 6, GROUND + 32, 56, GROUND + 112, 2, 4)
    shoji(s, -116, GROUND + 56, -70, GROUND + 108, 2, 3)
    shoji(s, 70, GROUND + 56, 116, GROUND + 108, 2, 3)
    roof(s, 0, GROUND + 128, 330, 62, 250, lift=20)
    roof(s, 0, GROUND + 178, 190, 48, 70, lift=12, ends=GREY_DARK)
    sign(s, 0, GROUND + 150, 80, 24)


def great_dojo(s):
    ground_shadow(s, 400)
    banner(s, -190, GROUND, 190)
    banner(s, 190, GROUND, 190, flip=-1)
    s.rect(-150, GROUND, 150, GROUND + 24, fill=GREY_LIGHT, stroke=INK, sw=5)
    s.rect(-160, GROUND + 24, 160, GROUND + 34, fill=WOOD, stroke=INK, sw=4)
    steps(s, 100, 2, 12)
    wall(s, -134, GROUND + 34, 134, GROUND + 124)
    for x in (-134, -76, -24, 24, 76, 134):
        pillar(s, x, GROUND + 34, GROUND + 128, RED, 14)
    shoji(s, -18, GROUND + 34, 18, GROUND + 108, 2, 4)
    shoji(s, -70, GROUND + 50, -30, GROUND + 108, 2, 3)
    shoji(s, 30, GROUND + 50, 70, GROUND + 108, 2, 3)
    roof(s, 0, GROUND + 124, 360, 50, 280, lift=22, ends=GOLD)
    # Upper storey.
    wall(s, -84, GROUND + 170, 84, GROUND + 210)
    for x in (-84, -28, 28, 84):
        pillar(s, x, GROUND + 170, GROUND + 214, RED, 10)
    s.rect(-24, GROUND + 176, 24, GROUND + 200, fill=WHITE, stroke=INK, sw=3)
    roof(s, 0, GROUND + 210, 230, 56, 80, lift=16, ends=GOLD)
    sign(s, 0, GROUND + 150, 90, 26, fill=INK, mark=GOLD)


def grand_dojo(s):
    ground_shadow(s, 430)
    pine(s, -178, 1.1)
    pine(s, 186, 0.9)
    # Sloped stone base.
    s.poly([(-176, GROUND), (176, GROUND), (156, GROUND + 50), (-156, GROUND + 50)], fill=GREY_LIGHT, stroke=INK, sw=5)
    for y, xs in ((GROUND + 16, (-120, -40, 40, 120)), (GROUND + 33, (-80, 0, 80))):
        s.line([(-170 + (y - GROUND) * 0.4, y), (170 - (y - GROUND) * 0.4, y)], stroke=GREY_MID, sw=3)
        for x in xs:
            s.line([(x, y - 16), (x, y)], stroke=GREY_MID, sw=3)
    s.rect(-26, GROUND, 26, GROUND + 36, fill=INK)
    s.rect(-26, GROUND + 22, 26, GROUND + 36, fill=RED)
    # First storey.
    wall(s, -140, GROUND + 50, 140, GROUND + 118)
    for x in (-140, -84, -28, 28, 84, 140):
        pillar(s, x, GROUND + 50, GROUND + 122, RED, 12)
    for x0 in (-132, -76, -20, 36, 92):
        shoji(s, x0 + 4, GROUND + 66, x0 + 40, GROUND + 104, 2, 2)
    roof(s, 0, GROUND + 118, 370, 40, 300, lift=22, ends=GOLD)
    # Second storey.
    wall(s, -100, GROUND + 158, 100, GROUND + 196)
    for x in (-100, -34, 34, 100):
        pillar(s, x, GROUND + 158, GROUND + 200, RED, 10)
    for x0 in (-92, -26, 40):
        shoji(s, x0 + 4, GROUND + 164, x0 + 48, GROUND + 188, 3, 1)
    roof(s, 0, GROUND + 196, 270, 36, 200, lift=18, ends=GOLD)
    # Top storey with its gold crest.
    wall(s, -56, GROUND + 230, 56, GROUND + 258)
    s.circle((0, GROUND + 244), 10, fill=GOLD, stroke=INK, sw=3)
    roof(s, 0, GROUND + 258, 170, 34, 60, lift=16, ends=GOLD)
    for sx in (-1, 1):
        x = sx * 36
        y = GROUND + 298
        s.curve([("M", (x, y - 12)), ("Q", (x + sx * 16, y - 6), (x + sx * 12, y + 8)), ("Q", (x + sx * 4, y - 2),
                                                                                        (x - sx * 4, y - 8)), ("Z",)],
                fill=GOLD, stroke=INK, sw=3)
    s.rect(-90, GROUND + 128, 90, GROUND + 148, fill=INK, r=3)
    s.line([(-76, GROUND + 138), (76, GROUND + 138)], stroke=GOLD, sw=4, dash=(10, 8), cap="butt")


LEVELS = [("Dojo1", hut), ("Dojo2", small_dojo), ("Dojo3", dojo), ("Dojo4", great_dojo), ("Dojo5", grand_dojo)]


def write(out):
    for name, draw in LEVELS:
        s = Svg(canvas=(W, H))
        draw(s)
        out.write(f"Sprites/Dojo/{name}.svg", s.text())
