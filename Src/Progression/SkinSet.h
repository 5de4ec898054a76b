#pragma once

#include <memory>
#include <vector>

#include "Core/Ref.h"
#include "Core/Reflector.h"
#include "Render/Sprite.h"
#include "Render/SpriteRenderer.h"

namespace InkDojo {

// One look of the fighter for one upgrade: pieces switched on, pieces
// switched off, and optionally a new picture for the hands.
struct SkinSet {
  std::vector<Engine::Ref<Engine::SpriteRenderer>> display;
  std::vector<Engine::Ref<Engine::SpriteRenderer>> hide;
  std::shared_ptr<Engine::Sprite> replaceHandsSprite;

  void Reflect(Engine::Reflector& r) {
    r.Field("display", display);
    r.Field("hide", hide);
    r.Field("replaceHandsSprite", replaceHandsSprite);
  }
};

}  // namespace InkDojo
