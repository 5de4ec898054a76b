#include "UI/LayoutElement.h"

#include "UI/UIReflect.h"

namespace Engine {

void LayoutElement::Reflect(Reflector& r) {
#if INKDOJO_UI_REFLECT
  r.Field("ignoreLayout", ignoreLayout);
  r.Field("minWidth", minWidth);
  r.Field("minHeight", minHeight);
  r.Field("preferredWidth", preferredWidth);
  r.Field("preferredHeight", preferredHeight);
  r.Field("flexibleWidth", flexibleWidth);
  r.Field("flexibleHeight", flexibleHeight);
#else
  (void)r;
#endif
}

}  // namespace Engine
