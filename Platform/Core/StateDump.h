#pragma once

#include <string>

namespace Engine {

class GameObject;
class Scene;

// Readable state of object trees for tests and debugging, one line per
// object and one per component:
//
//   Enemy [active]
//     Transform position=[0.0,1.5,0.0] rotation=[0.0,0.0,0.0] scale=[1.0,1.0,1.0]
//     EnemyBehaviour isBoss=false _shadow="Enemy/Shadow"
//   Enemy/Shadow [inactive]
//     SpriteRenderer (disabled) sprite="Sprites/Shadow"
class StateDump {
 public:
  static std::string Dump(const GameObject* root);
  static std::string Dump(const Scene& scene);
};

}  // namespace Engine
