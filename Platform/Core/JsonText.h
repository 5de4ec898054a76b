#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Core/Json.h"

namespace Engine {

// The one way JSON text enters and leaves the program: content, stored
// objects, records for the server and the server's answers.
//
// Parse never throws and never aborts: any failure (bad syntax, a number
// outside double range, nesting past MAX_DEPTH, running out of memory) is one
// error line "<source>: JSON does not parse: <why>" and a false result with
// `out` null. The tree is built bottom-up, each member moved once into its
// parent, so the time is linear in the text; the library's own builder copies
// a deep child whenever its parent's member list grows, which is quadratic
// in the depth and recursive enough to overflow the stack.
//
// Dump never throws either: bytes that are not UTF-8 become U+FFFD.
class JsonText {
 public:
  // Deeper than any content needs (a prefab is cut at 200 objects, about 400
  // levels of JSON, and that cut must stay reachable), shallow enough for
  // every recursive walk of the tree afterwards.
  static constexpr int MAX_DEPTH = 1000;

  static bool Parse(std::string_view text, std::string_view source, Json& out);
  static bool Parse(std::string_view text, std::string_view source, nlohmann::json& out);
  // Parses without logging; `why` says what went wrong.
  static bool TryParse(std::string_view text, Json& out, std::string& why);
  static bool TryParse(std::string_view text, nlohmann::json& out, std::string& why);

  static std::string Dump(const Json& j, int indent = -1);
  static std::string Dump(const nlohmann::json& j, int indent = -1);
};

}  // namespace Engine
