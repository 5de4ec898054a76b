"""Scenes/Gallery.scene.json: every rig in its idle pose, the fighter in
several skin combinations, the props, dots, UI pieces and the five dojos.

The objects under "Shots" mark the pictures the gallery test takes: each
one's position is the centre of a view and its scale the view's width and
height in world units (rendered at the game's 100 pixels per unit).
"""
from . import fighter
from .prefab import transform

PAPER_BG = "#F2EBD9"

# HealthUp, GoldEarningsUp, AttackUp set indices of the fighters shown.
FIGHTER_LOOKS = [(0, 0, 0), (1, 1, 1), (2, 2, 2), (1, 3, 3), (2, 3, 3)]


def shot(name, centre, size, zoom=1):
    return {"name": name, "transform": {"position": [centre[0], centre[1], 0], "scale": [size[0], size[1], zoom]}}


def wearing(fighter_rig, health, gold, attack, name, pos):
    """The fighter prefab with the pieces of these sets switched as the
    skins code would, as overrides of a copy."""
    enabled, hands = fighter.wear(fighter_rig, health, gold, attack)
    overrides = [{"path": path, "type": "SpriteRenderer", "enabled": enabled[path]}
                 for path, piece in fighter_rig.renderers() if enabled[path] != piece.enabled]
    overrides.append({"path": fighter.HANDS, "type": "SpriteRenderer",
                      "sprite": {"asset": f"Sprites/Rigs/Fighter/{hands}"}})
    overrides.append({"path": "HealthBar", "active": False})
    return {"prefab": "Prefabs/Rigs/Fighter", "name": name, "transform": transform(pos), "overrides": overrides}


def fighters_row(fighter_rig, y):
    n = len(FIGHTER_LOOKS)
    return [wearing(fighter_rig, h, g, a, f"Fighter{h}{g}{a}", ((i - (n - 1) / 2) * 2.8, y))
            for i, (h, g, a) in enumerate(FIGHTER_LOOKS)]


def sprite(name, asset, pos, scale=1, order=0, color=None):
    c = {"type": "SpriteRenderer", "sprite": {"asset": asset}, "sortingOrder": order}
    if color:
        c["color"] = color
    return {"name": name, "transform": transform(pos, scale=scale), "components": [c]}


def row(names, y, x0, dx, folder="", scale=1):
    return [sprite(n.split("/")[-1], f"Sprites/{folder}{n}", (x0 + i * dx, y), scale) for i, n in enumerate(names)]


PROPS = ["Props/Chest", "Props/ChestOpen", "Props/Coin", "Props/GoldIcon", "Props/GemIcon", "Props/BossIcon",
         "Props/GaugeSeparator", "Props/Lock", "Props/Finger"]
UPGRADES = ["Upgrades/LongerTimer", "Upgrades/HealthUp", "Upgrades/GoldEarningsUp", "Upgrades/AttackUp",
            "UI/SettingsButton", "UI/BackButton", "UI/Button"]
DOTS = ["Dots/AttackDot", "Dots/AttackDotMulti", "Dots/ObstacleDot", "Dots/PlainDot"]
ICONS = ["AlignAtkDots", "ObstacleDots", "MovingDots", "SeveralHitDots", "FinisherDot", "TinyTargets"]
# Tutorial dot colours: the dot base tinted, its icon on top.
ICON_COLORS = ["#C8372D", "#1B1B1B", "#2F3B5C", "#C8372D", "#E8B339", "#4F7A3A"]


def brush_stroke(a, b, wave, size=0.42, pattern=1.0, step=0.05):
    """A painted stroke as the stroke painter lays it: dabs every `step`
    units along a wavy line, their size rising from 0 to `size` over every
    `pattern` units (3t^2 - 2t^3), each turned a little further."""
    import math
    n = int(math.hypot(b[0] - a[0], b[1] - a[1]) / step)
    dabs, travelled, prev = [], 0.0, None
    for i in range(n + 1):
        t = i / n
        p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t + wave * math.sin(t * 2 * math.pi))
        if prev:
            travelled += math.hypot(p[0] - prev[0], p[1] - prev[1])
        prev = p
        x = (travelled / pattern) % 1.0
        k = size * (3 * x * x - 2 * x * x * x) / 1.28  # the dab picture is 1.28 units wide
        if k <= 0.01:
            continue
        d = sprite(f"BrushDot{i}", "Sprites/Brush/InkDab", (round(p[0], 3), round(p[1], 3)), round(k, 3), 2,
                   color=[0.106, 0.106, 0.106, 1])
        d["transform"]["rotation"] = [0, 0, (i * 9) % 360]
        dabs.append(d)
    return dabs


def home_backdrop(resources_root):
    """The home screen's backdrop as the game scene lays it out, to show a
    dojo in place; empty when the scene is not there."""
    import json
    import os
    path = os.path.join(resources_root, "Scenes", "Game.scene.json")
    try:
        with open(path) as f:
            game = json.load(f)
    except (OSError, ValueError):
        return []
    return [o for o in game.get("objects", []) if o.get("name") == "Dojo"][:1]


