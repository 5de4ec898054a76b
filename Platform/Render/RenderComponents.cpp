/*
 * Makes the render components known by name to the component registry, and SpriteRenderer's colour
 * and sprite to the animation bindings. Colour goes through a getter and a setter, while the
 * sprite gets a pair of callbacks made for one object: one loads a sprite by path, the other
 * restores the first.
 */
#include "Render/RenderComponents.h"

#include "Anim/AnimationBindings.h"
#include "Core/ComponentRegistry.h"
#include "Core/Ref.h"
#include "Render/Camera.h"
#include "Render/SortingGroup.h"
#include "Render/Sprite.h"
#include "Render/SpriteRenderer.h"
#include "Resources/Resources.h"

namespace Engine {

void RegisterRenderComponents() {
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<SortingGroup>("SortingGroup");

  auto& bindings = AnimationBindings::Instance();
  bindings.RegisterColor<SpriteRenderer>(
      "SpriteRenderer", "color", [](const SpriteRenderer& r) { return r.color(); },
      [](SpriteRenderer& r, Color c) { r.SetColor(c); });
  bindings.RegisterReference("SpriteRenderer", "sprite", [](GameObject& go) -> std::optional<ReferenceBinding> {
    auto* r = go.GetComponent<SpriteRenderer>();
    if (!r) return std::nullopt;
    // The callbacks can outlive the renderer, so they hold a Ref and do nothing once Get returns
    // null.
    Ref<SpriteRenderer> ref(r);
    // The sprite it had when first bound is what the animator puts back.
    std::shared_ptr<Sprite> before = r->sprite;
    return ReferenceBinding{[ref](const std::string& path) {
                              if (SpriteRenderer* t = ref.Get()) t->sprite = Resources::Load<Sprite>(path);
                            },
                            [ref, before]() {
                              if (SpriteRenderer* t = ref.Get()) t->sprite = before;
                            }};
  });
}

}  // namespace Engine
