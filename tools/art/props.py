"""Props, icons, dots and UI pieces. Each is drawn around its centre on a
fixed canvas (the aspect a UI image stretches it to)."""
import math

from .fighter import along
from .svg import (
    GOLD, GOLD_DARK, GOLD_LIGHT, GREY, GREY_DARK, GREY_LIGHT, GREY_MID, INK, JADE, JADE_DARK, JADE_LIGHT, PAPER,
    PAPER_DARK, RED, RED_DARK, RED_LIGHT, STRAW, WHITE, WOOD, WOOD_DARK, WOOD_LIGHT, Svg,
)

PANEL = "#f7f1e3"


def star(c, r_out, r_in, n, rot=0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 90 + i * 180 / n)
        pts.append((c[0] + math.cos(a) * r, c[1] + math.sin(a) * r))
    return pts


# -- loot ------------------------------------------------------------------------
def chest_body(s):
    s.rect(-64, -50, 64, 14, fill=RED, stroke=INK, sw=7, r=6)
    s.line([(-58, -8), (58, -8)], stroke=RED_DARK, sw=4)
    for x in (-60, 60):
        s.rect(x - 9, -50, x + 9, 14, fill=GOLD, stroke=INK, sw=4, r=3)
    s.rect(-54, -44, -40, -36, fill=RED_LIGHT)


def chest(s):
    chest_body(s)
    s.curve([("M", (-66, 12)), ("Q", (-62, 50), (0, 52)), ("Q", (62, 50), (66, 12)), ("Z",)], fill=RED, stroke=INK, sw=7)
    s.curve([("M", (-50, 24)), ("Q", (-40, 42), (-10, 44))], stroke=RED_LIGHT, sw=5)
    for x in (-60, 60):
        s.curve([("M", (x - 8, 13)), ("Q", (x - 6 * (1 if x > 0 else -1), 38), (x * 0.6, 46)), ("L", (x * 0.45, 40)),
                 ("Q", (x * 0.8, 32), (x + 8, 13)), ("Z",)], fill=GOLD, stroke=INK, sw=4)
    s.rect(-14, -12, 14, 22, fill=GOLD, stroke=INK, sw=4, r=4)
    s.circle((0, 8), 4, fill=INK)
    s.line([(0, 6), (0, -4)], stroke=INK, sw=3)


def chest_open(s):
    # Light spilling out, the lid thrown back, gold inside.
    for a in (-50, -25, 0, 25, 50):
        d0, d1 = along(a + 90, 34), along(a + 90, 92)
        s.line([(d0[0], d0[1] + 10), (d1[0], d1[1] + 10)], stroke=GOLD_LIGHT, sw=9, opacity=0.85)
    s.curve([("M", (-62, 12)), ("Q", (-58, 56), (-20, 70)), ("L", (40, 78)), ("Q", (60, 60), (62, 16)), ("Z",)],
            fill=RED_DARK, stroke=INK, sw=7)
    s.curve([("M", (-64, 14)), ("L", (64, 14)), ("L", (56, 4)), ("L", (-56, 4)), ("Z",)], fill=INK)
    for c in ((-30, 14), (-8, 20), (16, 16), (38, 12), (2, 8), (-20, 6)):
        s.ellipse(c, 15, 8, fill=GOLD, stroke=INK, sw=3)
        s.ellipse((c[0] - 3, c[1] + 2), 5, 2, fill=GOLD_LIGHT)
    chest_body(s)
    s.rect(-14, -12, 14, 10, fill=GOLD, stroke=INK, sw=4, r=4)


def coin(s, r=44):
    s.circle((0, 0), r, fill=GOLD, stroke=INK, sw=7)
    s.circle((0, 0), r * 0.72, stroke=GOLD_DARK, sw=3)
    s.rect(-r * 0.22, -r * 0.22, r * 0.22, r * 0.22, fill=GOLD_DARK, stroke=INK, sw=3)
    s.curve([("M", (-r * 0.62, r * 0.2)), ("Q", (-r * 0.55, r * 0.55), (-r * 0.2, r * 0.64))], stroke=GOLD_LIGHT, sw=5)


