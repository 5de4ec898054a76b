"""Effects: ink splashes (particle systems), the strike effects (animators
fired with "Attack"), the world-space health bar with its flash (fired
with "Hit"), and the brush dab texture."""
import math
import struct
import zlib

from .fighter import along
from .svg import INK, RED, RED_LIGHT, WHITE, Svg

# -- sprites ---------------------------------------------------------------------


def ink_drop(s):
    # White so the particle colour tints it.
    s.blob((0, 0), 26, n=9, jitter=0.2, seed=7, fill=WHITE)
    s.circle((24, 18), 6, fill=WHITE)


def slash_arc(s):
    # A crescent of a cut sweeping from above the head down to the front
    # (facing right), thickest in the middle of the swing.
    angles = list(range(106, -27, -12))

    def thick(a):
        return 26 * math.sin(math.radians((106 - a) * 180 / 132))

    outer = [along(a, 92) for a in angles]
    inner = [along(a, 90 - thick(a)) for a in reversed(angles)]
    cmds = [("M", outer[0])] + [("L", p) for p in outer[1:]] + [("L", p) for p in inner] + [("Z",)]
    s.curve(cmds, fill=RED, stroke=INK, sw=6)
    mid = [along(a, 90 - thick(a) * 0.45) for a in angles[1:-1]]
    s.curve([("M", mid[0])] + [("L", p) for p in mid[1:]], stroke=WHITE, sw=4)


def hit_burst(s):
    # An ink-red splat to sit behind the floating hit counter.
    pts = []
    for i in range(14):
        a = math.radians(i * 360 / 14 + 7)
        r = (92 if i % 2 == 0 else 56) * (1 + 0.12 * math.sin(i * 2.7))
        pts.append((math.cos(a) * r * 1.5, math.sin(a) * r * 0.7))
    s.poly(pts, fill=RED, stroke=INK, sw=6)
    s.blob((150, 52), 9, seed=2, fill=RED, stroke=INK, sw=4)
    s.blob((-142, -48), 7, seed=4, fill=RED, stroke=INK, sw=4)


def slash_thrust(s):
    # A straight streak along +x, widest at the point of impact.
    s.poly([(-56, 0), (40, 16), (92, 0), (40, -16)], fill=RED, stroke=INK, sw=6)
    s.line([(-36, 0), (70, 0)], stroke=WHITE, sw=4)
    for y in (26, -26):
        s.line([(-20, y * 0.8), (40, y)], stroke=INK, sw=4, opacity=0.7)


SPRITES = {
    "Fx/InkDrop": ((64, 64), ink_drop),
    "Fx/SlashArc": ((200, 200), slash_arc),
    "Fx/SlashThrust": ((200, 80), slash_thrust),
    "Fx/HitBurst": ((340, 150), hit_burst),
}


# -- the brush dab: a PNG, because the stroke painter takes a texture ------------------
def png(width, height, pixels):
    """pixels: rows top first of (r, g, b, a) bytes."""
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ink_dab(size=128):
    """A soft-edged ink dab in white (the brush colour tints it): a wobbly
    round edge fading out over its outer quarter, with a few dry-brush
    streaks near the rim."""
    c = (size - 1) / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = (x - c) / c, (y - c) / c
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            edge = 0.86 * (1 + 0.06 * math.sin(3 * a + 1.3) + 0.04 * math.sin(7 * a + 0.4) + 0.025 * math.sin(13 * a))
            t = (edge - r) / (0.3 * edge)
            alpha = 0 if t <= 0 else (1 if t >= 1 else t * t * (3 - 2 * t))
            # Dry streaks running across the dab near its rim.
            streak = 0.5 + 0.5 * math.sin(dy * 38 + 2 * math.sin(dx * 5))
            rim = max(0.0, min(1.0, (r / edge - 0.55) / 0.4))
            alpha *= 1 - 0.35 * rim * streak
            row.extend((255, 255, 255, int(round(alpha * 255))))
        rows.append(row)
    return png(size, size, rows)


