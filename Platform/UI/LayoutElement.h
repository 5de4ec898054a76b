#pragma once

#include "Core/Behaviour.h"

namespace Engine {

class Reflector;

// A child's wishes to the layout group above it. Negative values are unset:
// a child without a value has minimum and preferred size 0 and flexible 0.
class LayoutElement : public Behaviour {
 public:
  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;

  std::string TypeName() const override { return "LayoutElement"; }
  void Reflect(Reflector& r) override;
};

}  // namespace Engine