def gold_icon(s):
    for i, y in enumerate((-34, -20, -6)):
        s.ellipse((-14, y), 34, 12, fill=GOLD, stroke=INK, sw=5)
        s.ellipse((-14, y + 2), 22, 5, stroke=GOLD_DARK, sw=2.5)
    s.circle((18, 8), 8 + 32, fill=GOLD, stroke=INK, sw=6)
    s.circle((18, 8), 28, stroke=GOLD_DARK, sw=3)
    s.rect(8, -2, 28, 18, fill=GOLD_DARK, stroke=INK, sw=3)
    s.curve([("M", (-8, 14)), ("Q", (-6, 36), (14, 42))], stroke=GOLD_LIGHT, sw=5)


def gem_icon(s):
    top = [(-44, 10), (-24, 34), (24, 34), (44, 10)]
    s.poly(top + [(0, -46)], fill=JADE, stroke=INK, sw=6)
    s.poly([(-24, 34), (-10, 10), (10, 10), (24, 34)], fill=JADE_LIGHT)
    s.poly([(-44, 10), (-10, 10), (0, -46)], fill=JADE_DARK)
    s.line([(-44, 10), (44, 10)], stroke=INK, sw=3)
    s.line([(-10, 10), (0, -46), (10, 10)], stroke=INK, sw=3)
    s.line([(-24, 34), (-10, 10)], stroke=INK, sw=3)
    s.line([(24, 34), (10, 10)], stroke=INK, sw=3)
    s.poly([(-18, 28), (-10, 28), (-16, 18)], fill=WHITE)


def boss_icon(s):
    s.circle((0, 0), 44, fill=PAPER, stroke=INK, sw=6)
    for sign in (-1, 1):
        s.curve([("M", (sign * 12, 22)), ("Q", (sign * 30, 40), (sign * 24, 62)), ("Q", (sign * 18, 40), (sign * 2, 28)),
                 ("Z",)], fill=GOLD_LIGHT, stroke=INK, sw=4)
    s.circle((0, -4), 30, fill=RED, stroke=INK, sw=5)
    s.poly([(-22, 8), (-4, 2), (-4, -4), (-22, 2)], fill=INK)
    s.poly([(22, 8), (4, 2), (4, -4), (22, 2)], fill=INK)
    s.circle((-12, -4), 4, fill=GOLD_LIGHT)
    s.circle((12, -4), 4, fill=GOLD_LIGHT)
    s.curve([("M", (-14, -18)), ("Q", (0, -26), (14, -18)), ("Z",)], fill=INK, stroke=INK, sw=3)
    s.poly([(-10, -19), (-7, -11), (-4, -20)], fill=WHITE)
    s.poly([(10, -19), (7, -11), (4, -20)], fill=WHITE)


def gauge_separator(s):
    s.poly([(-3, 26), (3, 26), (5, -24), (0, -28), (-5, -24)], fill=INK)


def lock(s):
    s.curve([("M", (-24, 4)), ("L", (-24, 26)), ("C", (-24, 56), (24, 56), (24, 26)), ("L", (24, 4))], stroke=INK,
            sw=16)
    s.curve([("M", (-24, 4)), ("L", (-24, 26)), ("C", (-24, 56), (24, 56), (24, 26)), ("L", (24, 4))],
            stroke=GREY_LIGHT, sw=6)
    s.rect(-38, -50, 38, 10, fill=GREY_DARK, stroke=INK, sw=7, r=8)
    s.line([(-28, 0), (-28, -40)], stroke=GREY, sw=4)
    s.circle((0, -14), 8, fill=INK)
    s.poly([(-5, -16), (5, -16), (3, -34), (-3, -34)], fill=INK)