# -- prefabs -------------------------------------------------------------------------
def particles(name, color, count, speed, size, lifetime, gravity, extra_burst=None, order=90):
    bursts = [{"time": 0, "count": count}]
    if extra_burst:
        bursts.append(extra_burst)
    return {
        "name": name,
        "components": [{
            "type": "ParticleSystem",
            "duration": 1,
            "looping": False,
            "playOnAwake": False,
            "startLifetime": lifetime[0], "startLifetimeMax": lifetime[1],
            "startSpeed": speed[0], "startSpeedMax": speed[1],
            "startSize": size[0], "startSizeMax": size[1],
            "startRotationMax": 360,
            "angularVelocity": -90, "angularVelocityMax": 90,
            "startColor": color,
            "gravityModifier": gravity,
            "simulationSpace": "World",
            "maxParticles": 120,
            "rateOverTime": 0,
            "bursts": bursts,
            "shape": "Circle",
            "shapeRadius": 0.15,
            "colorOverLifetimeEnabled": True,
            # From the colour it starts with to ink, then gone.
            "colorOverLifetime": {"keys": [[0, 1, 1, 1, 1], [0.55, 0.45, 0.45, 0.45, 1], [1, 0.15, 0.15, 0.15, 0]]},
            "sizeOverLifetimeEnabled": True,
            "sizeOverLifetime": {"keys": [[0, 1], [1, 0.55]]},
            "sprite": {"asset": "Sprites/Fx/InkDrop"},
            "sortingOrder": order,
        }],
    }


RED_RGBA = [0.784, 0.216, 0.176, 1]
INK_RGBA = [0.106, 0.106, 0.106, 1]


def hit_splash():
    return particles("HitSplash", RED_RGBA, 16, (2.5, 5.5), (0.12, 0.3), (0.3, 0.55), 1.2)


def death_splash():
    return particles("DeathSplash", INK_RGBA, 30, (2, 7), (0.14, 0.42), (0.5, 0.9), 1.0,
                     extra_burst={"time": 0.12, "count": 12})


def strike(name, sprite):
    """A strike effect: an animator on the root (so a rig facing left can
    mirror it with a scale of -1) animating its child picture."""
    return {
        "name": name,
        "components": [{"type": "Animator", "controller": {"asset": "Anims/Strike"}}],
        "children": [{
            "name": "Slash",
            "components": [{"type": "SpriteRenderer", "sprite": {"asset": sprite}, "color": [1, 1, 1, 0],
                            "sortingOrder": 80}],
        }],
    }


def strike_controller():
    show = {
        "length": 0.4,
        "curves": [
            {"path": "Slash", "type": "SpriteRenderer", "property": "color.a",
             "keys": [[0, 0], [0.1, 0], [0.16, 1], [0.26, 0.9], [0.4, 0]]},
            {"path": "Slash", "property": "localScale.x", "keys": [[0, 0.5], [0.1, 0.5], [0.22, 1.1], [0.4, 1.2]]},
            {"path": "Slash", "property": "localScale.y", "keys": [[0, 0.5], [0.1, 0.5], [0.22, 1.1], [0.4, 1.2]]},
        ],
    }
    hidden = {"length": 1, "curves": [{"path": "Slash", "type": "SpriteRenderer", "property": "color.a",
                                       "keys": [[0, 0], [1, 0]]}]}
    return {
        "parameters": [{"name": "Attack", "type": "Trigger"}],
        "defaultState": "Hidden",
        "states": [
            {"name": "Hidden", "clip": "Hidden", "transitions": [{"to": "Show", "conditions": [{"parameter": "Attack"}]}]},
            {"name": "Show", "clip": "Show", "transitions": [
                {"to": "Show", "conditions": [{"parameter": "Attack"}]},
                {"to": "Hidden", "hasExitTime": True, "exitTime": 1}]},
        ],
        "clips": {"Hidden": hidden, "Show": show},
    }


def rect(anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "anchoredPosition": list(pos),
            "sizeDelta": list(size)}


STRETCH = rect((0, 0), (1, 1))


