"""The player's fighter: the home screen's look, split into bones, with the
skin pieces of the HealthUp, GoldEarningsUp and AttackUp sets."""
import math

from .rig import Bone, Piece, Rig
from .svg import (
    GOLD, GOLD_DARK, GOLD_LIGHT, GREY, GREY_DARK, GREY_LIGHT, INDIGO, INDIGO_LIGHT, INK, RED, RED_DARK,
    RED_LIGHT, WHITE, WOOD, WOOD_DARK, WOOD_LIGHT, polar,
)

LEG = 98
ARM = 44

# Torso outline, rig pixels from the hip joint.
TORSO = [(-40, -10), (44, -10), (31, 92), (-27, 92)]


def edge_x(y, left=True):
    (x0, y0), (x1, y1) = (TORSO[0], TORSO[3]) if left else (TORSO[1], TORSO[2])
    return x0 + (x1 - x0) * (y - y0) / (y1 - y0)


def band(y0, y1, inset=0):
    return [(edge_x(y0) + inset, y0), (edge_x(y0, False) - inset, y0), (edge_x(y1, False) - inset, y1),
            (edge_x(y1) + inset, y1)]


COLLAR = (6, 92)
LAPELS = [(-5, 46), (18, 46)]


# -- legs ----------------------------------------------------------------------
def leg(s):
    # The white core runs off-centre, as on the home screen: ink on one side.
    s.line([(0, 0), (0, -LEG)], stroke=INK, sw=18)
    s.line([(2.5, -3), (2.5, -LEG + 2)], stroke=WHITE, sw=5)


def leg_pad(s):
    s.rect(-13, -92, 13, -46, fill=INDIGO, stroke=INK, sw=5, r=6)
    for y in (-61, -76):
        s.line([(-8, y), (8, y)], stroke=INDIGO_LIGHT, sw=3)
    s.line([(-9, -50), (9, -50)], stroke=WHITE, sw=3)
    s.line([(-9, -88), (9, -88)], stroke=WHITE, sw=3)


def leg_greave(s):
    s.poly([(-14, -44), (14, -44), (16, -90), (-16, -90)], fill=RED, stroke=INK, sw=5)
    for x in (-6, 6):
        s.line([(x, -50), (x * 1.1, -84)], stroke=RED_DARK, sw=3)
    s.line([(-10, -50), (-11, -84)], stroke=RED_LIGHT, sw=2.5)
    s.line([(-13, -47), (13, -47)], stroke=INK, sw=3)


# -- torso ---------------------------------------------------------------------
def lapels(s, color=INK, sw=5):
    s.line([LAPELS[0], COLLAR, LAPELS[1]], stroke=color, sw=sw)


def torso_gi(s):
    s.poly(TORSO, fill=WHITE, stroke=INK, sw=8)
    lapels(s)


def collar_band(s):
    # The white gi showing at the neck of whatever is worn over it.
    s.line([LAPELS[0], COLLAR, LAPELS[1]], stroke=INK, sw=17)
    s.line([LAPELS[0], COLLAR, LAPELS[1]], stroke=WHITE, sw=8)


def torso_padded(s):
    s.poly(TORSO, fill=INDIGO, stroke=INK, sw=8)
    for y in (28, 48, 68):
        s.line([(edge_x(y) + 9, y), (edge_x(y, False) - 9, y)], stroke=INDIGO_LIGHT, sw=3, dash=(7, 5))
    for x in (-22, 30):
        s.line([(x, 30), (x + (4 if x > 0 else -2), 80)], stroke=INDIGO_LIGHT, sw=3, dash=(7, 5))
    s.poly([(-20, 82), (-6, 50), (-2, 88)], fill=INDIGO_LIGHT)  # light on the chest
    collar_band(s)