# -- upgrade icons ----------------------------------------------------------------
def icon_timer(s):
    s.rect(-40, 46, 40, 58, fill=WOOD, stroke=INK, sw=5, r=3)
    s.rect(-40, -58, 40, -46, fill=WOOD, stroke=INK, sw=5, r=3)
    for x in (-34, 34):
        s.line([(x, -46), (x, 46)], stroke=INK, sw=9)
        s.line([(x, -46), (x, 46)], stroke=WOOD_LIGHT, sw=3)
    glass = [("M", (-24, 44)), ("Q", (-24, 12), (-4, 0)), ("Q", (-24, -12), (-24, -44)), ("L", (24, -44)),
             ("Q", (24, -12), (4, 0)), ("Q", (24, 12), (24, 44)), ("Z",)]
    s.curve(glass, fill=WHITE, stroke=INK, sw=5)
    s.curve([("M", (-16, 30)), ("Q", (0, 22), (16, 30)), ("Q", (10, 12), (0, 6)), ("Q", (-10, 12), (-16, 30)), ("Z",)],
            fill=GOLD)
    s.curve([("M", (-20, -42)), ("Q", (0, -22), (20, -42)), ("Z",)], fill=GOLD)
    s.line([(0, 4), (0, -30)], stroke=GOLD, sw=3)
    s.line([(-16, 36), (-12, 24)], stroke=WHITE, sw=3)


def icon_health(s):
    heart = [("M", (0, -50)), ("C", (-30, -24), (-58, -2), (-56, 22)), ("C", (-54, 48), (-16, 58), (0, 30)),
             ("C", (16, 58), (54, 48), (56, 22)), ("C", (58, -2), (30, -24), (0, -50)), ("Z",)]
    s.curve(heart, fill=RED, stroke=INK, sw=7)
    s.curve([("M", (-38, 24)), ("Q", (-38, 42), (-20, 42))], stroke=RED_LIGHT, sw=7)
    s.line([(0, -6), (0, 18)], stroke=WHITE, sw=8)
    s.line([(-12, 6), (12, 6)], stroke=WHITE, sw=8)


def icon_gold(s):
    bag = [("M", (-14, 30)), ("Q", (-56, 0), (-44, -38)), ("Q", (-38, -54), (0, -54)), ("Q", (38, -54), (44, -38)),
           ("Q", (56, 0), (14, 30)), ("Z",)]
    s.curve(bag, fill=WOOD_LIGHT, stroke=INK, sw=6)
    s.curve([("M", (-14, 30)), ("L", (-26, 50)), ("L", (26, 50)), ("L", (14, 30)), ("Z",)], fill=WOOD_LIGHT, stroke=INK,
            sw=6)
    s.line([(-20, 30), (20, 30)], stroke=RED, sw=8)
    s.curve([("M", (-34, -30)), ("Q", (-34, -6), (-20, 6))], stroke=STRAW, sw=4)
    s.circle((16, -16), 24, fill=GOLD, stroke=INK, sw=5)
    s.rect(10, -22, 22, -10, fill=GOLD_DARK, stroke=INK, sw=2.5)
    # An arrow: more gold.
    s.poly([(40, 62), (60, 40), (48, 40), (48, 18), (32, 18), (32, 40), (20, 40)], fill=RED, stroke=INK, sw=4)


def icon_attack(s):
    s.circle((0, 0), 46, fill=RED, stroke=INK, sw=6)
    s.blob((30, 34), 10, seed=3, fill=RED, stroke=INK, sw=4)
    s.blob((-36, -30), 8, seed=5, fill=RED, stroke=INK, sw=4)
    # A katana across the seal.
    s.curve([("M", (-42, -38)), ("L", (-34, -46)), ("Q", (20, 0), (48, 44)), ("Q", (8, 12), (-42, -38)), ("Z",)],
            fill=WHITE, stroke=INK, sw=5)
    s.line([(-30, -38), (36, 30)], stroke=GREY_LIGHT, sw=2.5)
    s.line([(-46, -34), (-34, -46)], stroke=GOLD, sw=8, cap="butt")
    s.line([(-44, -44), (-58, -58)], stroke=INK, sw=11)
    s.line([(-46, -46), (-56, -56)], stroke=WHITE, sw=3, dash=(3, 3), cap="butt")


