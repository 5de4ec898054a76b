/*
 * Makes the UI known to two engine registries: the component registry, which maps type names to
 * classes, and the animation bindings, which let clips drive a widget's colour or an image's
 * sprite. One call does both. The names are plain strings that content refers to, so changing one
 * breaks the content that uses it.
 */
#include "UI/UIComponents.h"

#include "Anim/AnimationBindings.h"
#include "Core/ComponentRegistry.h"
#include "Core/Ref.h"
#include "Render/Sprite.h"
#include "Resources/Resources.h"
#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/CanvasScaler.h"
#include "UI/Dropdown.h"
#include "UI/EventSystem.h"
#include "UI/HorizontalLayoutGroup.h"
#include "UI/Image.h"
#include "UI/InputField.h"
#include "UI/LayoutElement.h"
#include "UI/RawImage.h"
#include "UI/RectTransform.h"
#include "UI/Slider.h"
#include "UI/Text.h"
#include "UI/Toggle.h"
#include "UI/VerticalLayoutGroup.h"

namespace Engine {

namespace {
// One binding per concrete type, each under its own name, although all of them reach the same kind
// of color member.
template <class T>
void RegisterGraphicColor(const char* type) {
  AnimationBindings::Instance().RegisterColor<T>(
      type, "color", [](T& g) { return g.color; }, [](T& g, Color c) { g.color = c; });
}

void RegisterUIBindings() {
  RegisterGraphicColor<Graphic>("Graphic");
  RegisterGraphicColor<Image>("Image");
  RegisterGraphicColor<RawImage>("RawImage");
  RegisterGraphicColor<Text>("Text");
  // A sprite is a reference chosen by resource path, not a number to blend, so it is bound as a
  // pair of functions: one sets the sprite from a path, the other restores it.
  AnimationBindings::Instance().RegisterReference(
      "Image", "sprite", [](GameObject& go) -> std::optional<ReferenceBinding> {
        auto* image = go.GetComponent<Image>();
        // An object without an Image gets no binding.
        if (!image) return std::nullopt;
        // The functions may be called after the image is destroyed, so they hold a Ref and look
        // the image up each time; a missing one is skipped.
        Ref<Image> ref(image);
        // The sprite it had when first bound is what the animator puts back.
        std::shared_ptr<Sprite> before = image->sprite;
        return ReferenceBinding{[ref](const std::string& path) {
                                  if (Image* t = ref.Get()) t->sprite = Resources::Load<Sprite>(path);
                                },
                                [ref, before]() {
                                  // The captured shared pointer keeps the earlier sprite alive for
                                  // as long as the binding exists, even when nothing else uses it.
                                  if (Image* t = ref.Get()) t->sprite = before;
                                }};
      });
}
}  // namespace

void RegisterUIComponents() {
  RegisterUIBindings();
  // RectTransform takes the place of an object's transform, so it has its own registration call.
  ComponentRegistry::RegisterTransform<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<EventSystem>("EventSystem");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<RawImage>("RawImage");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<Dropdown>("Dropdown");
  ComponentRegistry::Register<LayoutElement>("LayoutElement");
  ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
}

}  // namespace Engine
