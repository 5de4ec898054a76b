#pragma once

#include <string>

#include "Core/Behaviour.h"

namespace Engine {

class Reflector;

// Sorts every renderer below it as one unit: the group takes its place among
// the others by its own layer and order, and the renderers inside sort among
// themselves only. A character made of parts stays whole in front of or
// behind another.
class SortingGroup final : public Behaviour {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;

  std::string TypeName() const override { return "SortingGroup"; }
  void Reflect(Reflector& r) override;
};

}  // namespace Engine
