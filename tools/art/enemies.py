"""The enemies: a bandit, a ronin, a ninja and the boss, an oni warlord.

They share the fighter's skeleton (bone names and joints), so one set of
motions serves all; they are authored facing right like the fighter and
written mirrored, facing left toward the player.
"""
from .fighter import ARM, LEG, along, katana
from .rig import Bone, Piece, Rig
from .svg import (
    GOLD, GOLD_DARK, GOLD_LIGHT, GREY, GREY_DARK, GREY_LIGHT, GREY_MID, INK, NIGHT, NIGHT_LIGHT, PAPER_DARK,
    RED, RED_DARK, RED_LIGHT, STRAW, STRAW_DARK, WHITE, WOOD, WOOD_DARK, WOOD_LIGHT,
)

HEAD_C, HEAD_R = (6, 38), 38


# -- shared parts ----------------------------------------------------------------
def limb_leg(s, core=WHITE, outer=INK, sw=18):
    s.line([(0, 0), (0, -LEG)], stroke=outer, sw=sw)
    s.line([(2.5, -3), (2.5, -LEG + 2)], stroke=core, sw=5)


def limb_arm(s, core=WHITE):
    s.limb([(0, 0), (0, -ARM)], outer=16, inner=5, core=core)


def fist(s):
    s.circle((0, 0), 14, fill=INK)


def angry_eyes(s, y=40, white=WHITE, x=(16, 34)):
    # Two slanted slits on the front half of the head, brows drawn in.
    for i, x0 in enumerate(x):
        s.poly([(x0 - 7, y + 3 + i), (x0 + 7, y - 2 + i), (x0 + 5, y - 7 + i), (x0 - 5, y - 5 + i)], fill=white)


def torso_shape(hip, shoulder, top=92, bottom=-10, lean=4):
    return [(-hip / 2 - 2, bottom), (hip / 2 + 2, bottom), (shoulder / 2 + lean, top), (-shoulder / 2 + lean, top)]


def build_humanoid(name, sprites, *, head_extras=(), torso_extras=(), front_hand_extras=(), leg_extras=(),
                   arm_front_extras=(), arm_back_extras=(), hand="Fist", mirror=True, size=1.0, bar=3.05,
                   shadow=0.9, back_fist_front=False):
    def arm(bname, shoulder, upper_rot, fore_rot, base, fore_base, hand_extras, extras):
        hb = Bone("Hand", (0, -ARM), 0, Piece(None, hand, fore_base + 2), list(hand_extras))
        fb = Bone("Forearm", (0, -ARM), fore_rot, Piece(None, "Forearm", fore_base), [], [hb])
        return Bone(bname, shoulder, upper_rot, Piece(None, "UpperArm", base), list(extras), [fb])

    head = Bone("Head", (5, 100), 0, Piece(None, "Head", 40), list(head_extras))
    arm_back = arm("ArmBack", (-16, 84), 80, 75, 10, 12, [], arm_back_extras)
    arm_front = arm("ArmFront", (22, 84), 70, 95, 50, 52, front_hand_extras, arm_front_extras)
    torso = Bone("Torso", (0, 0), -4, Piece(None, "Torso", 30), list(torso_extras), [arm_back, head, arm_front])

    def leg(bname, x, rot, base):
        return Bone(bname, (x, -2), rot, Piece(None, "Leg", base),
                    [Piece(p.name, p.sprite, base + 1, p.enabled) for p in leg_extras])

    body = Bone("Body", (0, 100), 0, None, [], [leg("LegBack", -14, -20, 20), leg("LegFront", 12, 22, 22), torso])
    return Rig(name, body, sprites, mirror=mirror, size_scale=size, bar_height=bar, shadow_scale=shadow,
               hit_point=(0.05, 1.55 * size), strike_point=(1.3 * size, 1.85 * size))


# -- bandit ----------------------------------------------------------------------
BANDIT_TORSO = torso_shape(92, 70)