def torso_armour(s):
    s.poly(TORSO, fill=RED, stroke=INK, sw=8)
    # Lames of the cuirass, laced in white.
    for y in (30, 50, 70):
        s.line([(edge_x(y) + 2, y), (edge_x(y, False) - 2, y)], stroke=INK, sw=4)
    for y0 in (30, 50):
        s.line([(edge_x(y0 + 10) + 8, y0 + 10), (edge_x(y0 + 10, False) - 8, y0 + 10)], stroke=WHITE, sw=4,
               dash=(3, 7), cap="butt")
    s.poly([(-24, 72), (-14, 72), (-18, 40), (-28, 40)], fill=RED_LIGHT)  # sheen
    # Breast plate.
    s.poly([(-22, 88), (30, 88), (28, 74), (-20, 74)], fill=RED_DARK, stroke=INK, sw=4)
    # Tassets over the thighs.
    for x0, x1, tilt in ((-42, -12, -4), (-12, 18, 0), (18, 46, 4)):
        s.poly([(x0, 4), (x1, 4), (x1 + tilt, -30), (x0 + tilt, -30)], fill=RED, stroke=INK, sw=5)
        s.line([(x0 + 3 + tilt / 2, -13), (x1 - 3 + tilt / 2, -13)], stroke=INK, sw=3)
        s.line([(x0 + 6 + tilt, -22), (x1 - 6 + tilt, -22)], stroke=WHITE, sw=3, dash=(3, 6), cap="butt")
    collar_band(s)


def knot(s, fill, y0=3, y1=19, tails=True, sw=3):
    if tails:
        s.poly([(6, 6), (12, 6), (6, -20), (0, -18)], fill=fill, stroke=INK, sw=sw)
        s.poly([(12, 6), (18, 6), (26, -16), (20, -19)], fill=fill, stroke=INK, sw=sw)
    s.rect(4, y0 - 1, 18, y1 + 1, fill=fill, stroke=INK, sw=sw, r=3)


def belt(s):
    s.poly(band(4, 18), fill=INK)
    s.poly([(6, 6), (12, 6), (6, -20), (0, -18)], fill=INK)
    s.poly([(12, 6), (18, 6), (26, -16), (20, -19)], fill=INK)
    s.rect(4, 2, 18, 20, fill=INK, r=3)


def sash(s):
    s.poly(band(1, 22, -2), fill=RED, stroke=INK, sw=4)
    s.line([(edge_x(11) + 4, 11), (edge_x(11, False) - 4, 11)], stroke=RED_DARK, sw=3)
    knot(s, RED, 1, 22, sw=4)


def gold_belt(s):
    s.poly(band(3, 19, -2), fill=GOLD, stroke=INK, sw=4)
    s.line([(edge_x(11) + 4, 11), (edge_x(11, False) - 4, 11)], stroke=GOLD_DARK, sw=3)
    knot(s, GOLD, 3, 19, sw=4)
    s.circle((11, 11), 3, fill=INK)


def gold_trim(s):
    s.line([LAPELS[0], COLLAR, LAPELS[1]], stroke=INK, sw=10)
    s.line([LAPELS[0], COLLAR, LAPELS[1]], stroke=GOLD, sw=5)
    s.circle(COLLAR, 5, fill=GOLD, stroke=INK, sw=3)


def saya(s):
    # An empty scabbard worn at the back hip, mouth hidden behind the belt.
    a, b = (0, 14), (-104, -34)
    s.line([a, b], stroke=INK, sw=15)
    s.line([a, b], stroke=RED_DARK, sw=8)
    s.line([(-10, 14), (-92, -24)], stroke=RED_LIGHT, sw=2)
    s.line([(-94, -29), (-106, -35)], stroke=GOLD, sw=8, cap="butt")
    s.curve([("M", (-16, 8)), ("Q", (-26, -8), (-14, -16))], stroke=RED, sw=4)


# -- head ----------------------------------------------------------------------
HEAD_C, HEAD_R = (6, 38), 38


def head(s):
    s.circle(HEAD_C, HEAD_R, fill=INK)


def headband(s):
    s.rect(-30, 42, 42, 56, fill=RED)
    s.poly([(-28, 51), (-66, 64), (-60, 42)], fill=RED)
    s.poly([(-28, 47), (-56, 28), (-44, 48)], fill=RED)
    s.circle((-30, 49), 7, fill=RED)


def headband_crest(s):
    s.rect(17, 39, 38, 59, fill=GOLD, stroke=INK, sw=3, r=3)
    s.circle((27.5, 49), 4.5, fill=GOLD_DARK)
    s.line([(20, 56), (35, 56)], stroke=GOLD_LIGHT, sw=2)


