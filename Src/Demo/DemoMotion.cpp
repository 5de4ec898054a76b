/*
 * Places the object every frame from the elapsed game time and the local position saved in Start,
 * so no error builds up between frames.
 */
#include "Demo/DemoMotion.h"

#include <cmath>

#include "Core/Reflector.h"
#include "Core/Transform.h"
#include "Time/Time.h"

namespace InkDojo {

void DemoMotion::Reflect(Engine::Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("drift", drift);
  r.Field("bob", bob);
}

void DemoMotion::Start() { _origin = transform()->localPosition(); }

void DemoMotion::Update() {
  float t = static_cast<float>(Engine::Time::time());
  Engine::Vector3 p = _origin;
  p.x += drift * t;
  // Clouds wrap round so the sky never empties.
  if (drift != 0) {
    // fmod keeps its input's sign: x = 7 gives 1 and lands at -5; x = -7 gives -1, becomes 11 and
    // lands at 5.
    float wrapped = std::fmod(p.x + 6, 12.0f);
    p.x = (wrapped < 0 ? wrapped + 12 : wrapped) - 6;
  }
  p.y += bob * std::sin(t * 3.0f + _origin.x);
  transform()->SetLocalPosition(p);
}

}  // namespace InkDojo