def bandit_torso(s):
    t = BANDIT_TORSO
    # A ragged hem along the bottom.
    hem = [t[0]]
    for i in range(1, 6):
        x = t[0][0] + (t[1][0] - t[0][0]) * i / 6
        hem.append((x - 4, -10 + (6 if i % 2 else -4)))
    s.poly(hem + [t[1], t[2], t[3]], fill=WOOD, stroke=INK, sw=8)
    # Open collar over a bare (ink) chest.
    s.poly([(-8, 92), (20, 92), (12, 52)], fill=INK)
    s.line([(-10, 92), (12, 50), (24, 92)], stroke=WOOD_LIGHT, sw=5)
    # A patch, roughly stitched.
    s.rect(-34, 40, -12, 62, fill=WOOD_LIGHT, stroke=INK, sw=3)
    s.rect(-30, 44, -16, 58, stroke=WOOD_DARK, sw=2, dash=(3, 3), cap="butt")
    # Rope belt.
    s.line([(-46, 14), (50, 14)], stroke=INK, sw=14)
    s.line([(-44, 14), (48, 14)], stroke=STRAW, sw=8)
    s.line([(-44, 14), (48, 14)], stroke=STRAW_DARK, sw=8, dash=(3, 5), cap="butt")
    s.curve([("M", (16, 12)), ("Q", (10, -4), (20, -16))], stroke=INK, sw=8)
    s.curve([("M", (16, 12)), ("Q", (10, -4), (20, -16))], stroke=STRAW, sw=4)


def bandit_leg(s):
    limb_leg(s)
    s.rect(-11, -58, 11, -90, fill=WOOD_LIGHT, stroke=INK, sw=4, r=3)
    for y in (-66, -76, -86):
        s.line([(-8, y + 3), (8, y - 3)], stroke=WOOD_DARK, sw=2.5)


def bandit_head(s):
    s.circle(HEAD_C, HEAD_R, fill=INK)
    angry_eyes(s, 42)
    # Stubble and a scowl.
    s.curve([("M", (18, 22)), ("Q", (28, 26), (38, 20))], stroke=WHITE, sw=3)


def bandit_bandana(s):
    s.curve([("M", (-32, 52)), ("C", (-30, 86), (40, 86), (44, 52)), ("L", (40, 56)), ("Q", (6, 64), (-30, 56)),
             ("Z",)], fill=RED_DARK, stroke=INK, sw=5)
    s.circle((-32, 54), 6, fill=RED_DARK, stroke=INK, sw=3)
    s.poly([(-34, 54), (-58, 40), (-50, 58)], fill=RED_DARK, stroke=INK, sw=3)
    s.poly([(-34, 56), (-52, 30), (-40, 52)], fill=RED_DARK, stroke=INK, sw=3)
    for p in ((0, 70), (18, 72), (-14, 66)):
        s.circle(p, 2.5, fill=RED_LIGHT)


def club(s):
    ang = -84
    s.curve([("M", along(ang, -30, -5)), ("L", along(ang, 30, -6)), ("Q", along(ang, 110, -17), along(ang, 130, -10)),
             ("Q", along(ang, 138, 0), along(ang, 128, 12)), ("Q", along(ang, 80, 12), along(ang, 30, 6)),
             ("L", along(ang, -30, 5)), ("Z",)], fill=WOOD, stroke=INK, sw=5)
    s.line([along(ang, 36, -2), along(ang, 118, -7)], stroke=WOOD_LIGHT, sw=3)
    for d, o in ((70, -10), (96, 9), (112, -13), (124, 4)):
        s.circle(along(ang, d, o), 3.5, fill=GREY_LIGHT, stroke=INK, sw=2)
    s.line([along(ang, 60, -3), along(ang, 70, 4)], stroke=WOOD_DARK, sw=3)


def bandit():
    sprites = {"Leg": bandit_leg, "Torso": bandit_torso, "Head": bandit_head, "Bandana": bandit_bandana,
               "UpperArm": limb_arm, "Forearm": limb_arm, "Fist": fist, "Club": club}
    return build_humanoid("Bandit", sprites, head_extras=[Piece("Bandana", "Bandana", 41)],
                          front_hand_extras=[Piece("Club", "Club", 51)])


# -- ronin -----------------------------------------------------------------------
RONIN_TORSO = torso_shape(86, 66)


def ronin_torso(s):
    s.poly(RONIN_TORSO, fill=GREY_LIGHT, stroke=INK, sw=8)
    s.line([(-6, 48), (6, 92), (20, 48)], stroke=INK, sw=16)
    s.line([(-6, 48), (6, 92), (20, 48)], stroke=WHITE, sw=7)
    s.line([(-22, 84), (-26, 40)], stroke=GREY_MID, sw=3)
    # Wide trousers tied over the kimono.
    s.poly([(-44, -12), (48, -12), (44, 22), (-40, 22)], fill=GREY_DARK, stroke=INK, sw=7)
    s.line([(-6, 20), (-10, -10)], stroke=GREY, sw=3)
    s.line([(18, 20), (20, -10)], stroke=GREY, sw=3)
    s.line([(-42, 24), (46, 24)], stroke=INK, sw=8)