def helmet(s):
    # Neck guard flaring to the back.
    s.poly([(-30, 48), (-44, 16), (-8, 10), (2, 44)], fill=RED, stroke=INK, sw=5)
    s.line([(-36, 36), (-4, 32)], stroke=INK, sw=3)
    s.line([(-40, 26), (-6, 21)], stroke=INK, sw=3)
    s.line([(-32, 40), (-4, 37)], stroke=WHITE, sw=2.5, dash=(3, 5), cap="butt")
    # Bowl.
    s.curve([("M", (-34, 46)), ("C", (-34, 96), (46, 96), (46, 46)), ("Z",)], fill=GREY_DARK, stroke=INK, sw=6)
    for x0, x1 in ((-14, -8), (6, 6), (26, 20)):
        s.line([(x0, 48), (x1 * 0.5, 80)], stroke=GREY, sw=3)
    s.rect(-36, 40, 48, 50, fill=RED, stroke=INK, sw=4, r=3)
    # Visor.
    s.poly([(30, 46), (60, 38), (56, 34), (28, 38)], fill=GREY_DARK, stroke=INK, sw=4)
    # Turned-back flap at the side.
    s.poly([(26, 48), (40, 50), (38, 30), (24, 34)], fill=RED, stroke=INK, sw=4)
    s.line([(29, 45), (35, 46)], stroke=GOLD_LIGHT if False else RED_LIGHT, sw=2.5)


def helmet_crest(s):
    # Gold antlers rising from the brow.
    for sign in (-1, 1):
        tip = (34 + sign * 22, 122)
        s.curve([("M", (32, 74)), ("Q", (34 + sign * 30, 88), tip), ("Q", (34 + sign * 18, 92), (38, 72)), ("Z",)],
                fill=GOLD, stroke=INK, sw=4)
    s.circle((35, 72), 6, fill=GOLD, stroke=INK, sw=3)


# -- arms ----------------------------------------------------------------------
def upper_arm(s):
    s.limb([(0, 0), (0, -ARM)], outer=16, inner=5)


def forearm(s):
    s.limb([(0, 0), (0, -ARM)], outer=16, inner=5)


def arm_pad(s):
    s.rect(-13, 8, 13, -24, fill=INDIGO, stroke=INK, sw=5, r=7)
    s.line([(-7, -8), (7, -8)], stroke=INDIGO_LIGHT, sw=3)


def sode(s):
    s.rect(-16, 8, 16, -34, fill=RED, stroke=INK, sw=5, r=4)
    for y in (-4, -15, -26):
        s.line([(-13, y), (13, y)], stroke=INK, sw=2.5)
    for y in (-9.5, -20.5):
        s.line([(-10, y), (10, y)], stroke=WHITE, sw=3, dash=(2.5, 4.5), cap="butt")
    s.line([(-10, 3), (-10, -31)], stroke=RED_LIGHT, sw=2)


def wrap(s):
    s.rect(-10, -13, 10, -42, fill=WHITE, stroke=INK, sw=4, r=4)
    for y in (-19, -27, -35):
        s.line([(-9, y + 3), (9, y - 3)], stroke=INK, sw=2.5)


def hand_fist(s):
    s.circle((0, 0), 14, fill=INK)


def hand_wrapped(s):
    s.circle((0, 0), 14, fill=INK)
    s.line([(-9, 6), (9, 9)], stroke=WHITE, sw=4)
    s.line([(-10, -2), (10, 1)], stroke=WHITE, sw=4)


def hand_grip(s):
    s.circle((0, 0), 15, fill=INK)
    s.curve([("M", (-9, -5)), ("Q", (0, -11), (9, -5))], stroke=WHITE, sw=3.5)
    s.line([(-8, 6), (8, 8)], stroke=WHITE, sw=4)


# -- weapons (drawn in the hand's frame; the forearm comes from +y) ---------------
KATANA_ANGLE = -84  # degrees: the blade roughly continues the forearm


def along(angle, d, off=0):
    a = math.radians(angle)
    return (math.cos(a) * d - math.sin(a) * off, math.sin(a) * d + math.cos(a) * off)


