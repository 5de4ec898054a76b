#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::Utf8 {

// Byte length of the code point starting with `lead` (1 for stray bytes, so
// broken text still advances).
constexpr size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Byte offset of the code point after the one at `i`, never past the end.
inline size_t Next(std::string_view s, size_t i) {
  size_t n = i + SequenceLength(static_cast<unsigned char>(s[i]));
  return n > s.size() ? s.size() : n;
}

inline size_t Count(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i = Next(s, i)) ++n;
  return n;
}

// The first `count` code points.
inline std::string_view Prefix(std::string_view s, size_t count) {
  size_t i = 0;
  while (count-- > 0 && i < s.size()) i = Next(s, i);
  return s.substr(0, i);
}

// Removes the last code point; false when `s` was empty.
inline bool PopBack(std::string& s) {
  if (s.empty()) return false;
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
  return true;
}

}  // namespace Engine::Utf8
