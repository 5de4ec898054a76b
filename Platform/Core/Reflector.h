#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Core/Color.h"
#include "Core/GameObject.h"
#include "Core/Json.h"
#include "Core/Quaternion.h"
#include "Core/Ref.h"
#include "Core/ReflectEnum.h"
#include "Core/ReflectValue.h"
#include "Core/RemapTable.h"
#include "Core/Transform.h"
#include "Core/Vector2.h"
#include "Core/Vector3.h"
#include "Resources/Resources.h"

namespace Engine {

class Reflector;

// A plain record that reflects its fields: any struct or class, not an engine
// object, with `void Reflect(Reflector&)`.
template <class T>
concept ReflectedRecord = !std::is_base_of_v<Object, T> && requires(T & t, Reflector& r) {
  t.Reflect(r);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsAssetPtr : std::false_type {};
template <class T>
struct IsAssetPtr<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Object, T>> {};

// Walks the designer-set fields a class lists in its Reflect method:
//
//   void Reflect(Reflector& r) override {
//     r.Field("targetRadius", targetRadius);
//     r.Field("_shadow", _shadow);   // Ref<GameObject>: { "ref": "Shadow" }
//   }
//
// Supported field types: bool, integers, float, double, std::string, enums
// (see ReflectEnum), Vector2, Vector3, Color, Quaternion (Euler degrees in
// JSON), any type with a ReflectValue specialisation (Vector2Int,
// MinMaxFloat), std::vector and std::map<std::string, T> and std::optional of
// any of these, plain records with their own Reflect, Ref<T> to game objects,
// transforms and components, and std::shared_ptr<T> to assets loaded through
// Resources ({ "asset": "Sprites/Shadow" }), and raw Json values. A derived
// class calls its base's Reflect first, then lists its own fields.
//
// One list drives every visitor: JsonReader (loading; only named fields are
// set), JsonWriter (saving, in Reflect order), Cloner (copying a live
// component onto its clone with references remapped) and Dumper (the state
// dump). Field names must outlive the Reflect call (string literals do).
class Reflector {
 public:
  enum class Mode { Read, Write, Capture, Apply };

  virtual ~Reflector() = default;
  Reflector(const Reflector&) = delete;
  Reflector& operator=(const Reflector&) = delete;

  Mode mode() const { return _mode; }
  bool IsReading() const { return _mode == Mode::Read; }

  template <class T>
  void Field(std::string_view name, T& value);

  // The shortest number that reads back as the same float (0.1f is 0.1, not
  // its double expansion); null for NaN.
  static Json WriteFloat(double v);

 protected:
  friend class ValueReader;
  explicit Reflector(Mode mode) : _mode(mode) {}

  struct PathSegment {
    std::string_view key;
    int64_t index = -1;  // an array index when key is empty
  };
  struct Captured {
    const void* value;
    const std::type_info* type;
  };

  // Reading.
  template <class T>
  void ReadValue(const Json& j, T& value);
  template <class T>
  void ReadRecord(const Json& j, T& value);
  // Fields of the object `j` that no Reflect call asked for.
  void ReportUnknown(const Json& j, std::initializer_list<std::string_view> reserved = {});
  void Error(std::string_view message);
  void WrongType(const Json& j, std::string_view expected);
  static const Json* FindMember(const Json& obj, std::string_view name);
  bool ReadNumber(const Json& j, double& out);
  bool ReadFloats(const Json& j, float* out, int minCount, int maxCount);
  bool ReadColor(const Json& j, Color& out);
  // { "ref": "path", "component": "Type" } to the object it names; nullptr
  // (logged) when it does not resolve.
  GameObject* ResolveRef(const Json& j, std::string& componentName);
  Component* FindComponentNamed(GameObject* go, std::string_view typeName);
  const std::string* AssetPathOf(const Json& j);
  void AssetNotFound(std::string_view assetPath, std::string_view typeName);
  void EnumNameUnknown(std::string_view given, const std::vector<std::string_view>& known);

  // Writing.
  template <class T>
  Json WriteValue(const T& value);
  Json WriteRef(const Object* target, bool asComponent);
  Json WriteAsset(const Object* asset);

  // Cloning.
  template <class T>
  void CopyValue(T& dst, const T& src);
  template <class T>
  void CopyRecord(T& dst, const T& src);

  Mode _mode;
  // Read state.
  const Json* _in = nullptr;
  std::vector<std::string_view> _consumed;
  size_t _found = 0;  // members of _in some field has read
  std::vector<PathSegment> _path;
  std::string_view _file = "JSON";  // named in every message
  std::string_view _prefix;         // JSON pointer of the object being read
  std::string_view _typeName;       // for "unknown field 'x' of Type"
  int _errors = 0;
  // Refs resolve and write relative to this tree root (the root of the file
  // being read); relative paths are looked up from _holder up to it.
  GameObject* _root = nullptr;
  GameObject* _holder = nullptr;
  std::string_view _lastRef;  // path of the reference being resolved
  // Write state.
  Json* _out = nullptr;
  bool _dumpStyle = false;
  // Clone state.
  std::vector<Captured>* _captured = nullptr;
  size_t _applyIndex = 0;
  const RemapTable* _remap = nullptr;

 private:
  struct PathScope {
    PathScope(Reflector& r, std::string_view key) : _r(r) { _r._path.push_back({key, -1}); }
    PathScope(Reflector& r, int64_t index) : _r(r) { _r._path.push_back({{}, index}); }
    ~PathScope() { _r._path.pop_back(); }
    Reflector& _r;
  };
};

// What a ReflectValue specialisation reads with: the reader's own checks and
// messages, which name the file and the JSON path of the value.
class ValueReader {
 public:
  // Reads any reflectable value; false (logged) when `j` is not one.
  template <class T>
  bool Read(const Json& j, T& out) {
    int before = _r._errors;
    _r.ReadValue(j, out);
    return _r._errors == before;
  }
  // The same for `j[index]`, whose index is named in messages.
  template <class T>
  bool ReadElement(const Json& j, size_t index, T& out) {
    Reflector::PathScope scope(_r, static_cast<int64_t>(index));
    return Read(j[index], out);
  }
  // The same for the member `key` of an object, named in messages.
  template <class T>
  bool ReadMember(std::string_view key, const Json& member, T& out) {
    Reflector::PathScope scope(_r, key);
    return Read(member, out);
  }
  // "expected <what>, got <type> <excerpt>".
  void WrongType(const Json& j, std::string_view expected) { _r.WrongType(j, expected); }
  void Error(std::string_view message) { _r.Error(message); }
  // A problem with the member `key` of the object being read.
  void ErrorAt(std::string_view key, std::string_view message) {
    Reflector::PathScope scope(_r, key);
    _r.Error(message);
  }

 private:
  friend class Reflector;
  explicit ValueReader(Reflector& r) : _r(r) {}
  Reflector& _r;
};

// ---------------------------------------------------------------- dispatch

template <class T>
void Reflector::Field(std::string_view name, T& value) {
  switch (_mode) {
    case Mode::Read: {
      _consumed.push_back(name);
      if (!_in) return;
      if (const Json* j = FindMember(*_in, name)) {
        ++_found;
        PathScope scope(*this, name);
        ReadValue(*j, value);
      }
      return;
    }
    case Mode::Write:
      if (_out) (*_out)[std::string(name)] = WriteValue(value);
      return;
    case Mode::Capture: _captured->push_back({&value, &typeid(T)}); return;
    case Mode::Apply: {
      if (_applyIndex >= _captured->size()) return;
      const Captured& c = (*_captured)[_applyIndex++];
      if (*c.type == typeid(T)) CopyValue(value, *static_cast<const T*>(c.value));
      return;
    }
  }
}

// ----------------------------------------------------------------- reading

template <class T>
void Reflector::ReadValue(const Json& j, T& value) {
  if constexpr (CustomValue<T>) {
    ValueReader in(*this);
    ReflectValue<T>::Read(in, j, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean())
      value = j.get<bool>();
    else
      WrongType(j, "a boolean");
  } else if constexpr (std::is_integral_v<T>) {
    // Whole numbers only, and only those the field can hold.
    bool ok = false;
    if (j.is_number_unsigned()) {
      uint64_t u = j.get<uint64_t>();
      ok = std::in_range<T>(u);
      if (ok) value = static_cast<T>(u);
    } else if (j.is_number_integer()) {
      int64_t i = j.get<int64_t>();
      ok = std::in_range<T>(i);
      if (ok) value = static_cast<T>(i);
    } else if (j.is_number_float()) {
      double d = j.get<double>();
      ok = d >= -9.0e18 && d <= 9.0e18 && d == static_cast<double>(static_cast<int64_t>(d)) &&
           std::in_range<T>(static_cast<int64_t>(d));
      if (ok) value = static_cast<T>(static_cast<int64_t>(d));
    }
    if (!ok) WrongType(j, j.is_number_integer() ? "a whole number the field can hold" : "a whole number");
  } else if constexpr (std::is_floating_point_v<T>) {
    double d = 0;
    if (!ReadNumber(j, d)) return;
    if constexpr (std::is_same_v<T, float>) {
      if (d > 3.4e38 || d < -3.4e38) {
        WrongType(j, "a number in the range of a float");
        return;
      }
    }
    value = static_cast<T>(d);
  } else if constexpr (std::is_same_v<T, Json>) {
    value = j;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_string())
      value = j.get_ref<const std::string&>();
    else
      WrongType(j, "a string");
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    if (j.is_number()) {
      U raw{};
      int before = _errors;
      ReadValue(j, raw);
      if (_errors == before) value = static_cast<T>(raw);
    } else if (FlagsEnum<T> && j.is_array()) {
      if constexpr (FlagsEnum<T>) {
        U bits{};
        for (size_t i = 0; i < j.size(); ++i) {
          PathScope scope(*this, static_cast<int64_t>(i));
          T one{};
          if (!j[i].is_string()) {
            WrongType(j[i], "a member name");
            return;
          }
          int before = _errors;
          ReadValue(j[i], one);
          if (_errors != before) return;
          bits = static_cast<U>(bits | static_cast<U>(one));
        }
        value = static_cast<T>(bits);
      }
    } else if (j.is_string()) {
      if constexpr (NamedEnum<T>) {
        const std::string& s = j.get_ref<const std::string&>();
        for (const auto& [e, n] : ReflectEnum<T>::names)
          if (n == s) {
            value = e;
            return;
          }
        std::vector<std::string_view> known;
        for (const auto& [e, n] : ReflectEnum<T>::names) known.push_back(n);
        EnumNameUnknown(s, known);
      } else {
        WrongType(j, "an integer (this enumeration has no names)");
      }
    } else {
      WrongType(j, "an enumeration name or integer");
    }
  } else if constexpr (std::is_same_v<T, Vector2>) {
    float f[3] = {value.x, value.y, 0};
    if (ReadFloats(j, f, 2, 3)) value = {f[0], f[1]};
  } else if constexpr (std::is_same_v<T, Vector3>) {
    float f[3] = {value.x, value.y, value.z};
    if (ReadFloats(j, f, 2, 3)) value = {f[0], f[1], f[2]};
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    float f[3] = {0, 0, 0};  // all three angles are required
    if (ReadFloats(j, f, 3, 3)) value = Quaternion::Euler(f[0], f[1], f[2]);
  } else if constexpr (std::is_same_v<T, Color>) {
    ReadColor(j, value);
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      value.reset();
    } else {
      typename T::value_type inner = value.value_or(typename T::value_type{});
      int before = _errors;
      ReadValue(j, inner);
      if (_errors == before) value = std::move(inner);
    }
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) {
      WrongType(j, "an array");
      return;
    }
    value.clear();
    value.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      PathScope scope(*this, static_cast<int64_t>(i));
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        bool b = false;
        ReadValue(j[i], b);
        value[i] = b;
      } else {
        ReadValue(j[i], value[i]);
      }
    }
  } else if constexpr (IsStringMap<T>::value) {
    if (!j.is_object()) {
      WrongType(j, "an object");
      return;
    }
    value.clear();
    for (const auto& [k, v] : j.items()) {
      PathScope scope(*this, std::string_view(k));
      ReadValue(v, value[k]);
    }
  } else if constexpr (IsRef<T>::value) {
    using Target = std::remove_cvref_t<decltype(*value.Get())>;
    if (j.is_null()) {
      value.Reset();
      return;
    }
    std::string componentName;
    GameObject* go = ResolveRef(j, componentName);
    if (!go) return;
    Target* target = nullptr;
    if constexpr (std::is_same_v<Target, GameObject>) {
      target = go;
    } else if constexpr (std::is_base_of_v<Transform, Target>) {
      target = dynamic_cast<Target*>(go->transform());
    } else {
      static_assert(std::is_base_of_v<Component, Target>, "Ref fields point at game objects or components");
      if (!componentName.empty()) {
        Component* named = FindComponentNamed(go, componentName);
        if (!named) return;  // logged
        target = dynamic_cast<Target*>(named);
      } else
        target = go->GetComponent<Target>();
    }
    if (!target) {
      Error(componentName.empty()
                ? "reference '" + std::string(_lastRef) + "' has no component of the field's type"
                : "reference '" + std::string(_lastRef) + "': " + componentName + " is not of the field's type");
      return;
    }
    value = Ref<Target>(target);
  } else if constexpr (IsAssetPtr<T>::value) {
    using Asset = typename T::element_type;
    if (j.is_null()) {
      value.reset();
      return;
    }
    const std::string* path = AssetPathOf(j);
    if (!path) return;
    auto asset = Resources::TryLoad<Asset>(*path);
    if (!asset) {
      AssetNotFound(*path, Resources::TypeNameOf<Asset>());
      return;
    }
    value = std::move(asset);
  } else if constexpr (ReflectedRecord<T>) {
    ReadRecord(j, value);
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be reflected");
  }
}

