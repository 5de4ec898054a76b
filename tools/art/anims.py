"""Animator controllers of the rigs and effects.

Clips are authored as poses: offsets from the rig's rest pose (degrees for
bones, rig pixels for positions), keyed in time. Every bone a clip touches
gets a track with a key at every pose time, so a pose that leaves a bone out
puts it back to rest. Angles and x offsets are authored facing right and
change sign on a rig that faces left.
"""
from .rig import world

ALIASES = {
    "B": "Body",
    "T": "Body/Torso",
    "H": "Body/Torso/Head",
    "AF": "Body/Torso/ArmFront",
    "AFf": "Body/Torso/ArmFront/Forearm",
    "AFh": "Body/Torso/ArmFront/Forearm/Hand",
    "AB": "Body/Torso/ArmBack",
    "ABf": "Body/Torso/ArmBack/Forearm",
    "ABh": "Body/Torso/ArmBack/Forearm/Hand",
    "LF": "Body/LegFront",
    "LB": "Body/LegBack",
}


def flat(keys):
    return [[round(t, 4), round(v, 4)] for t, v in keys]


def clip(rig, poses, length=None, loop=False, tint=None, fade=None, linear=False):
    """poses: [(time, {alias: {"r": deg, "x": px, "y": px}})]. tint: [(time,
    g_and_b)] for every renderer (a red flash); fade: [(time, alpha)]."""
    sx, k = rig.sx(), rig.size_scale
    tracks = {}
    for _, pose in poses:
        for alias, offs in pose.items():
            for prop in offs:
                tracks.setdefault((ALIASES[alias], prop), None)
    curves = []
    for (path, prop) in tracks:
        bone = rig.body.find(path)
        keys = []
        for t, pose in poses:
            off = pose.get(next(a for a, p in ALIASES.items() if p == path), {}).get(prop, 0)
            if prop == "r":
                keys.append((t, (bone.rot + off) * sx))
            elif prop == "x":
                keys.append((t, world((bone.pos[0] + off) * sx * k)))
            else:
                keys.append((t, world((bone.pos[1] + off) * k)))
        name = {"r": "localEulerAngles.z", "x": "localPosition.x", "y": "localPosition.y"}[prop]
        curves.append({"path": path, "property": name, "keys": flat(keys)})
    paths = [p for p, _ in rig.renderers()]
    if tint:
        for p in paths:
            for ch in ("g", "b"):
                curves.append({"path": p, "type": "SpriteRenderer", "property": "color." + ch, "keys": flat(tint)})
    if fade:
        # Not the shadow: an enemy leaves it on the ground when it jumps in.
        for p in paths:
            curves.append({"path": p, "type": "SpriteRenderer", "property": "color.a", "keys": flat(fade)})
    c = {"curves": curves}
    if loop:
        c = {"loop": True, **c}
    if length is not None:
        c = {"length": length, **c}
    return c


def hold(rig, final_pose, tint=None, alpha=None):
    """A looping clip that holds one pose (the end of a death)."""
    return clip(rig, [(0, final_pose), (1, final_pose)], length=1, loop=True,
                fade=[(0, alpha), (1, alpha)] if alpha is not None else None)


PARAMETERS = [
    {"name": "Attack", "type": "Trigger"},
    {"name": "AttackType", "type": "Int", "default": 0},
    {"name": "Hurt", "type": "Trigger"},
    {"name": "Death", "type": "Trigger"},
]


