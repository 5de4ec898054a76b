#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Core/Color.h"
#include "Core/GameObject.h"
#include "Core/PendingPose.h"
#include "Core/Ref.h"
#include "Core/Transform.h"

namespace Engine {

// A float property of one object that a clip drives: how to write it and how
// to read it (the animator keeps the value it found, to put it back).
struct FloatBinding {
  std::function<void(float)> set;
  std::function<float()> get;
  // For a plain write to an object that can hold a pending pose: that
  // object, while it lives (the animator may then write it later).
  std::function<PoseTarget*()> poseTarget = {};
};

// The built-in transform properties. The animator writes these itself
// instead of through a bound function: rigs key them on every bone, every
// frame. Each is written and read exactly as its registered binding does.
enum class TransformProperty : uint8_t {
  None,
  PositionX,
  PositionY,
  PositionZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  EulerX,
  EulerY,
  EulerZ,
};

inline Vector3 WithAxis(Vector3 v, int axis, float value) {
  (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
  return v;
}

inline void WriteTransformProperty(Transform& t, TransformProperty p, float v) {
  switch (p) {
    case TransformProperty::PositionX: t.SetLocalPosition(WithAxis(t.localPosition(), 0, v)); break;
    case TransformProperty::PositionY: t.SetLocalPosition(WithAxis(t.localPosition(), 1, v)); break;
    case TransformProperty::PositionZ: t.SetLocalPosition(WithAxis(t.localPosition(), 2, v)); break;
    case TransformProperty::ScaleX: t.SetLocalScale(WithAxis(t.localScale(), 0, v)); break;
    case TransformProperty::ScaleY: t.SetLocalScale(WithAxis(t.localScale(), 1, v)); break;
    case TransformProperty::ScaleZ: t.SetLocalScale(WithAxis(t.localScale(), 2, v)); break;
    case TransformProperty::EulerX: t.SetLocalEulerAngles(t.localRotation().EulerAnglesWith(0, v)); break;
    case TransformProperty::EulerY: t.SetLocalEulerAngles(t.localRotation().EulerAnglesWith(1, v)); break;
    case TransformProperty::EulerZ: t.SetLocalRotation(t.localRotation().WithEulerZ(v)); break;
    case TransformProperty::None: break;
  }
}

inline float ReadTransformProperty(const Transform& t, TransformProperty p) {
  switch (p) {
    case TransformProperty::PositionX: return t.localPosition().x;
    case TransformProperty::PositionY: return t.localPosition().y;
    case TransformProperty::PositionZ: return t.localPosition().z;
    case TransformProperty::ScaleX: return t.localScale().x;
    case TransformProperty::ScaleY: return t.localScale().y;
    case TransformProperty::ScaleZ: return t.localScale().z;
    case TransformProperty::EulerX: return t.localEulerAngles().x;
    case TransformProperty::EulerY: return t.localEulerAngles().y;
    case TransformProperty::EulerZ: return t.localEulerAngles().z;
    case TransformProperty::None: break;
  }
  return 0;
}

// A property that takes an asset by path (a sprite swap): how to switch it and
// how to put back what was there before the animator touched it.
struct ReferenceBinding {
  std::function<void(const std::string& assetPath)> set;
  std::function<void()> restore;
};

// The properties animation clips can key, by component type name and property
// name ("Transform", "localPosition.x"). Each layer registers its own from its
// type-registration step, so the animator names no render or UI class:
//
//   AnimationBindings::Instance().RegisterColor<SpriteRenderer>("SpriteRenderer", "color",
//       [](const SpriteRenderer& r) { return r.color(); }, [](SpriteRenderer& r, Color c) { r.SetColor(c); });
//
// Built in: Transform localPosition.{x,y,z}, localEulerAngles.{x,y,z} and
// localScale.{x,y,z}; GameObject active (a value above 0.5 is active).
// A binder returns nothing when the object lacks the component. Bound
// setters hold Refs, so a destroyed target is skipped, never touched.
class AnimationBindings {
 public:
  using FloatBinder = std::function<std::optional<FloatBinding>(GameObject&)>;
  using ReferenceBinder = std::function<std::optional<ReferenceBinding>(GameObject&)>;

  static AnimationBindings& Instance();

  void RegisterFloat(std::string type, std::string property, FloatBinder binder);
  void RegisterReference(std::string type, std::string property, ReferenceBinder binder);

  // A float field of component T.
  template <class T>
  void RegisterComponentFloat(std::string type, std::string property, std::function<float(T&)> get,
                              std::function<void(T&, float)> set) {
    RegisterFloat(std::move(type), std::move(property), [get, set](GameObject& go) -> std::optional<FloatBinding> {
      T* c = go.GetComponent<T>();
      if (!c) return std::nullopt;
      Ref<T> ref(c);
      return FloatBinding{[ref, set](float v) {
                            if (T* t = ref.Get()) set(*t, v);
                          },
                          [ref, get]() {
                            T* t = ref.Get();
                            return t ? get(*t) : 0.0f;
                          }};
    });
  }

  // A colour of component T as four keyable channels: property.r, .g, .b, .a.
  // `get` (T&) -> Color and `set` (T&, Color) are kept as they are, not as
  // stored functions, so a bound channel writes the field directly. Both
  // must only read and write the colour (the channels count as plain writes).
  template <class T, class Get, class Set>
  void RegisterColor(const std::string& type, const std::string& property, Get get, Set set) {
    static constexpr float Color::*CHANNELS[] = {&Color::r, &Color::g, &Color::b, &Color::a};
    static constexpr const char* SUFFIX[] = {".r", ".g", ".b", ".a"};
    // Bound straight to the colour's accessors: hurt flashes key two channels
    // of every part of a rig, every frame.
    for (int i = 0; i < 4; ++i) {
      float Color::*channel = CHANNELS[i];
      const std::string name = property + SUFFIX[i];
      RegisterFloat(type, name, [get, set, channel](GameObject& go) -> std::optional<FloatBinding> {
        T* c = go.GetComponent<T>();
        if (!c) return std::nullopt;
        Ref<T> ref(c);
        FloatBinding b{[ref, get, set, channel](float v) {
                         if (T* t = ref.Get()) {
                           Color col = get(*t);
                           col.*channel = v;
                           set(*t, col);
                         }
                       },
                       [ref, get, channel]() {
                         T* t = ref.Get();
                         return t ? get(*t).*channel : 0.0f;
                       },
                       {}};
        if constexpr (std::is_base_of_v<PoseTarget, T>) b.poseTarget = [ref]() -> PoseTarget* { return ref.Get(); };
        return b;
      });
      _floats.find(Key(type, name))->second.plain = true;
    }
  }

  struct FloatEntry {
    FloatBinder binder;
    // Which built-in transform property the binder writes; None for any
    // other binder, including one registered over a built-in name.
    TransformProperty direct = TransformProperty::None;
    // A write of one field and nothing else (no hook, nothing read): the
    // animator may write it while the clip's transform tracks wait.
    bool plain = false;
  };

  const FloatBinder* FindFloat(std::string_view type, std::string_view property) const;
  const FloatEntry* FindFloatEntry(std::string_view type, std::string_view property) const;
  const ReferenceBinder* FindReference(std::string_view type, std::string_view property) const;
  // Grows with every registration: what was looked up before may have changed.
  uint64_t generation() const { return _generation; }

 private:
  AnimationBindings();
  using Key = std::pair<std::string, std::string>;
  std::map<Key, FloatEntry, std::less<>> _floats;
  std::map<Key, ReferenceBinder, std::less<>> _references;
  uint64_t _generation = 0;
};

}  // namespace Engine
