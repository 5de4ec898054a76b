"""Writes every generated file (see tools/gen-art)."""
import json
import os

from . import anims, dojos, enemies, fighter, fx, props, readme
from .prefab import rig_prefab
from .svg import Svg


class Out:
    def __init__(self, root):
        self.root = root
        self.count = 0

    def write(self, rel, text, binary=False):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb" if binary else "w") as f:
            f.write(text)
        self.count += 1

    def json(self, rel, obj):
        self.write(rel, dump(tidy(obj)) + "\n")


def tidy(obj):
    """-0.0 written as 0."""
    if isinstance(obj, float) and obj == 0:
        return 0
    if isinstance(obj, list):
        return [tidy(v) for v in obj]
    if isinstance(obj, dict):
        return {k: tidy(v) for k, v in obj.items()}
    return obj


def dump(obj, indent=0):
    """JSON with two-space indents, keeping short arrays of plain values and
    small objects of plain values on one line (vectors, keys, references)."""
    pad, inner = "  " * indent, "  " * (indent + 1)

    def plain(v):
        return not isinstance(v, (dict, list))

    if isinstance(obj, list):
        if all(plain(v) for v in obj) or all(isinstance(v, list) and all(plain(x) for x in v) for v in obj) and len(obj) <= 8:
            text = json.dumps(obj, ensure_ascii=False, separators=(", ", ": "))
            if len(text) + len(pad) <= 110:
                return text
        if not obj:
            return "[]"
        return "[\n" + ",\n".join(inner + dump(v, indent + 1) for v in obj) + "\n" + pad + "]"
    if isinstance(obj, dict):
        if not obj:
            return "{}"
        if all(plain(v) for v in obj.values()):
            text = json.dumps(obj, ensure_ascii=False, separators=(", ", ": "))
            if len(text) + len(pad) <= 100:
                return text
        items = [inner + json.dumps(k, ensure_ascii=False) + ": " + dump(v, indent + 1) for k, v in obj.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    return json.dumps(obj, ensure_ascii=False)


def write_rig_sprites(out, rig):
    for name, draw in rig.sprites.items():
        s = Svg(mirror=rig.mirror, scale=rig.size_scale)
        draw(s)
        out.write(f"Sprites/Rigs/{rig.name}/{name}.svg", s.text())


def main(root):
    out = Out(root)
    rigs = [fighter.build()] + enemies.build_all()
    for rig in rigs:
        write_rig_sprites(out, rig)
        out.json(f"Prefabs/Rigs/{rig.name}.prefab.json",
                 rig_prefab(rig, f"Anims/{rig.name}", extras=fx.rig_extras(rig)))
        # Enemies fade out after falling: their object is destroyed 2 s after death.
        clips = anims.fight_clips(rig, fade_out=rig.mirror)
        out.json(f"Anims/{rig.name}.controller.json", anims.fight_controller(clips))
    fx.write(out)
    props.write(out)
    dojos.write(out)
    out.write("Prefabs/Rigs/README.md", readme.text(rigs))
    from . import gallery
    out.json("Scenes/Gallery.scene.json", gallery.scene(rigs, root))
    print(f"gen-art: wrote {out.count} files under {root}")
