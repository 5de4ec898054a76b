"""Scenes/Gallery.scene.json: every rig in its idle pose, the fighter in
several skin combinations, the props, dots, UI pieces and the five dojos.

The objects under "Shots" mark the pictures the gallery test takes: each
one's position is the centre of a view and its scale the view's width and
height in world units (rendered at the game's 100 pixels per unit).
"""
from . import fighter
from .prefab import rig_prefab, transform

PAPER_BG = "#F2EBD9"

# HealthUp, GoldEarningsUp, AttackUp set indices of the fighters shown.
FIGHTER_LOOKS = [(0, 0, 0), (1, 1, 1), (2, 2, 2), (1, 3, 3), (2, 3, 3)]


def shot(name, centre, size, zoom=1):
    return {"name": name, "transform": {"position": [centre[0], centre[1], 0], "scale": [size[0], size[1], zoom]}}


def fighters_row(fighter_rig, y):
    objs = []
    n = len(FIGHTER_LOOKS)
    for i, (h, g, a) in enumerate(FIGHTER_LOOKS):
        enabled, hands = fighter.wear(fighter_rig, h, g, a)
        o = rig_prefab(fighter_rig, "Anims/Fighter", enabled, (fighter.HANDS, hands), name=f"Fighter{h}{g}{a}")
        o["transform"] = transform(((i - (n - 1) / 2) * 2.8, y))
        objs.append(o)
    return objs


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
        {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "orthographicSize": 6.4, "backgroundColor": PAPER_BG}]},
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
    objects.append({"name": "Props", "children": props})
    # The drawing panel, its timer and the tutorial popup, at half size.
    ui = [sprite("PanelFrame", "Sprites/UI/PanelFrame", (-3.2, -21)),
          sprite("TimerBarBack", "Sprites/UI/TimerBarBack", (2.5, -17.6)),
          sprite("TimerBarFill", "Sprites/UI/TimerBarFill", (2.5, -17.6), order=1, color=[0.784, 0.216, 0.176, 1]),
          sprite("TimerBarBorder", "Sprites/UI/TimerBarBorder", (2.5, -17.6), order=2),
          sprite("PopupFrame", "Sprites/UI/PopupFrame", (2.5, -20.2)),
          sprite("LightStreak", "Sprites/UI/LightStreak", (-0.4, -21), color=[0.91, 0.7, 0.22, 1]),
          {"prefab": "Prefabs/Rigs/HealthBar", "transform": {"position": [2.5, -23.2, 0], "scale": [2, 2, 1]}}]
    ui += [sprite(f"Dot{i}", f"Sprites/{d}", (-4.5 + i * 0.9, -20.4 - 0.5 * (i % 2)), 0.5, 1)
           for i, d in enumerate(DOTS)]
    objects.append({"name": "UI", "children": ui})
    # The five dojos side by side, then one in place on the home screen.
    objects.append({"name": "Dojos", "children": row([f"Dojo{i}" for i in range(1, 6)], -28, -9.6, 4.8, "Dojo/")})
    home = home_backdrop(resources_root)
    if home:
        home[0] = {**home[0], "name": "Home", "transform": {"position": [0, -40, 0]}}
        home[0]["children"] = home[0].get("children", []) + [
            sprite("Dojo", "Sprites/Dojo/Dojo3", (0, -0.05), order=-8),
            {**rig_prefab(by_name["Fighter"], "Anims/Fighter", name="Player"), "transform": transform((0, -3.25))},
        ]
        objects += home
    shots = [shot("fighter-skins", (0, 1.7), (14.4, 4.4)), shot("fighter-closeup", (0, 1.7), (3, 4), 2),
             shot("enemies", (0, -3.6), (12.8, 6)), shot("props", (0, -13.4), (12.8, 6.6)),
             shot("ui", (0, -21), (12.8, 8.4)), shot("dojos", (0, -28), (24.4, 3.6)),
             shot("home-dojo", (0, -40), (7.2, 12.8))]
    objects.append({"name": "Shots", "children": shots})
    return {"name": "Gallery", "objects": objects}
