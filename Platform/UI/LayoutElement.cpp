/*
 * Passes a child's layout wishes to the reflector by name; unset ones go through as the negative
 * numbers they hold.
 */
#include "UI/LayoutElement.h"

#include "UI/UIReflect.h"

namespace Engine {

void LayoutElement::Reflect(Reflector& r) {
  r.Field("ignoreLayout", ignoreLayout);
  r.Field("minWidth", minWidth);
  r.Field("minHeight", minHeight);
  r.Field("preferredWidth", preferredWidth);
  r.Field("preferredHeight", preferredHeight);
  r.Field("flexibleWidth", flexibleWidth);
  r.Field("flexibleHeight", flexibleHeight);
}

}  // namespace Engine
