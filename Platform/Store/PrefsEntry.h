#pragma once

#include <string>

namespace Engine {

// One stored value as the store lists it (dumps, tools). Only the field that
// matches `type` is meaningful.
struct PrefsEntry {
  std::string key;
  enum class Type { Int, Float, String } type = Type::Int;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

}  // namespace Engine
