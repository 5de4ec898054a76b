#pragma once

#include <string>

#include "Core/Object.h"

namespace Engine {

// A TrueType file under the resource root (Fonts/Name.ttf). Only its place is
// kept: the text back end opens it once per size it draws with.
class FontFile : public Object {
 public:
  std::string fullPath;
};

}  // namespace Engine