def bo(s):
    ang = 69
    a, b = along(ang, 46), along(ang, -200)
    s.line([a, b], stroke=INK, sw=14)
    s.line([a, b], stroke=WOOD, sw=7)
    s.line([along(ang, 40, -1.5), along(ang, -192, -1.5)], stroke=WOOD_LIGHT, sw=2)
    for d0, d1 in ((40, 30), (-178, -190)):
        s.line([along(ang, d0), along(ang, d1)], stroke=RED, sw=9, cap="butt")


def katana(s, blade=128, curve=12, tsuba=GOLD, handle=INK, wrap_col=WHITE):
    ang = KATANA_ANGLE
    # Handle on the far side of the fist, blade out of the near side.
    h0, h1 = along(ang, -14), along(ang, -44)
    s.line([h0, h1], stroke=INK, sw=12)
    s.line([h0, h1], stroke=handle, sw=6)
    s.line([along(ang, -18), along(ang, -40)], stroke=wrap_col, sw=3, dash=(3, 4), cap="butt")
    base, tip = along(ang, 18), along(ang, 18 + blade, curve)
    ctrl = along(ang, 18 + blade * 0.55, curve * 0.2 - 3)
    back = along(ang, 18 + blade * 0.5, curve * 0.2 + 6)
    s.curve([("M", along(ang, 18, -6)), ("Q", ctrl, tip), ("Q", back, along(ang, 18, 6)), ("Z",)], fill=WHITE,
            stroke=INK, sw=4)
    s.curve([("M", along(ang, 26, 1)), ("Q", along(ang, 18 + blade * 0.55, curve * 0.2 + 1), along(ang, 10 + blade, curve - 1))],
            stroke=GREY_LIGHT, sw=2)
    s.ellipse(along(ang, 14), 4, 11, fill=tsuba, stroke=INK, sw=3, angle=ang + 90 - 90)


SPRITES = {
    "Leg": leg, "LegPad": leg_pad, "LegGreave": leg_greave,
    "Torso": torso_gi, "TorsoPadded": torso_padded, "TorsoArmour": torso_armour,
    "Belt": belt, "Sash": sash, "GoldBelt": gold_belt, "GoldTrim": gold_trim, "Saya": saya,
    "Head": head, "Headband": headband, "HeadbandCrest": headband_crest, "Helmet": helmet,
    "HelmetCrest": helmet_crest,
    "UpperArm": upper_arm, "Forearm": forearm, "ArmPad": arm_pad, "Sode": sode, "Wrap": wrap,
    "HandFist": hand_fist, "HandWrapped": hand_wrapped, "HandGrip": hand_grip,
    "Bo": bo, "Katana": katana,
}


def arm(name, shoulder, upper_rot, fore_rot, base, fore_base, hand_extras=()):
    hand = Bone("Hand", (0, -ARM), 0, Piece(None, "HandFist", fore_base + 2), list(hand_extras))
    fore = Bone("Forearm", (0, -ARM), fore_rot, Piece(None, "Forearm", fore_base),
                [Piece("Wrap", "Wrap", fore_base + 1, False)], [hand])
    return Bone(name, shoulder, upper_rot, Piece(None, "UpperArm", base),
                [Piece("Pad", "ArmPad", base + 1, False), Piece("Sode", "Sode", base + 1, False)], [fore])


def build():
    head_bone = Bone("Head", (5, 100), 0, Piece(None, "Head", 40), [
        Piece("Headband", "Headband", 41),
        Piece("HeadbandCrest", "HeadbandCrest", 42, False),
        Piece("Helmet", "Helmet", 43, False),
        Piece("HelmetCrest", "HelmetCrest", 44, False),
    ])
    # The back arm is drawn behind the torso; its guarding fist shows at the chin.
    arm_back = arm("ArmBack", (-16, 84), 80, 75, 10, 12)
    arm_front = arm("ArmFront", (22, 84), 70, 95, 50, 52, [
        Piece("Bo", "Bo", 51, False),
        Piece("Katana", "Katana", 51, False),
    ])
    torso = Bone("Torso", (0, 0), -4, Piece(None, "Torso", 30), [
        Piece("Saya", "Saya", 29, False),
        Piece("PaddedGi", "TorsoPadded", 31, False),
        Piece("Armour", "TorsoArmour", 32, False),
        Piece("Belt", "Belt", 33),
        Piece("Sash", "Sash", 34, False),
        Piece("GoldBelt", "GoldBelt", 34, False),
        Piece("GoldTrim", "GoldTrim", 35, False),
    ], [arm_back, head_bone, arm_front])

    def leg_bone(name, x, rot, base):
        return Bone(name, (x, -2), rot, Piece(None, "Leg", base),
                    [Piece("Pad", "LegPad", base + 1, False), Piece("Greave", "LegGreave", base + 1, False)])

    body = Bone("Body", (0, 100), 0, None, [], [leg_bone("LegBack", -14, -20, 20), leg_bone("LegFront", 12, 22, 22), torso])
    return Rig("Fighter", body, SPRITES, mirror=False, bar_height=3.1, hit_point=(0.05, 1.55),
               strike_point=(1.3, 1.85))


