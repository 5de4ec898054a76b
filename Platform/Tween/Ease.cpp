/*
 * Looks an ease's name up in the reflection table.
 */
#include "Tween/Ease.h"

namespace Engine {

std::string_view EaseName(Ease ease) {
  for (const auto& [e, name] : ReflectEnum<Ease>::names)
    if (e == ease) return name;
  return "Unknown";
}

}  // namespace Engine