template <class T>
void Reflector::ReadRecord(const Json& j, T& value) {
  if (!j.is_object()) {
    WrongType(j, "an object");
    return;
  }
  const Json* savedIn = _in;
  std::vector<std::string_view> savedConsumed;
  savedConsumed.swap(_consumed);
  size_t savedFound = _found;
  _found = 0;
  _in = &j;
  value.Reflect(*this);
  ReportUnknown(j);
  _in = savedIn;
  _found = savedFound;
  _consumed.swap(savedConsumed);
}

// ----------------------------------------------------------------- writing

template <class T>
Json Reflector::WriteValue(const T& value) {
  if constexpr (CustomValueDump<T>) {
    return _dumpStyle ? Json(ReflectValue<T>::Dump(value)) : Json(ReflectValue<T>::Write(value));
  } else if constexpr (CustomValue<T>) {
    return ReflectValue<T>::Write(value);
  } else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, std::string> ||
                       std::is_same_v<T, Json>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return WriteFloat(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return Json(static_cast<double>(value));
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (FlagsEnum<T>) {
      using U = std::underlying_type_t<T>;
      U bits = static_cast<U>(value), covered{};
      Json arr = Json::array();
      for (const auto& [e, n] : ReflectEnum<T>::names) {
        U b = static_cast<U>(e);
        if (b != 0 && (bits & b) == b) {
          arr.push_back(std::string(n));
          covered = static_cast<U>(covered | b);
        }
      }
      if (covered == bits) return arr;
      return Json(static_cast<int64_t>(value));
    } else if constexpr (NamedEnum<T>) {
      for (const auto& [e, n] : ReflectEnum<T>::names)
        if (e == value) return Json(std::string(n));
    }
    return Json(static_cast<int64_t>(value));
  } else if constexpr (std::is_same_v<T, Vector2>) {
    return Json::array({WriteFloat(value.x), WriteFloat(value.y)});
  } else if constexpr (std::is_same_v<T, Vector3>) {
    return Json::array({WriteFloat(value.x), WriteFloat(value.y), WriteFloat(value.z)});
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    Vector3 e = value.EulerAngles();
    return Json::array({WriteFloat(e.x), WriteFloat(e.y), WriteFloat(e.z)});
  } else if constexpr (std::is_same_v<T, Color>) {
    return Json::array({WriteFloat(value.r), WriteFloat(value.g), WriteFloat(value.b), WriteFloat(value.a)});
  } else if constexpr (IsOptional<T>::value) {
    return value ? WriteValue(*value) : Json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    Json arr = Json::array();
    for (const auto& v : value) {
      if constexpr (std::is_same_v<typename T::value_type, bool>)
        arr.push_back(Json(static_cast<bool>(v)));
      else
        arr.push_back(WriteValue(v));
    }
    return arr;
  } else if constexpr (IsStringMap<T>::value) {
    Json obj = Json::object();
    for (const auto& [k, v] : value) obj[k] = WriteValue(v);
    return obj;
  } else if constexpr (IsRef<T>::value) {
    using Target = std::remove_cvref_t<decltype(*value.Get())>;
    constexpr bool asComponent = !std::is_same_v<Target, GameObject> && !std::is_base_of_v<Transform, Target>;
    return WriteRef(value.Get(), asComponent);
  } else if constexpr (IsAssetPtr<T>::value) {
    return WriteAsset(value.get());
  } else if constexpr (ReflectedRecord<T>) {
    Json obj = Json::object();
    Json* saved = _out;
    _out = &obj;
    const_cast<T&>(value).Reflect(*this);
    _out = saved;
    return obj;
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be reflected");
  }
}

