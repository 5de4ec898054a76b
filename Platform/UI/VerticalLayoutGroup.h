#pragma once

#include "UI/HorizontalOrVerticalLayoutGroup.h"

namespace Engine {

// Children in a column, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  bool isVertical() const override { return true; }
  std::string TypeName() const override { return "VerticalLayoutGroup"; }
};

}  // namespace Engine
