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
        self.write(rel, json.dumps(obj, indent=2, ensure_ascii=False) + "\n")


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
