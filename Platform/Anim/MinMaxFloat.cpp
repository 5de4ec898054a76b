/*
 * Converts a constant or a range to and from JSON, as a plain number or a two-element array,
 * choosing the written form by whether `max` is set.
 */
#include "Anim/MinMaxFloat.h"

#include "Core/Reflector.h"

namespace Engine {

bool ReflectValue<MinMaxFloat>::Read(ValueReader& in, const Json& j, MinMaxFloat& value) {
  if (j.is_number()) {
    float constant = 0;
    if (!in.Read(j, constant)) return false;
    value = MinMaxFloat(constant);
    return true;
  }
  if (j.is_array() && j.size() == 2) {
    float low = 0, high = 0;
    // Both ends go into locals first, so a failed read leaves `value` unchanged.
    if (!in.ReadElement(j, 0, low) || !in.ReadElement(j, 1, high)) return false;
    value = MinMaxFloat::Between(low, high);
    return true;
  }
  in.WrongType(j, "a number or a range [min, max]");
  return false;
}

Json ReflectValue<MinMaxFloat>::Write(const MinMaxFloat& value) {
  if (!value.max) return Reflector::WriteFloat(value.min);
  return Json::array({Reflector::WriteFloat(value.min), Reflector::WriteFloat(*value.max)});
}

}  // namespace Engine
