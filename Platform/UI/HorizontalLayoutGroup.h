#pragma once

#include "UI/HorizontalOrVerticalLayoutGroup.h"

namespace Engine {

// Children in a row, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  bool isVertical() const override { return false; }
  std::string TypeName() const override { return "HorizontalLayoutGroup"; }
};

}  // namespace Engine
