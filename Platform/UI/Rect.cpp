/*
 * Reflects a rectangle as four separate numbers, corner first, then size.
 */
#include "UI/Rect.h"

#include "UI/UIReflect.h"

namespace Engine {

void Rect::Reflect(Reflector& r) {
  r.Field("x", x);
  r.Field("y", y);
  r.Field("width", width);
  r.Field("height", height);
}

}  // namespace Engine