def ronin_leg(s):
    s.line([(0, -70), (0, -LEG)], stroke=INK, sw=16)
    s.circle((0, -LEG), 9, fill=WHITE, stroke=INK, sw=4)
    s.poly([(-15, 6), (15, 6), (24, -84), (-22, -84)], fill=GREY_DARK, stroke=INK, sw=6)
    s.line([(0, -6), (2, -80)], stroke=GREY, sw=3)
    s.line([(-10, -20), (-14, -80)], stroke=GREY, sw=2.5)


def ronin_head(s):
    s.circle(HEAD_C, HEAD_R, fill=INK)
    # One eye catching the light under the brim.
    s.poly([(20, 38), (38, 34), (36, 30), (22, 32)], fill=WHITE)
    # A tied-back tail of hair.
    s.curve([("M", (-28, 40)), ("Q", (-50, 34), (-56, 12)), ("Q", (-40, 24), (-26, 30)), ("Z",)], fill=INK)


def kasa(s):
    s.curve([("M", (-62, 50)), ("Q", (8, 106), (8, 106)), ("Q", (8, 106), (78, 50)), ("Q", (8, 36), (-62, 50)), ("Z",)],
            fill=STRAW, stroke=INK, sw=5)
    for x in (-34, -10, 26, 52):
        s.line([(8, 100), (x, 48 if abs(x) > 20 else 44)], stroke=STRAW_DARK, sw=2.5)
    s.curve([("M", (-58, 50)), ("Q", (8, 38), (74, 50))], stroke=STRAW_DARK, sw=3)
    s.line([(-28, 46), (-18, 8)], stroke=INK, sw=2)


def ronin_katana(s):
    katana(s, blade=132, curve=12, tsuba=GREY, handle=INK, wrap_col=GREY_LIGHT)


def ronin_saya(s):
    a, b = (0, 16), (-104, -30)
    s.line([a, b], stroke=INK, sw=14)
    s.line([a, b], stroke=GREY_DARK, sw=7)
    s.line([(-94, -25), (-106, -31)], stroke=GREY_LIGHT, sw=7, cap="butt")


def ronin():
    sprites = {"Leg": ronin_leg, "Torso": ronin_torso, "Head": ronin_head, "Kasa": kasa, "Saya": ronin_saya,
               "UpperArm": limb_arm, "Forearm": limb_arm, "Fist": fist, "Katana": ronin_katana}
    return build_humanoid("Ronin", sprites, head_extras=[Piece("Kasa", "Kasa", 42)],
                          torso_extras=[Piece("Saya", "Saya", 29)],
                          front_hand_extras=[Piece("Katana", "Katana", 51)])


# -- ninja -----------------------------------------------------------------------
NINJA_TORSO = torso_shape(80, 62)


def ninja_torso(s):
    s.poly(NINJA_TORSO, fill=NIGHT, stroke=INK, sw=8)
    s.line([(-4, 48), (6, 92), (18, 48)], stroke=NIGHT_LIGHT, sw=5)
    s.line([(-24, 80), (-28, 30)], stroke=NIGHT_LIGHT, sw=3)
    s.poly([(-40, 2), (44, 2), (42, 20), (-38, 20)], fill=RED, stroke=INK, sw=4)
    s.poly([(8, 6), (14, 6), (2, -22), (-4, -18)], fill=RED, stroke=INK, sw=3)
    # A throwing star tucked in the sash.
    for a in (0, 90):
        s.poly([along(a, 11), along(a + 45, 3), along(a + 90, 11), along(a + 135, 3), along(a + 180, 11),
                along(a + 225, 3), along(a + 270, 11), along(a + 315, 3)], fill=GREY_LIGHT, stroke=INK, sw=2)


def ninja_leg(s):
    s.line([(0, 0), (0, -LEG)], stroke=INK, sw=18)
    s.line([(2.5, -3), (2.5, -LEG + 2)], stroke=NIGHT_LIGHT, sw=5)
    s.rect(-10, -60, 10, -88, fill=GREY_LIGHT, stroke=INK, sw=4, r=3)
    for y in (-66, -74, -82):
        s.line([(-8, y + 3), (8, y - 3)], stroke=INK, sw=2)


def ninja_arm(s):
    limb_arm(s, core=NIGHT_LIGHT)


def ninja_head(s):
    s.circle(HEAD_C, HEAD_R, fill=NIGHT, stroke=INK, sw=6)
    s.curve([("M", (-2, 32)), ("L", (44, 32)), ("Q", (46, 42), (43, 50)), ("L", (-2, 50)), ("Z",)], fill=PAPER_DARK,
            stroke=INK, sw=3)
    for x0 in (16, 34):
        s.poly([(x0 - 6, 44), (x0 + 6, 40), (x0 + 5, 36), (x0 - 5, 38)], fill=INK)
    s.line([(6, 49), (40, 45)], stroke=INK, sw=3)


