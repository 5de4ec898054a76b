/*
 * Works out how much of an image's rectangle to draw and which matching part of its texture, and
 * reflects the settings behind that. A fill cuts both by the same fraction along one axis, so the
 * picture is cropped, not squeezed.
 */
#include "UI/Image.h"

#include <algorithm>

#include "UI/RectTransform.h"
#include "UI/UIReflect.h"

namespace Engine {

bool Image::VisibleQuad(Rect& localRect, Rect& uvFraction) const {
  RectTransform* rt = rectTransform();
  localRect = rt ? rt->rect() : Rect{};
  uvFraction = {0, 0, 1, 1};
  if (type != Type::Filled) return localRect.width > 0 && localRect.height > 0;
  float f = std::clamp(fillAmount, 0.0f, 1.0f);
  if (f <= 0) return false;
  bool fromEnd = fillOrigin == FillOrigin::End;
  if (fillMethod == FillMethod::Horizontal) {
    float w = localRect.width * f;
    if (fromEnd) {
      // Reads xMax before the width shrinks. With x -100, width 200 and f 0.25 from the end, w is
      // 50, x becomes 50 and uvFraction.x 0.75.
      localRect.x = localRect.xMax() - w;
      uvFraction.x = 1 - f;
    }
    localRect.width = w;
    uvFraction.width = f;
  } else {
    float h = localRect.height * f;
    if (fromEnd) {
      localRect.y = localRect.yMax() - h;
      uvFraction.y = 1 - f;
    }
    localRect.height = h;
    uvFraction.height = f;
  }
  return localRect.width > 0 && localRect.height > 0;
}

void Image::Reflect(Reflector& r) {
  Graphic::Reflect(r);
#if INKDOJO_UI_HAS_SPRITE
  r.Field("sprite", sprite);
#endif
  // "type" names the component itself in content.
  r.Field("imageType", type);
  r.Field("fillMethod", fillMethod);
  r.Field("fillOrigin", fillOrigin);
  r.Field("fillAmount", fillAmount);
  r.Field("preserveAspect", preserveAspect);
}

}  // namespace Engine