// ----------------------------------------------------------------- cloning

template <class T>
void Reflector::CopyValue(T& dst, const T& src) {
  if constexpr (CustomValueCopy<T>) {
    ReflectValue<T>::Copy(dst, src);
  } else if constexpr (CustomValue<T>) {
    dst = src;
  } else if constexpr (IsRef<T>::value) {
    using Target = std::remove_cvref_t<decltype(*src.Get())>;
    const Target* from = src.Get();
    if (!from || !_remap) {
      dst = src;
      return;
    }
    dst = Ref<Target>(dynamic_cast<Target*>(_remap->Map(from)));
  } else if constexpr (IsOptional<T>::value) {
    if (!src) {
      dst.reset();
    } else {
      if (!dst) dst.emplace();
      CopyValue(*dst, *src);
    }
  } else if constexpr (IsVector<T>::value) {
    if constexpr (std::is_same_v<typename T::value_type, bool>) {
      dst = src;
    } else {
      dst.resize(src.size());
      for (size_t i = 0; i < src.size(); ++i) CopyValue(dst[i], src[i]);
    }
  } else if constexpr (IsStringMap<T>::value) {
    dst.clear();
    for (const auto& [k, v] : src) CopyValue(dst[k], v);
  } else if constexpr (ReflectedRecord<T>) {
    CopyRecord(dst, src);
  } else {
    dst = src;
  }
}

template <class T>
void Reflector::CopyRecord(T& dst, const T& src) {
  std::vector<Captured> fields;
  std::vector<Captured>* saved = _captured;
  size_t savedIndex = _applyIndex;
  Mode savedMode = _mode;
  _captured = &fields;
  _mode = Mode::Capture;
  const_cast<T&>(src).Reflect(*this);
  _mode = Mode::Apply;
  _applyIndex = 0;
  dst.Reflect(*this);
  _mode = savedMode;
  _captured = saved;
  _applyIndex = savedIndex;
}

}  // namespace Engine