def ninja_scarf(s):
    s.circle((-30, 44), 7, fill=RED, stroke=INK, sw=3)
    s.curve([("M", (-32, 48)), ("C", (-60, 60), (-74, 30), (-104, 40)), ("L", (-100, 30)),
             ("C", (-74, 18), (-60, 44), (-32, 40)), ("Z",)], fill=RED, stroke=INK, sw=3)
    s.curve([("M", (-32, 42)), ("C", (-52, 30), (-60, 6), (-86, 4)), ("L", (-82, -4)),
             ("C", (-56, -2), (-48, 24), (-30, 36)), ("Z",)], fill=RED, stroke=INK, sw=3)


def ninjato(s):
    ang = -84
    s.line([along(ang, -12), along(ang, -36)], stroke=INK, sw=11)
    s.line([along(ang, -14), along(ang, -34)], stroke=RED_DARK, sw=5)
    s.poly([along(ang, 16, -5), along(ang, 100, -5), along(ang, 112, 3), along(ang, 100, 5), along(ang, 16, 5)],
           fill=WHITE, stroke=INK, sw=4)
    s.line([along(ang, 24, 0), along(ang, 98, 0)], stroke=GREY_LIGHT, sw=2)
    s.rect(*along(ang, 12, -9), *along(ang, 16, 9), fill=INK)


def ninja():
    sprites = {"Leg": ninja_leg, "Torso": ninja_torso, "Head": ninja_head, "Scarf": ninja_scarf,
               "UpperArm": ninja_arm, "Forearm": ninja_arm, "Fist": fist, "Ninjato": ninjato}
    return build_humanoid("Ninja", sprites, head_extras=[Piece("Scarf", "Scarf", 39)],
                          front_hand_extras=[Piece("Ninjato", "Ninjato", 51)])


# -- oni warlord (boss) -------------------------------------------------------------
ONI_TORSO = torso_shape(100, 84, lean=6)


def oni_torso(s):
    t = ONI_TORSO
    s.poly(t, fill=GREY_DARK, stroke=INK, sw=8)
    for y in (34, 54, 74):
        s.line([(t[0][0] + 6 + (y + 10) * 0.1, y), (t[1][0] - 6 - (y + 10) * 0.1, y)], stroke=INK, sw=4)
        s.line([(t[0][0] + 10 + (y + 10) * 0.1, y + 8), (t[1][0] - 10 - (y + 10) * 0.1, y + 8)], stroke=GOLD, sw=3,
               dash=(4, 6), cap="butt")
    s.line([(-38, 90), (52, 90)], stroke=GOLD, sw=5)
    # An oni face in gold on the chest.
    s.circle((8, 60), 13, fill=GOLD, stroke=INK, sw=3)
    s.line([(2, 62), (6, 58)], stroke=INK, sw=3)
    s.line([(14, 62), (10, 58)], stroke=INK, sw=3)
    s.line([(2, 54), (14, 54)], stroke=INK, sw=2.5)
    # Tiger-striped tassets and a thick red rope.
    for x0, x1, tilt in ((-54, -18, -5), (-18, 18, 0), (18, 56, 5)):
        s.poly([(x0, 6), (x1, 6), (x1 + tilt, -34), (x0 + tilt, -34)], fill=GOLD, stroke=INK, sw=5)
        for k in (0.3, 0.65):
            xm = x0 + (x1 - x0) * k + tilt / 2
            s.curve([("M", (xm - 5, 2)), ("Q", (xm + 4, -12), (xm - 2, -28))], stroke=INK, sw=4)
    s.line([(-50, 14), (56, 14)], stroke=INK, sw=16)
    s.line([(-48, 14), (54, 14)], stroke=RED, sw=10)
    s.line([(-48, 14), (54, 14)], stroke=RED_DARK, sw=10, dash=(4, 6), cap="butt")


def oni_leg(s):
    s.line([(0, 0), (0, -LEG)], stroke=INK, sw=22)
    s.line([(2, -3), (2, -LEG + 2)], stroke=RED, sw=11)
    s.poly([(-15, -46), (15, -46), (17, -92), (-17, -92)], fill=GREY_DARK, stroke=INK, sw=5)
    s.line([(-14, -50), (14, -50)], stroke=GOLD, sw=4)
    s.line([(0, -54), (0, -88)], stroke=GREY, sw=3)