def health_bar():
    """A world-space bar 2 x 0.3 units. The root is a plain object (scale it
    freely); "Bar" below it is the canvas, 200 x 30 UI units at 0.01 world
    units each. Background and fill take the life bars' colours from code;
    the ink frame stays as drawn."""
    bar = {
        "name": "Bar",
        "rectTransform": {**rect(size=(200, 30)), "scale": [0.01, 0.01, 1]},
        "components": [
            {"type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": 100},
            {"type": "Slider", "interactable": False, "fillRect": {"ref": "Bar/Fill"}, "maxValue": 1, "value": 1},
        ],
        "children": [
            {"name": "Background", "rectTransform": STRETCH,
             "components": [{"type": "Image", "sprite": {"asset": "Sprites/UI/BarFill"}, "color": "#6B6F78",
                             "raycastTarget": False}]},
            {"name": "Fill", "rectTransform": STRETCH,
             "components": [{"type": "Image", "sprite": {"asset": "Sprites/UI/BarFill"}, "imageType": "Filled",
                             "fillMethod": "Horizontal", "color": "#C8372D", "raycastTarget": False}]},
            {"name": "Frame", "rectTransform": STRETCH,
             "components": [{"type": "Image", "sprite": {"asset": "Sprites/UI/BarFrame"}, "raycastTarget": False}]},
            {"name": "Flash", "active": False, "rectTransform": STRETCH,
             "components": [{"type": "Image", "sprite": {"asset": "Sprites/UI/BarFill"}, "color": [1, 1, 1, 0],
                             "raycastTarget": False},
                            {"type": "Animator", "controller": {"asset": "Anims/BarFlash"}}]},
        ],
    }
    return {"name": "HealthBar", "children": [bar]}


def bar_flash_controller():
    flash = {"length": 0.35, "curves": [
        {"path": "", "type": "Image", "property": "color.a", "keys": [[0, 0.95], [0.35, 0]]},
        {"path": "", "property": "localScale.x", "keys": [[0, 1.12], [0.35, 1]]},
        {"path": "", "property": "localScale.y", "keys": [[0, 1.6], [0.35, 1]]},
    ]}
    idle = {"length": 1, "curves": [{"path": "", "type": "Image", "property": "color.a", "keys": [[0, 0], [1, 0]]}]}
    return {
        "parameters": [{"name": "Hit", "type": "Trigger"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": "Idle", "transitions": [{"to": "Flash", "conditions": [{"parameter": "Hit"}]}]},
            {"name": "Flash", "clip": "Flash", "transitions": [
                {"to": "Flash", "conditions": [{"parameter": "Hit"}]},
                {"to": "Idle", "hasExitTime": True, "exitTime": 1}]},
        ],
        "clips": {"Idle": idle, "Flash": flash},
    }


def rig_extras(rig):
    """The children every fighting rig carries besides its bones."""
    sx = rig.sx()
    hit = [round(rig.hit_point[0] * sx, 3), round(rig.hit_point[1], 3), 0]
    strike_at = [round(rig.strike_point[0] * sx, 3), round(rig.strike_point[1], 3), 0]
    scale = [sx * rig.size_scale, rig.size_scale, 1]
    # The chop's arc is centred near the shoulder: from above the head to the front.
    arc_at = [round(0.75 * rig.size_scale * sx, 3), round(1.45 * rig.size_scale, 3), 0]
    return [
        {"prefab": "Prefabs/Rigs/HealthBar", "transform": {"position": [0, rig.bar_height, 0]}},
        {"name": "Fx", "children": [
            {"prefab": "Prefabs/Rigs/Fx/HitSplash", "name": "Hit", "transform": {"position": hit}},
            {"prefab": "Prefabs/Rigs/Fx/DeathSplash", "name": "Death", "transform": {"position": hit}},
            {"prefab": "Prefabs/Rigs/Fx/StrikeThrust", "name": "AttackA", "active": False,
             "transform": {"position": strike_at, "scale": scale}},
            {"prefab": "Prefabs/Rigs/Fx/StrikeArc", "name": "AttackB", "active": False,
             "transform": {"position": arc_at, "scale": scale}},
        ]},
    ]


def write(out):
    for name, (size, draw) in SPRITES.items():
        s = Svg(canvas=size)
        draw(s)
        out.write(f"Sprites/{name}.svg", s.text())
    out.write("Sprites/Brush/InkDab.png", ink_dab(), binary=True)
    out.json("Prefabs/Rigs/Fx/HitSplash.prefab.json", hit_splash())
    out.json("Prefabs/Rigs/Fx/DeathSplash.prefab.json", death_splash())
    out.json("Prefabs/Rigs/Fx/StrikeThrust.prefab.json", strike("StrikeThrust", "Sprites/Fx/SlashThrust"))
    out.json("Prefabs/Rigs/Fx/StrikeArc.prefab.json", strike("StrikeArc", "Sprites/Fx/SlashArc"))
    out.json("Anims/Strike.controller.json", strike_controller())
    out.json("Prefabs/Rigs/HealthBar.prefab.json", health_bar())
    out.json("Anims/BarFlash.controller.json", bar_flash_controller())