def fight_controller(clips):
    """Idle, AttackA / AttackB (the trigger "Attack" with "AttackType" 1
    picks B, anything else A), Hurt, Death and Dead. No any-state
    transitions: a dead fighter must not be hurt back to its feet, so the
    live states each carry the same exits, and Dead swallows the triggers
    that keep arriving while it lies there (a fighter struck again at 0 hit
    points)."""

    def live():
        return [
            {"to": "Death", "conditions": [{"parameter": "Death"}]},
            {"to": "Hurt", "conditions": [{"parameter": "Hurt"}]},
            {"to": "AttackB", "conditions": [{"parameter": "Attack"},
                                             {"parameter": "AttackType", "mode": "Equals", "threshold": 1}]},
            {"to": "AttackA", "conditions": [{"parameter": "Attack"}]},
        ]

    back = {"to": "Idle", "hasExitTime": True, "exitTime": 1}
    return {
        "parameters": PARAMETERS,
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": "Idle", "transitions": live()},
            {"name": "AttackA", "clip": "AttackA", "transitions": live() + [back]},
            {"name": "AttackB", "clip": "AttackB", "transitions": live() + [back]},
            {"name": "Hurt", "clip": "Hurt", "transitions": live() + [back]},
            {"name": "Death", "clip": "Death", "transitions": [{"to": "Dead", "hasExitTime": True, "exitTime": 1}]},
            {"name": "Dead", "clip": "Dead", "transitions": [
                {"to": "Dead", "conditions": [{"parameter": "Death"}]},
                {"to": "Dead", "conditions": [{"parameter": "Hurt"}]},
                {"to": "Dead", "conditions": [{"parameter": "Attack"}]},
            ]},
        ],
        "clips": clips,
    }


# -- the motions ------------------------------------------------------------------
def idle(rig, bob=4, period=1.2):
    up = {"B": {"y": bob}, "T": {"r": -1.5}, "H": {"r": 2}, "AF": {"r": 3}, "AFf": {"r": -4}, "AB": {"r": -3},
          "ABf": {"r": 4}}
    rest = {"B": {"y": 0}, "T": {"r": 0}, "H": {"r": 0}, "AF": {"r": 0}, "AFf": {"r": 0}, "AB": {"r": 0},
            "ABf": {"r": 0}}
    return clip(rig, [(0, rest), (period / 2, up), (period, rest)], length=period, loop=True)


def attack_lunge(rig, reach=1.0, length=0.45):
    """A straight lunge of the front arm: wind up, strike at 0.18 s (the hit
    lands 0.2 s after the trigger), hold, recover."""
    rest = {"B": {"x": 0, "y": 0}, "T": {"r": 0}, "H": {"r": 0}, "AF": {"r": 0}, "AFf": {"r": 0}, "AFh": {"r": 0},
            "AB": {"r": 0}, "ABf": {"r": 0}, "LF": {"r": 0}, "LB": {"r": 0}}
    wind = {"B": {"x": -10 * reach, "y": -3}, "T": {"r": 10}, "H": {"r": -6}, "AF": {"r": -25}, "AFf": {"r": 30},
            "AB": {"r": 20}, "ABf": {"r": -10}, "LF": {"r": 4}, "LB": {"r": -4}}
    strike = {"B": {"x": 34 * reach, "y": -8}, "T": {"r": -16}, "H": {"r": 10}, "AF": {"r": 33}, "AFf": {"r": -100},
              "AFh": {"r": 0}, "AB": {"r": -30}, "ABf": {"r": 20}, "LF": {"r": 14}, "LB": {"r": -16}}
    return clip(rig, [(0, rest), (0.08, wind), (0.17, strike), (0.27, strike), (length, rest)], length=length)


