#pragma once

#include <memory>
#include <string>

#include "Core/Behaviour.h"
#include "Core/Color.h"
#include "Core/PendingPose.h"

namespace Engine {

class Reflector;

class Sprite;

// Draws a sprite in the world at its transform, seen through the main camera.
// Lower sorting layers draw first, then lower sorting orders; equal keys keep
// hierarchy order (parents before children, siblings in order).
class SpriteRenderer final : public Behaviour, public PoseTarget {
 public:
  std::shared_ptr<Sprite> sprite;
  // An animator's colour keys may be waiting to be written (see PendingPose).
  Color color() const { return Settled(_color); }
  void SetColor(Color c) { SettleAndSet(_color, c); }
  bool flipX = false;
  bool flipY = false;
  int sortingLayer = 0;
  int sortingOrder = 0;

  std::string TypeName() const override { return "SpriteRenderer"; }
  void Reflect(Reflector& r) override;

 private:
  Color _color = Color::White();
};

}  // namespace Engine
