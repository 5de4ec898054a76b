"""Rigs: a tree of bones, each placed at its joint, carrying sprite pieces.

A bone is one object of the prefab, placed at its joint relative to its
parent bone and turned by its rest angle. Its own sprite (if any) sits on the
bone object; extra pieces (skins, weapons) are child objects at the same
joint, so every piece of a bone lines up with the others by construction.

Everything is authored facing right (+x, toward the enemies). A rig that faces
left (the enemies) is mirrored when written: x positions and z angles change
sign, and every sprite is flipped inside its SVG.
"""
from dataclasses import dataclass, field
from typing import Callable, Optional

PPU = 100.0


@dataclass
class Piece:
    name: Optional[str]  # None: the renderer on the bone object itself
    sprite: str  # sprite name inside the rig's sprite folder
    order: int
    enabled: bool = True
    pos: tuple = (0, 0)
    rot: float = 0


@dataclass
class Bone:
    name: str
    pos: tuple  # rig pixels from the parent bone's joint
    rot: float = 0
    piece: Optional[Piece] = None
    extras: list = field(default_factory=list)  # child pieces at the same joint
    children: list = field(default_factory=list)

    def walk(self, prefix=""):
        path = prefix + self.name
        yield path, self
        for c in self.children:
            yield from c.walk(path + "/")

    def find(self, path):
        for p, b in self.walk():
            if p == path:
                return b
        raise KeyError(path)


@dataclass
class Rig:
    name: str  # prefab and folder name: Fighter, Bandit, ...
    body: Bone  # the root bone, at the hips
    sprites: dict  # sprite name -> function(Svg) drawing it
    mirror: bool = False
    shadow_scale: float = 0.9
    bar_height: float = 3.6  # world units above the ground for the health bar
    hit_point: tuple = (0.1, 1.5)  # where hit splashes appear, world units, authored facing right
    strike_point: tuple = (1.0, 1.5)  # where the attack effects play
    size_scale: float = 1.0

    def sx(self):
        return -1 if self.mirror else 1

    def renderers(self):
        """(object path below the rig root, Piece) for every sprite renderer."""
        out = []
        for path, bone in self.body.walk():
            if bone.piece:
                out.append((path, bone.piece))
            for p in bone.extras:
                out.append((path + "/" + p.name, p))
        return out


def sprite_path(rig, sprite):
    return f"Sprites/Rigs/{rig.name}/{sprite}"


def world(v):
    return round(v / PPU, 4)
