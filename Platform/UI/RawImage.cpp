/*
 * Reflects the base graphic's fields first, then the texture where compiled in, and uvRect.
 */
#include "UI/RawImage.h"

#include "UI/UIReflect.h"

namespace Engine {

void RawImage::Reflect(Reflector& r) {
  Graphic::Reflect(r);
#if INKDOJO_UI_HAS_TEXTURE
  r.Field("texture", texture);
#endif
  r.Field("uvRect", uvRect);
}

}  // namespace Engine
