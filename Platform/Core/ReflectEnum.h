#pragma once

#include <concepts>
#include <string_view>
#include <utility>

namespace Engine {

// Names of an enumeration's members for reflection. Specialise it in the
// header that declares the enumeration, so every file that reflects it sees
// the names (one that does not would read integers only, and disagree with
// the others); JSON then reads a member by name or by integer value and
// writes it by name. Without a specialisation the value reads and writes as
// an integer.
//
//   template <>
//   struct Engine::ReflectEnum<Facing> {
//     static constexpr std::pair<Facing, std::string_view> names[] = {
//         {Facing::Left, "Left"}, {Facing::Right, "Right"}};
//   };
//
// A flags enumeration (members are bits, combined with |) also sets
// `static constexpr bool flags = true;` and then reads and writes as an
// array of member names, ["Ads", "Sound"]; an integer still reads.
template <class E>
struct ReflectEnum;

template <class E>
concept NamedEnum = requires {
  ReflectEnum<E>::names;
};

template <class E>
concept FlagsEnum = NamedEnum<E> && requires {
  { ReflectEnum<E>::flags } -> std::convertible_to<bool>;
} && ReflectEnum<E>::flags;

}  // namespace Engine
