#pragma once

#include <string_view>
#include <utility>

namespace Engine {

// Names of an enumeration's members for reflection. Specialise it next to the
// enumeration; JSON then reads a member by name or by integer value and
// writes it by name. Without a specialisation the value reads and writes as
// an integer.
//
//   template <>
//   struct Engine::ReflectEnum<Facing> {
//     static constexpr std::pair<Facing, std::string_view> names[] = {
//         {Facing::Left, "Left"}, {Facing::Right, "Right"}};
//   };
template <class E>
struct ReflectEnum;

template <class E>
concept NamedEnum = requires {
  ReflectEnum<E>::names;
};

}  // namespace Engine