# -- dots -------------------------------------------------------------------------
def attack_dot(s):
    s.circle((0, 0), 60, fill=RED, stroke=INK, sw=8)
    s.curve([("M", (-46, 14)), ("Q", (-40, 38), (-16, 46))], stroke=RED_LIGHT, sw=6)
    s.circle((0, 0), 34, fill=WHITE, stroke=INK, sw=5)  # room for the count


def attack_dot_multi(s):
    s.circle((0, 0), 64, stroke=INK, sw=5, dash=(14, 9))
    s.circle((0, 0), 54, fill=RED, stroke=INK, sw=8)
    for a in (0, 90, 180, 270):
        s.line([along(a, 38), along(a, 50)], stroke=WHITE, sw=5)
    s.circle((0, 0), 32, fill=WHITE, stroke=INK, sw=5)


def obstacle_dot(s):
    s.poly(star((0, 0), 64, 40, 10), fill=INK)
    s.circle((0, 0), 36, fill=RED, stroke=INK, sw=5)
    s.line([(-16, -16), (16, 16)], stroke=WHITE, sw=10)
    s.line([(-16, 16), (16, -16)], stroke=WHITE, sw=10)


def plain_dot(s):
    s.circle((0, 0), 56, fill=GREY_MID, stroke=INK, sw=7)
    s.circle((0, 0), 30, fill=PAPER, stroke=INK, sw=4)


def finisher_dot(s):
    s.circle((0, 0), 60, fill=GOLD, stroke=INK, sw=8)
    s.poly(star((0, 0), 40, 17, 5), fill=WHITE, stroke=INK, sw=5)
    s.curve([("M", (-46, 14)), ("Q", (-40, 38), (-16, 46))], stroke=GOLD_LIGHT, sw=6)


def dot_base(s):
    # White, for a colour to tint: the dot of the tutorial popup.
    s.circle((0, 0), 60, fill=WHITE, stroke=INK, sw=8)


# Icons drawn over a tinted dot base, one per kind of dot the tutorials show.
def icon_align(s):
    s.circle((0, 0), 30, stroke=WHITE, sw=9)
    s.circle((0, 0), 9, fill=WHITE)


def icon_obstacle(s):
    s.line([(-24, -24), (24, 24)], stroke=WHITE, sw=13)
    s.line([(-24, 24), (24, -24)], stroke=WHITE, sw=13)


def icon_moving(s):
    s.line([(-30, 0), (30, 0)], stroke=WHITE, sw=9)
    for sx in (-1, 1):
        s.poly([(sx * 42, 0), (sx * 20, 18), (sx * 20, -18)], fill=WHITE)


def icon_several(s):
    s.circle((-10, 0), 22, stroke=WHITE, sw=8)
    s.circle((14, 0), 22, stroke=WHITE, sw=8)


def icon_finisher(s):
    s.poly(star((0, 0), 36, 15, 5), fill=WHITE)


def icon_tiny(s):
    s.circle((0, 0), 9, fill=WHITE)
    for a in (45, 135, 225, 315):
        s.line([along(a, 20), along(a, 36)], stroke=WHITE, sw=7)


def moving_trail(s):
    # Speed strokes trailing to the left of a dot (its centre at x 50).
    for y, x0, w, o in ((34, -100, 8, 0.5), (0, -110, 12, 0.75), (-34, -100, 8, 0.5)):
        s.poly([(x0, y), (0, y + w), (10, y), (0, y - w)], fill=INK, opacity=o)
    s.circle((50, 0), 46, stroke=INK, sw=5, dash=(10, 8), opacity=0.6)


