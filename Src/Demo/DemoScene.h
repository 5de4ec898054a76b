#pragma once

namespace InkDojo {

// The engine's showcase until the game has screens of its own: a camera over
// a dojo of sprites, an overlay canvas with labels, rich text, gauges,
// widgets and a brush stroke of 500 rotated dabs. Its content is
// Scenes/Demo.scene.json under the resource root.
class DemoScene {
 public:
  static constexpr const char* NAME = "Demo";

  // Registers the demo's component types with the registry.
  static void RegisterComponents();
  // Registers the components and loads the scene into the running engine;
  // false (logged) when the scene file is missing or broken.
  static bool Load();
};

}  // namespace InkDojo
