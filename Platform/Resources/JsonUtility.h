#pragma once

#include <string>
#include <string_view>

#include "Core/JsonReader.h"
#include "Core/JsonWriter.h"

namespace Engine {

// JSON text to and from reflected plain classes (anything with
// `void Reflect(Reflector&)`, and the containers Reflector supports), fields
// matched by name. Reading sets only the fields the text names; unknown
// fields and values of the wrong type are logged ("<source>: /path: ...")
// and skipped. Writing follows Reflect order; empty optionals are null.
class JsonUtility {
 public:
  template <class T>
  static T FromJson(std::string_view text, std::string_view source = "JSON") {
    T value{};
    FromJsonOverwrite(text, value, source);
    return value;
  }
  // Reads into an existing value; false when the text did not parse or had
  // problems (all logged).
  template <class T>
  static bool FromJsonOverwrite(std::string_view text, T& value, std::string_view source = "JSON") {
    Json doc;
    if (!Parse(text, source, doc)) return false;
    JsonReader reader(source);
    reader.Read(doc, value);
    return reader.errors() == 0;
  }
  template <class T>
  static std::string ToJson(const T& value, bool pretty = false) {
    JsonWriter writer;
    return Dump(writer.Write(value), pretty);
  }

  // Parses `text` (see JsonText: never throws, linear, depth-limited); on
  // failure logs "<source>: JSON does not parse: <why>".
  static bool Parse(std::string_view text, std::string_view source, Json& out);
  // Never throws, also on invalid UTF-8 (replaced).
  static std::string Dump(const Json& j, bool pretty = false);
};

}  // namespace Engine