def finger(s):
    # A pointing hand; the fingertip is at the top centre of the picture.
    s.curve([("M", (-14, 80)), ("Q", (-14, 94), (0, 94)), ("Q", (14, 94), (14, 80)), ("L", (14, 14)),
             ("Q", (30, 24), (44, 12)), ("Q", (54, 0), (48, -20)), ("L", (40, -52)), ("Q", (30, -80), (0, -82)),
             ("L", (-26, -82)), ("Q", (-48, -74), (-52, -48)), ("L", (-56, -4)), ("Q", (-56, 10), (-44, 12)),
             ("Q", (-30, 12), (-28, -2)), ("L", (-14, 0)), ("Z",)], fill=WHITE, stroke=INK, sw=7)
    s.line([(14, 14), (16, -10)], stroke=INK, sw=4)
    s.line([(30, 20), (30, -8)], stroke=INK, sw=4)
    s.line([(-28, -2), (-26, -20)], stroke=INK, sw=4)
    s.line([(-2, 74), (-2, 52)], stroke=PAPER_DARK, sw=4)
    s.rect(-34, -94, 30, -82, fill=RED, stroke=INK, sw=5, r=3)


# -- UI ---------------------------------------------------------------------------
def panel_frame(s, w=550, h=750):
    hw, hh = w / 2 - 10, h / 2 - 10
    s.rect(-hw, -hh, hw, hh, fill=PANEL, stroke=INK, sw=12, r=22)
    s.rect(-hw + 18, -hh + 18, hw - 18, hh - 18, stroke=INK, sw=3, r=12)
    for sx, sy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        cx, cy = sx * (hw - 18), sy * (hh - 18)
        s.line([(cx, cy - sy * 36), (cx, cy), (cx - sx * 36, cy)], stroke=RED, sw=7, cap="square", join="miter")
    # The red seal in the lower right corner.
    s.rect(hw - 76, -hh + 34, hw - 36, -hh + 74, fill=RED, r=4)
    s.rect(hw - 70, -hh + 40, hw - 42, -hh + 68, stroke=PANEL, sw=3)
    s.line([(hw - 64, -hh + 62), (hw - 48, -hh + 46)], stroke=PANEL, sw=3)


def bar_shape(s, w, h, **kw):
    s.rect(-w / 2, -h / 2, w / 2, h / 2, r=h / 2, **kw)


def timer_back(s):
    bar_shape(s, 488, 28, fill=PAPER_DARK)
    s.line([(-230, -6), (230, -6)], stroke=GREY_LIGHT, sw=3)


def timer_fill(s):
    bar_shape(s, 488, 28, fill=WHITE)
    s.line([(-226, 6), (226, 6)], stroke="#ffffff", sw=4, opacity=0.5)


def timer_border(s):
    bar_shape(s, 488, 28, stroke=INK, sw=8)


def popup_frame(s, w=500, h=420):
    # A hanging scroll: paper between two wooden rods.
    hw, hh = w / 2, h / 2
    s.rect(-hw + 24, -hh + 18, hw - 24, hh - 18, fill=PANEL, stroke=INK, sw=8)
    s.rect(-hw + 40, -hh + 34, hw - 40, hh - 34, stroke=RED, sw=3)
    for y in (hh - 16, -hh + 16):
        s.rect(-hw + 6, y - 12, hw - 6, y + 12, fill=WOOD, stroke=INK, sw=6, r=10)
        s.line([(-hw + 20, y + 3), (hw - 20, y + 3)], stroke=WOOD_LIGHT, sw=3)
        for x in (-hw + 8, hw - 8):
            s.circle((x, y), 12, fill=INK)


