#include "UI/Rect.h"

#include "UI/UIReflect.h"

namespace Engine {

void Rect::Reflect(Reflector& r) {
#if INKDOJO_UI_REFLECT
  r.Field("x", x);
  r.Field("y", y);
  r.Field("width", width);
  r.Field("height", height);
#else
  (void)r;
#endif
}

}  // namespace Engine
