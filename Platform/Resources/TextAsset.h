#pragma once

#include <string>

#include "Core/Object.h"

namespace Engine {

// The text of a .json or .txt file under the resource root.
class TextAsset : public Object {
 public:
  TextAsset();
  explicit TextAsset(std::string text_);
  ~TextAsset() override;

  std::string text;
};

}  // namespace Engine