def scene(rigs, resources_root="."):
    by_name = {r.name: r for r in rigs}
    objects = [
        # Opens on the whole page (the "gallery" shot) on a portrait screen.
        {"name": "Main Camera", "transform": {"position": [0, -12.5, -10]},
         "components": [{"type": "Camera", "orthographicSize": 20, "backgroundColor": PAPER_BG}]},
    ]
    objects.append({"name": "Fighters", "children": fighters_row(by_name["Fighter"], 0)})
    enemy_names = ["Bandit", "Ronin", "Ninja", "Oni"]
    enemy_row = []
    for i, n in enumerate(enemy_names):
        enemy_row.append({"prefab": f"Prefabs/Rigs/{n}", "transform": {"position": [-4.5 + i * 3 + (0.5 if n == "Oni" else 0), -6, 0]}})
    objects.append({"name": "Enemies", "children": enemy_row})
    # Props, icons and buttons, at their drawn size.
    props = row(PROPS, -11.3, -5.5, 1.42) + row(UPGRADES[:6], -13.3, -5.6, 1.6)
    props.append(sprite("Button", "Sprites/UI/Button", (4.8, -13.2)))
    props.append(sprite("Trail", "Sprites/Dots/MovingTrail", (2.3, -15.3)))
    props.append(sprite("MovingDot", "Sprites/Dots/AttackDot", (2.8, -15.3), order=1))
    props += row(DOTS, -15.3, -5.6, 1.8)
    props.append(sprite("InkDab", "Sprites/Brush/InkDab", (5.2, -15.3), color=[0.106, 0.106, 0.106, 1]))
    props.append(sprite("FinisherDot", "Sprites/Dots/FinisherDot", (-5.6, -17.2)))
    for i, (icon, color) in enumerate(zip(ICONS, ICON_COLORS)):
        x = -3.8 + i * 1.45
        props.append(sprite(f"Tutorial{icon}", "Sprites/Dots/DotBase", (x, -17.2), color=color))
        props.append(sprite(f"Icon{icon}", f"Sprites/Dots/Icon{icon}", (x, -17.2), order=1))
    props.append(sprite("HitBurst", "Sprites/Fx/HitBurst", (5.35, -17.2), 0.6))
    objects.append({"name": "Props", "children": props})
    # The drawing panel, its timer and the tutorial popup, at half size.
    ui = [sprite("PanelFrame", "Sprites/UI/PanelFrame", (-3.2, -23)),
          sprite("TimerBarBack", "Sprites/UI/TimerBarBack", (2.5, -19.6)),
          sprite("TimerBarFill", "Sprites/UI/TimerBarFill", (2.5, -19.6), order=1, color=[0.784, 0.216, 0.176, 1]),
          sprite("TimerBarBorder", "Sprites/UI/TimerBarBorder", (2.5, -19.6), order=2),
          sprite("PopupFrame", "Sprites/UI/PopupFrame", (2.5, -22.2)),
          sprite("LightStreak", "Sprites/UI/LightStreak", (5.7, -23), color=[0.91, 0.7, 0.22, 1]),
          {"prefab": "Prefabs/Rigs/HealthBar", "transform": {"position": [2.5, -25.2, 0], "scale": [2, 2, 1]}}]
    ui += [sprite(f"Dot{i}", f"Sprites/{d}", (-4.5 + i * 0.9, -22.4 - 0.5 * (i % 2)), 0.5, 1)
           for i, d in enumerate(DOTS)]
    ui.append({"name": "Stroke", "children": brush_stroke((-5.4, -24.2), (-1.2, -24.6), 0.75)})
    objects.append({"name": "UI", "children": ui})
    # The five dojos side by side, then one in place on the home screen.
    objects.append({"name": "Dojos", "children": row([f"Dojo{i}" for i in range(1, 6)], -30, -9.6, 4.8, "Dojo/")})
    home = home_backdrop(resources_root)
    if home:
        home[0] = {**home[0], "name": "Home", "transform": {"position": [0, -40, 0]}}
        home[0]["children"] = home[0].get("children", []) + [
            sprite("Dojo", "Sprites/Dojo/Dojo3", (0, -0.05), order=-8),
            {"prefab": "Prefabs/Rigs/Fighter", "name": "Player", "transform": transform((0, -3.25)),
             "overrides": [{"path": "HealthBar", "active": False}]},
        ]
        objects += home
        # A fight as the fight view frames it: the player on the left, a wave
        # of three on the right (start offsets 0, -0.5, +0.5; draw orders 0, 1, -1).
        fight = {**home_backdrop(resources_root)[0], "name": "Fight", "transform": {"position": [20, -40, 0]}}
        wave = [("Ronin", (1.3, -3.1), 0), ("Bandit", (2.4, -3.6), 1), ("Ninja", (2.5, -2.6), -1)]
        fight["children"] = fight.get("children", []) + [
            sprite("Dojo", "Sprites/Dojo/Dojo3", (0, -0.05), order=-8),
            {"prefab": "Prefabs/Rigs/Fighter", "name": "Player", "transform": transform((-1.7, -3.25))},
        ] + [{"prefab": f"Prefabs/Rigs/{n}", "transform": transform(p),
              "overrides": [{"type": "SortingGroup", "sortingOrder": order}]} for n, p, order in wave]
        objects.append(fight)
    shots = [shot("gallery", (0, -12.5), (22.5, 40), 0.32), shot("fighter-skins", (0, 1.7), (14.4, 4.4)), shot("fighter-closeup", (0, 1.7), (3, 4), 2),
             shot("enemies", (0, -3.6), (12.8, 6)), shot("props", (0, -14.4), (12.8, 8.6)),
             shot("ui", (0, -23), (12.8, 8.4)), shot("dojos", (0, -30), (24.4, 3.6)),
             shot("home-dojo", (0, -40), (7.2, 12.8)), shot("fight", (20, -40 + 1.5), (7.2, 12.8))]
    objects.append({"name": "Shots", "children": shots})
    return {"name": "Gallery", "objects": objects}