# -- skins ---------------------------------------------------------------------
T = "Body/Torso/"
H = "Body/Torso/Head/"
AF = "Body/Torso/ArmFront/"
AB = "Body/Torso/ArmBack/"
LEGS = ["Body/LegBack/", "Body/LegFront/"]
HANDS = AF + "Forearm/Hand"

SKINS = {
    "health": [
        {"title": "Headband", "display": [], "hide": []},
        {"title": "Padded gi",
         "display": [T + "PaddedGi", AB + "Pad", AF + "Pad"] + [l + "Pad" for l in LEGS],
         "hide": [T[:-1]]},
        {"title": "Lacquered armour",
         "display": [T + "Armour", AB + "Sode", AF + "Sode", H + "Helmet"] + [l + "Greave" for l in LEGS],
         "hide": [T[:-1], H + "Headband"]},
    ],
    "gold": [
        {"title": "Black belt", "display": [], "hide": []},
        {"title": "Red sash", "display": [T + "Sash"], "hide": [T + "Belt"]},
        {"title": "Gold trims", "display": [T + "GoldBelt", T + "GoldTrim"], "hide": [T + "Belt"]},
        {"title": "Gold crest", "display": [T + "GoldBelt", T + "GoldTrim", H + "HeadbandCrest", H + "HelmetCrest"],
         "hide": [T + "Belt"]},
    ],
    "attack": [
        {"title": "Bare fists", "display": [], "hide": [], "hands": "HandFist"},
        {"title": "Hand wraps", "display": [AB + "Forearm/Wrap", AF + "Forearm/Wrap"], "hide": [],
         "hands": "HandWrapped"},
        {"title": "Bo staff", "display": [AB + "Forearm/Wrap", AF + "Forearm/Wrap", HANDS + "/Bo"], "hide": [],
         "hands": "HandGrip"},
        {"title": "Katana", "display": [AB + "Forearm/Wrap", AF + "Forearm/Wrap", HANDS + "/Katana", T + "Saya"],
         "hide": [], "hands": "HandGrip"},
    ],
}

# The gold plate belongs on the headband and the gold antlers on the helmet.
INCOMPATIBLE = [
    {"incompatibles": [H + "HeadbandCrest"], "replaceBy": H + "Helmet"},
    {"incompatibles": [H + "HelmetCrest"], "replaceBy": H + "Headband"},
]


def wear(rig, health, gold, attack):
    """The enabled state of every piece after the skins code's start hook
    with these set indices: UnsetAll, then HealthUp, GoldEarningsUp and
    AttackUp sets put on in that order, incompatibilities checked as each
    piece is put on. Returns (enabled by path, hands sprite)."""
    enabled = {path: p.enabled for path, p in rig.renderers()}
    for kind in ("health", "gold", "attack"):
        for s in SKINS[kind]:
            for p in s["display"]:
                enabled[p] = False
            for p in s["hide"]:
                enabled[p] = True
    hands = "HandFist"
    for kind, index in (("health", health), ("gold", gold), ("attack", attack)):
        s = SKINS[kind][min(index, len(SKINS[kind]) - 1)]
        for p in s["hide"]:
            enabled[p] = False
        for p in s["display"]:
            ok = True
            for entry in INCOMPATIBLE:
                if p in entry["incompatibles"]:
                    ok = not enabled[entry["replaceBy"]]
                    break
            enabled[p] = ok
        if s.get("hands"):
            hands = s["hands"]
    return enabled, hands
