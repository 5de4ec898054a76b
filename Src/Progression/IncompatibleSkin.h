#pragma once

#include <vector>

#include "Core/Ref.h"
#include "Core/Reflector.h"
#include "Render/SpriteRenderer.h"

namespace InkDojo {

// Pieces that give way to `replaceBy` when it is shown as they are put on.
struct IncompatibleSkin {
  std::vector<Engine::Ref<Engine::SpriteRenderer>> incompatibles;
  Engine::Ref<Engine::SpriteRenderer> replaceBy;

  void Reflect(Engine::Reflector& r) {
    r.Field("incompatibles", incompatibles);
    r.Field("replaceBy", replaceBy);
  }
};

}  // namespace InkDojo
