"""Writes rigs as prefab object trees (the engine's JSON)."""
from .rig import sprite_path, world


def transform(pos=(0, 0), rot=0, scale=None, sx=1):
    t = {"position": [round(pos[0] * sx, 4), round(pos[1], 4), 0]}
    if rot:
        t["rotation"] = [0, 0, round(rot * sx, 3)]
    if scale is not None:
        t["scale"] = [scale, scale, 1] if not isinstance(scale, (list, tuple)) else list(scale)
    return t


def renderer(rig, piece, enabled=None):
    c = {"type": "SpriteRenderer", "sprite": {"asset": sprite_path(rig, piece.sprite)}, "sortingOrder": piece.order}
    on = piece.enabled if enabled is None else enabled
    if not on:
        c["enabled"] = False
    return c


def bone_object(rig, bone, path, enabled, hands):
    sx, k = rig.sx(), rig.size_scale
    o = {"name": bone.name, "transform": transform((world(bone.pos[0] * k), world(bone.pos[1] * k)), bone.rot, sx=sx)}
    comps = []
    if bone.piece:
        piece = bone.piece
        if hands and path == hands[0]:
            piece = type(piece)(piece.name, hands[1], piece.order, piece.enabled)
        comps.append(renderer(rig, piece, enabled.get(path) if enabled else None))
    if comps:
        o["components"] = comps
    kids = []
    for p in bone.extras:
        ppath = path + "/" + p.name
        child = {"name": p.name, "transform": transform((world(p.pos[0] * k), world(p.pos[1] * k)), p.rot, sx=sx),
                 "components": [renderer(rig, p, enabled.get(ppath) if enabled else None)]}
        kids.append(child)
    for b in bone.children:
        kids.append(bone_object(rig, b, path + "/" + b.name, enabled, hands))
    if kids:
        o["children"] = kids
    return o


def rig_prefab(rig, controller, enabled=None, hands=None, name=None, extras=()):
    """The whole rig: root (sorting group, animator) with shadow, body and
    the extra children (health bar, effects)."""
    root = {
        "name": name or rig.name,
        "transform": transform(),
        "components": [
            {"type": "SortingGroup"},
            {"type": "Animator", "controller": {"asset": controller}},
        ],
        "children": [
            {"name": "Shadow", "transform": transform(scale=rig.shadow_scale * rig.size_scale),
             "components": [{"type": "SpriteRenderer", "sprite": {"asset": "Sprites/Shadow"}, "sortingOrder": -100}]},
            bone_object(rig, rig.body, rig.body.name, enabled or {}, hands),
        ] + list(extras),
    }
    return root