def attack_chop(rig, reach=1.0, length=0.5):
    """An overhead chop: the front arm rises behind the head and swings
    down in front, striking at 0.19 s."""
    rest = {"B": {"x": 0, "y": 0}, "T": {"r": 0}, "H": {"r": 0}, "AF": {"r": 0}, "AFf": {"r": 0}, "AFh": {"r": 0},
            "AB": {"r": 0}, "ABf": {"r": 0}, "LF": {"r": 0}, "LB": {"r": 0}}
    raise_ = {"B": {"x": -6 * reach, "y": 4}, "T": {"r": 14}, "H": {"r": 4}, "AF": {"r": 120}, "AFf": {"r": -60},
              "AFh": {"r": 30}, "AB": {"r": 30}, "ABf": {"r": 10}, "LF": {"r": -4}, "LB": {"r": 2}}
    strike = {"B": {"x": 26 * reach, "y": -12}, "T": {"r": -24}, "H": {"r": 8}, "AF": {"r": 10}, "AFf": {"r": -85},
              "AFh": {"r": -20}, "AB": {"r": -35}, "ABf": {"r": 30}, "LF": {"r": 16}, "LB": {"r": -14}}
    follow = {"B": {"x": 22 * reach, "y": -12}, "T": {"r": -28}, "H": {"r": 8}, "AF": {"r": -5}, "AFf": {"r": -85},
              "AFh": {"r": -30}, "AB": {"r": -30}, "ABf": {"r": 30}, "LF": {"r": 16}, "LB": {"r": -14}}
    return clip(rig, [(0, rest), (0.1, raise_), (0.19, strike), (0.28, follow), (length, rest)], length=length)


def hurt(rig, length=0.35):
    rest = {"B": {"x": 0, "y": 0}, "T": {"r": 0}, "H": {"r": 0}, "AF": {"r": 0}, "AFf": {"r": 0}, "AB": {"r": 0},
            "ABf": {"r": 0}, "LF": {"r": 0}, "LB": {"r": 0}}
    hit = {"B": {"x": -22, "y": -4}, "T": {"r": 18}, "H": {"r": 14}, "AF": {"r": -30}, "AFf": {"r": 25},
           "AB": {"r": -25}, "ABf": {"r": 30}, "LF": {"r": -6}, "LB": {"r": -8}}
    return clip(rig, [(0, rest), (0.06, hit), (0.16, hit), (length, rest)], length=length,
                tint=[(0, 1), (0.04, 0.35), (0.2, 0.5), (length, 1)])


def death_poses(rig):
    rest = {"B": {"x": 0, "y": 0, "r": 0}, "T": {"r": 0}, "H": {"r": 0}, "AF": {"r": 0}, "AFf": {"r": 0},
            "AB": {"r": 0}, "ABf": {"r": 0}, "LF": {"r": 0}, "LB": {"r": 0}}
    stagger = {"B": {"x": -18, "y": -6, "r": 8}, "T": {"r": 14}, "H": {"r": 16}, "AF": {"r": -40}, "AFf": {"r": 20},
               "AB": {"r": -30}, "ABf": {"r": 20}, "LF": {"r": -10}, "LB": {"r": -6}}
    drop = {"B": {"x": -50, "y": -60, "r": 50}, "T": {"r": 20}, "H": {"r": 10}, "AF": {"r": -70}, "AFf": {"r": -20},
            "AB": {"r": -60}, "ABf": {"r": -10}, "LF": {"r": 30}, "LB": {"r": 40}}
    lying = {"B": {"x": -70, "y": -82, "r": 84}, "T": {"r": 4}, "H": {"r": 6}, "AF": {"r": -100}, "AFf": {"r": -40},
             "AB": {"r": -70}, "ABf": {"r": -40}, "LF": {"r": -16}, "LB": {"r": 8}}
    return rest, stagger, drop, lying


def death(rig, fade_out=False):
    rest, stagger, drop, lying = death_poses(rig)
    poses = [(0, rest), (0.12, stagger), (0.4, drop), (0.55, lying), (1.0 if not fade_out else 1.6, lying)]
    fade = [(0, 1), (0.9, 1), (1.6, 0)] if fade_out else None
    return clip(rig, poses, length=poses[-1][0], fade=fade)


def dead(rig, fade_out=False):
    return hold(rig, death_poses(rig)[3], alpha=0 if fade_out else None)


def fight_clips(rig, fade_out=False, reach=1.0):
    return {
        "Idle": idle(rig),
        "AttackA": attack_lunge(rig, reach),
        "AttackB": attack_chop(rig, reach),
        "Hurt": hurt(rig),
        "Death": death(rig, fade_out),
        "Dead": dead(rig, fade_out),
    }
