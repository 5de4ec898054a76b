#include "Core/Dumper.h"

namespace Engine {

Dumper::Dumper() : Reflector(Mode::Write) { _dumpStyle = true; }

std::string Dumper::Format(const Json& fields) {
  std::string out;
  for (const auto& [key, value] : fields.items()) {
    if (!out.empty()) out += ' ';
    out += key;
    out += '=';
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  return out;
}

}  // namespace Engine
