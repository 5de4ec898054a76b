/*
 * Hands the renderer's fields to a Reflector, settling a waiting animator colour before _color is
 * passed by direct reference.
 */
#include "Render/SpriteRenderer.h"

#include "Core/Reflector.h"
#include "Render/Sprite.h"

namespace Engine {

void SpriteRenderer::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("sprite", sprite);
  SettlePose();
  r.Field("color", _color);
  r.Field("flipX", flipX);
  r.Field("flipY", flipY);
  r.Field("sortingLayer", sortingLayer);
  r.Field("sortingOrder", sortingOrder);
}

}  // namespace Engine
