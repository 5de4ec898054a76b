#pragma once

#include <concepts>
#include <string_view>

#include "Core/Json.h"

namespace Engine {

class ValueReader;

// How a value type of its own reads, writes, copies and dumps itself in
// reflection. Specialise it next to the type; every visitor (JsonReader,
// JsonWriter, Cloner, the state dump) then handles fields of that type, and
// vectors, maps and optionals of them, like the built-in ones.
//
//   template <>
//   struct Engine::ReflectValue<Vector2Int> {
//     static bool Read(ValueReader& in, const Json& j, Vector2Int& value);
//     static Json Write(const Vector2Int& value);
//   };
//
// Read sets `value` from `j` and returns true, or leaves `value` as it was,
// reports the problem through `in` (which names the file and the JSON path)
// and returns false. Write gives the form Read accepts. Two optional
// members:
//   static Json Dump(const T&);            the state dump's text (else Write)
//   static void Copy(T& to, const T& from); cloning (else assignment)
template <class T>
struct ReflectValue;

template <class T>
concept CustomValue = requires(ValueReader& in, const Json& j, T& value, const T& constant) {
  { ReflectValue<T>::Read(in, j, value) } -> std::convertible_to<bool>;
  { ReflectValue<T>::Write(constant) } -> std::convertible_to<Json>;
};

template <class T>
concept CustomValueDump = CustomValue<T> && requires(const T& constant) {
  { ReflectValue<T>::Dump(constant) } -> std::convertible_to<Json>;
};

template <class T>
concept CustomValueCopy = CustomValue<T> && requires(T& to, const T& from) {
  ReflectValue<T>::Copy(to, from);
};

}  // namespace Engine