def button(s, w=300, h=100, fill=RED):
    s.rect(-w / 2 + 6, -h / 2 + 6, w / 2 - 6, h / 2 - 6, fill=fill, stroke=INK, sw=8, r=18)
    s.rect(-w / 2 + 16, -h / 2 + 16, w / 2 - 16, h / 2 - 16, stroke=WHITE, sw=3, r=10, opacity=0.6)


def settings_button(s):
    s.rect(-62, -62, 62, 62, fill=INK, r=14)
    for x in (-28, 0, 28):
        s.circle((x, -14), 9, fill=WHITE)


def back_button(s):
    s.rect(-62, -62, 62, 62, fill=INK, r=14)
    s.poly([(-32, 0), (2, 30), (2, 12), (34, 12), (34, -12), (2, -12), (2, -30)], fill=WHITE, join="round",
           stroke=WHITE, sw=4)


def bar_fill(s):
    bar_shape(s, 190, 20, fill=WHITE)


def bar_frame(s):
    bar_shape(s, 190, 20, stroke=INK, sw=6)
    s.line([(-84, 4), (84, 4)], stroke=WHITE, sw=3, opacity=0.55)


def light_streak(s):
    for w, o in ((60, 0.25), (36, 0.45), (14, 0.9)):
        s.poly([(-w, -290), (w * 0.2, -290), (w, 290), (-w * 0.2, 290)], fill=WHITE, opacity=o)


# name -> (canvas size, drawing)
SPRITES = {
    "Props/Chest": ((150, 120), chest),
    "Props/ChestOpen": ((150, 190), chest_open),
    "Props/Coin": ((100, 100), coin),
    "Props/GoldIcon": ((130, 130), gold_icon),
    "Props/GemIcon": ((120, 120), gem_icon),
    "Props/BossIcon": ((100, 130), boss_icon),
    "Props/GaugeSeparator": ((12, 60), gauge_separator),
    "Props/Lock": ((100, 120), lock),
    "Props/Finger": ((120, 200), finger),
    "Upgrades/LongerTimer": ((140, 140), icon_timer),
    "Upgrades/HealthUp": ((140, 140), icon_health),
    "Upgrades/GoldEarningsUp": ((140, 140), icon_gold),
    "Upgrades/AttackUp": ((140, 140), icon_attack),
    "Dots/AttackDot": ((140, 140), attack_dot),
    "Dots/AttackDotMulti": ((140, 140), attack_dot_multi),
    "Dots/ObstacleDot": ((140, 140), obstacle_dot),
    "Dots/PlainDot": ((140, 140), plain_dot),
    "Dots/MovingTrail": ((240, 140), moving_trail),
    "Dots/FinisherDot": ((140, 140), finisher_dot),
    "Dots/DotBase": ((140, 140), dot_base),
    "Dots/IconAlignAtkDots": ((100, 100), icon_align),
    "Dots/IconObstacleDots": ((100, 100), icon_obstacle),
    "Dots/IconMovingDots": ((100, 100), icon_moving),
    "Dots/IconSeveralHitDots": ((100, 100), icon_several),
    "Dots/IconFinisherDot": ((100, 100), icon_finisher),
    "Dots/IconTinyTargets": ((100, 100), icon_tiny),
    "UI/PanelFrame": ((550, 750), panel_frame),
    "UI/TimerBarBack": ((500, 40), timer_back),
    "UI/TimerBarFill": ((500, 40), timer_fill),
    "UI/TimerBarBorder": ((500, 40), timer_border),
    "UI/PopupFrame": ((500, 420), popup_frame),
    "UI/Button": ((300, 100), button),
    "UI/SettingsButton": ((140, 140), settings_button),
    "UI/BackButton": ((140, 140), back_button),
    "UI/BarFill": ((200, 30), bar_fill),
    "UI/BarFrame": ((200, 30), bar_frame),
    "UI/LightStreak": ((140, 600), light_streak),
}


def write(out):
    for name, (size, draw) in SPRITES.items():
        s = Svg(canvas=size)
        draw(s)
        out.write(f"Sprites/{name}.svg", s.text())
