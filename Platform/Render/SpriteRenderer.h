#pragma once

#include <memory>
#include <string>

#include "Core/Behaviour.h"
#include "Core/Color.h"

namespace Engine {

class Reflector;

class Sprite;

// Draws a sprite in the world at its transform, seen through the main camera.
// Lower sorting layers draw first, then lower sorting orders; equal keys keep
// hierarchy order (parents before children, siblings in order).
class SpriteRenderer final : public Behaviour {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  int sortingLayer = 0;
  int sortingOrder = 0;

  std::string TypeName() const override { return "SpriteRenderer"; }
  void Reflect(Reflector& r) override;
};

}  // namespace Engine
