/*
 * Turns an object's reflected fields into text: a field x of 1 and y of 2 give "x=1 y=2".
 */
#include "Core/Dumper.h"

#include "Core/JsonText.h"

namespace Engine {

Dumper::Dumper() : Reflector(Mode::Write) { _dumpStyle = true; }

std::string Dumper::Format(const Json& fields) {
  std::string out;
  for (const auto& [key, value] : fields.items()) {
    if (!out.empty()) out += ' ';
    out += key;
    out += '=';
    out += JsonText::Dump(value);
  }
  return out;
}

}  // namespace Engine
