/*
 * Reads a whole-number pair from a two-element array or an object with x and y, and writes it back
 * as an array.
 */
#include "Core/Vector2Int.h"

#include <fmt/format.h>

#include "Core/Reflector.h"

namespace Engine {

bool ReflectValue<Vector2Int>::Read(ValueReader& in, const Json& j, Vector2Int& value) {
  // Works on a copy, so a failure halfway leaves `value` untouched. Starting from (1, 3), { "x": 5
  // } gives (5, 3), and an empty object succeeds without changing anything.
  Vector2Int v = value;
  if (j.is_array()) {
    if (j.size() != 2) {
      in.WrongType(j, "a pair of whole numbers [x, y]");
      return false;
    }
    if (!in.ReadElement(j, 0, v.x) || !in.ReadElement(j, 1, v.y)) return false;
  } else if (j.is_object()) {
    for (const auto& [key, member] : j.get_ref<const Json::object_t&>()) {
      int* axis = key == "x" ? &v.x : key == "y" ? &v.y : nullptr;
      if (!axis) {
        in.ErrorAt(key, fmt::format("unknown field '{}' of a pair of whole numbers", key));
        return false;
      }
      if (!in.ReadMember(key, member, *axis)) return false;
    }
  } else {
    in.WrongType(j, "a pair of whole numbers [x, y]");
    return false;
  }
  value = v;
  return true;
}

Json ReflectValue<Vector2Int>::Write(const Vector2Int& value) { return Json::array({value.x, value.y}); }

}  // namespace Engine
