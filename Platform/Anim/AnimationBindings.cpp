#include "Anim/AnimationBindings.h"

#include "Core/Transform.h"

namespace Engine {

namespace {
using AxisMember = float Vector3::*;
constexpr std::pair<const char*, AxisMember> AXES[] = {{".x", &Vector3::x}, {".y", &Vector3::y}, {".z", &Vector3::z}};

int IndexOf(AxisMember axis) { return axis == &Vector3::x ? 0 : axis == &Vector3::y ? 1 : 2; }

// A transform property written straight from the bound setter: rigs write
// these for every bone every frame, so no second call through a stored
// function sits between the animator and the field.
template <class Set, class Get>
AnimationBindings::FloatBinder TransformBinder(Set set, Get get) {
  return [set, get](GameObject& go) -> std::optional<FloatBinding> {
    Transform* c = go.transform();
    if (!c) return std::nullopt;
    Ref<Transform> ref(c);
    return FloatBinding{[ref, set](float v) {
                          if (Transform* t = ref.Get()) set(*t, v);
                        },
                        [ref, get]() {
                          Transform* t = ref.Get();
                          return t ? get(*t) : 0.0f;
                        }};
  };
}
}  // namespace

AnimationBindings& AnimationBindings::Instance() {
  static AnimationBindings instance;
  return instance;
}

AnimationBindings::AnimationBindings() {
  for (auto [suffix, axis] : AXES) {
    RegisterFloat("Transform", std::string("localPosition") + suffix,
                  TransformBinder([axis](Transform& t, float v) { t.localPosition.*axis = v; },
                                  [axis](Transform& t) { return t.localPosition.*axis; }));
    RegisterFloat("Transform", std::string("localScale") + suffix,
                  TransformBinder([axis](Transform& t, float v) { t.localScale.*axis = v; },
                                  [axis](Transform& t) { return t.localScale.*axis; }));
    RegisterFloat("Transform", std::string("localEulerAngles") + suffix,
                  TransformBinder(
                      [index = IndexOf(axis)](Transform& t, float v) {
                        if (index == 2)
                          t.localRotation = t.localRotation.WithEulerZ(v);
                        else
                          t.SetLocalEulerAngles(t.localRotation.EulerAnglesWith(index, v));
                      },
                      [axis](Transform& t) { return t.localEulerAngles().*axis; }));
  }
  RegisterFloat("GameObject", "active", [](GameObject& go) -> std::optional<FloatBinding> {
    Ref<GameObject> ref(&go);
    return FloatBinding{[ref](float v) {
                          if (GameObject* g = ref.Get()) g->SetActive(v > 0.5f);
                        },
                        [ref]() {
                          GameObject* g = ref.Get();
                          return g && g->activeSelf() ? 1.0f : 0.0f;
                        }};
  });
}

void AnimationBindings::RegisterFloat(std::string type, std::string property, FloatBinder binder) {
  _floats[{std::move(type), std::move(property)}] = std::move(binder);
}

void AnimationBindings::RegisterReference(std::string type, std::string property, ReferenceBinder binder) {
  _references[{std::move(type), std::move(property)}] = std::move(binder);
}

const AnimationBindings::FloatBinder* AnimationBindings::FindFloat(std::string_view type,
                                                                   std::string_view property) const {
  auto it = _floats.find(Key(type, property));
  return it == _floats.end() ? nullptr : &it->second;
}

const AnimationBindings::ReferenceBinder* AnimationBindings::FindReference(std::string_view type,
                                                                           std::string_view property) const {
  auto it = _references.find(Key(type, property));
  return it == _references.end() ? nullptr : &it->second;
}

}  // namespace Engine