def oni_arm(s):
    s.line([(0, 0), (0, -ARM)], stroke=INK, sw=20)
    s.line([(0, 0), (0, -ARM)], stroke=RED, sw=10)


def oni_forearm(s):
    oni_arm(s)
    s.rect(-12, -16, 12, -40, fill=GREY_DARK, stroke=INK, sw=4, r=3)
    s.line([(-10, -20), (10, -20)], stroke=GOLD, sw=3)


def oni_fist(s):
    s.circle((0, 0), 16, fill=RED, stroke=INK, sw=5)
    s.curve([("M", (-8, -6)), ("Q", (0, -11), (8, -6))], stroke=INK, sw=3)


def oni_head(s):
    # A wild white mane behind the face.
    mane = []
    for i in range(11):
        a = 100 + i * 17
        r = 56 if i % 2 else 40
        mane.append((HEAD_C[0] - 6 + along(a, r)[0], HEAD_C[1] + 4 + along(a, r)[1]))
    s.poly(mane, fill=WHITE, stroke=INK, sw=5)
    # Horns.
    for base, tip, ctrl in (((-8, 68), (-16, 116), (-24, 92)), ((22, 70), (40, 118), (18, 98))):
        s.curve([("M", (base[0] - 8, base[1])), ("Q", ctrl, tip), ("Q", (ctrl[0] + 10, ctrl[1] - 6),
                                                                    (base[0] + 8, base[1])), ("Z",)],
                fill=GOLD_LIGHT, stroke=INK, sw=5)
    s.circle(HEAD_C, HEAD_R, fill=RED, stroke=INK, sw=7)
    # Brows, eyes, tusks.
    s.poly([(8, 54), (42, 46), (40, 40), (6, 48)], fill=INK)
    for x0 in (16, 33):
        s.circle((x0, 40), 6, fill=GOLD_LIGHT, stroke=INK, sw=2.5)
        s.circle((x0 + 2, 39), 2.5, fill=INK)
    s.curve([("M", (6, 18)), ("Q", (26, 10), (44, 20)), ("Q", (26, 24), (6, 18)), ("Z",)], fill=INK)
    s.poly([(12, 18), (16, 30), (20, 17)], fill=WHITE, stroke=INK, sw=2)
    s.poly([(32, 18), (36, 30), (40, 19)], fill=WHITE, stroke=INK, sw=2)
    s.line([(-16, 40), (-8, 30)], stroke=RED_DARK, sw=4)


def oni_sode(s):
    s.rect(-20, 10, 20, -36, fill=GREY_DARK, stroke=INK, sw=5, r=5)
    for y in (-2, -14, -26):
        s.line([(-17, y), (17, y)], stroke=INK, sw=3)
        s.line([(-14, y - 5), (14, y - 5)], stroke=GOLD, sw=3, dash=(3, 5), cap="butt")


def kanabo(s):
    ang = -84
    s.line([along(ang, -14), along(ang, -44)], stroke=INK, sw=14)
    s.line([along(ang, -16), along(ang, -42)], stroke=RED_DARK, sw=7)
    s.poly([along(ang, 14, -7), along(ang, 150, -18), along(ang, 166, -12), along(ang, 166, 12),
            along(ang, 150, 18), along(ang, 14, 7)], fill=GREY_DARK, stroke=INK, sw=6)
    s.line([along(ang, 24, -2), along(ang, 150, -8)], stroke=GREY, sw=4)
    for d in (56, 84, 112, 140):
        w = 4 + d * 0.085
        for o in (-w, 0, w):
            s.circle(along(ang, d + (6 if o == 0 else 0), o), 3.5, fill=GREY_LIGHT, stroke=INK, sw=2)
    s.line([along(ang, 16, -9), along(ang, 16, 9)], stroke=GOLD, sw=6, cap="butt")


def oni():
    sprites = {"Leg": oni_leg, "Torso": oni_torso, "Head": oni_head, "Sode": oni_sode, "UpperArm": oni_arm,
               "Forearm": oni_forearm, "Fist": oni_fist, "Kanabo": kanabo}
    return build_humanoid("Oni", sprites, hand="Fist", size=1.35, bar=4.45, shadow=0.95,
                          arm_front_extras=[Piece("Sode", "Sode", 51 - 50 + 50)],
                          arm_back_extras=[Piece("Sode", "Sode", 11)],
                          front_hand_extras=[Piece("Kanabo", "Kanabo", 51)])


def build_all():
    return [bandit(), ronin(), ninja(), oni()]
