#include "Anim/AnimationBindings.h"

#include "Core/Transform.h"

namespace Engine {

namespace {
using AxisMember = float Vector3::*;
constexpr std::pair<const char*, AxisMember> AXES[] = {{".x", &Vector3::x}, {".y", &Vector3::y}, {".z", &Vector3::z}};

int IndexOf(AxisMember axis) { return axis == &Vector3::x ? 0 : axis == &Vector3::y ? 1 : 2; }
}  // namespace

AnimationBindings& AnimationBindings::Instance() {
  static AnimationBindings instance;
  return instance;
}

AnimationBindings::AnimationBindings() {
  for (auto [suffix, axis] : AXES) {
    RegisterComponentFloat<Transform>(
        "Transform", std::string("localPosition") + suffix, [axis](Transform& t) { return t.localPosition.*axis; },
        [axis](Transform& t, float v) { t.localPosition.*axis = v; });
    RegisterComponentFloat<Transform>(
        "Transform", std::string("localScale") + suffix, [axis](Transform& t) { return t.localScale.*axis; },
        [axis](Transform& t, float v) { t.localScale.*axis = v; });
    RegisterComponentFloat<Transform>(
        "Transform", std::string("localEulerAngles") + suffix,
        [axis](Transform& t) { return t.localEulerAngles().*axis; },
        [index = IndexOf(axis)](Transform& t, float v) {
          t.SetLocalEulerAngles(t.localRotation.EulerAnglesWith(index, v));
        });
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
