/*
 * Keeps one shared table from a type name and property name to a binder, a function that turns a
 * GameObject into a setter and getter for that object. A caller looks the binder up, runs it once
 * per object, then uses the returned pair. The constructor fills in the built-in entries. A later
 * registration under the same names replaces the entry and raises the generation count, which
 * tells holders of earlier lookups to repeat them.
 */
#include "Anim/AnimationBindings.h"

#include "Core/Transform.h"

namespace Engine {

namespace {
// A transform property written straight from the bound setter: rigs write
// these for every bone every frame, so no second call through a stored
// function sits between the animator and the field.
AnimationBindings::FloatBinder TransformBinder(TransformProperty p) {
  return [p](GameObject& go) -> std::optional<FloatBinding> {
    Transform* c = go.transform();
    if (!c) return std::nullopt;
    // The setter and getter outlive this call, so they hold a Ref and ask it for the object on
    // every use; a bare pointer would dangle once the transform is destroyed.
    Ref<Transform> ref(c);
    return FloatBinding{[ref, p](float v) {
                          if (Transform* t = ref.Get()) WriteTransformProperty(*t, p, v);
                        },
                        [ref, p]() {
                          Transform* t = ref.Get();
                          return t ? ReadTransformProperty(*t, p) : 0.0f;
                        }};
  };
}
}  // namespace

AnimationBindings& AnimationBindings::Instance() {
  // Built on first use, so the built-in entries are in place before any outside registration can
  // run and override one.
  static AnimationBindings instance;
  return instance;
}

AnimationBindings::AnimationBindings() {
  using P = TransformProperty;
  const std::pair<const char*, P> BUILT_IN[] = {
      {"localPosition.x", P::PositionX}, {"localScale.x", P::ScaleX}, {"localEulerAngles.x", P::EulerX},
      {"localPosition.y", P::PositionY}, {"localScale.y", P::ScaleY}, {"localEulerAngles.y", P::EulerY},
      {"localPosition.z", P::PositionZ}, {"localScale.z", P::ScaleZ}, {"localEulerAngles.z", P::EulerZ},
  };
  for (auto [property, p] : BUILT_IN) {
    RegisterFloat("Transform", property, TransformBinder(p));
    // Must follow RegisterFloat, which resets the entry's direct field to None. That reset is also
    // what makes a custom binder registered over a built-in name take effect.
    _floats[{"Transform", property}].direct = p;
  }
  RegisterFloat("GameObject", "active", [](GameObject& go) -> std::optional<FloatBinding> {
    Ref<GameObject> ref(&go);
    return FloatBinding{[ref](float v) {
                          // A float curve passes through values between 0 and 1, so the switch
                          // happens past the middle: 0.5 is still inactive, 0.51 is active.
                          if (GameObject* g = ref.Get()) g->SetActive(v > 0.5f);
                        },
                        [ref]() {
                          GameObject* g = ref.Get();
                          return g && g->activeSelf() ? 1.0f : 0.0f;
                        }};
  });
}

void AnimationBindings::RegisterFloat(std::string type, std::string property, FloatBinder binder) {
  _floats[{std::move(type), std::move(property)}] = {std::move(binder), TransformProperty::None, false};
  ++_generation;
}

void AnimationBindings::RegisterReference(std::string type, std::string property, ReferenceBinder binder) {
  _references[{std::move(type), std::move(property)}] = std::move(binder);
  ++_generation;
}

const AnimationBindings::FloatBinder* AnimationBindings::FindFloat(std::string_view type,
                                                                   std::string_view property) const {
  const FloatEntry* e = FindFloatEntry(type, property);
  return e ? &e->binder : nullptr;
}

const AnimationBindings::FloatEntry* AnimationBindings::FindFloatEntry(std::string_view type,
                                                                       std::string_view property) const {
  // The map's keys own their strings, so each lookup builds a Key from both views. Map nodes stay
  // put, so a returned pointer survives later insertions, but registering the same names again
  // changes what it points to.
  auto it = _floats.find(Key(type, property));
  return it == _floats.end() ? nullptr : &it->second;
}

const AnimationBindings::ReferenceBinder* AnimationBindings::FindReference(std::string_view type,
                                                                           std::string_view property) const {
  auto it = _references.find(Key(type, property));
  return it == _references.end() ? nullptr : &it->second;
}

}  // namespace Engine
