#pragma once

#include <string>

namespace InkDojo {

// The engine's showcase until the game has screens of its own: a camera over
// a dojo of sprites, an overlay canvas with labels, rich text, bars and
// panels, and a brush stroke of 500 rotated dabs. Built into the active scene
// from the sprites under `resourceRoot` (the folder holding Sprites/).
class DemoScene {
 public:
  static constexpr int DABS = 500;

  static void Build(const std::string& resourceRoot);
};

}  // namespace InkDojo
