#pragma once

#include <string>

#include "Core/Reflector.h"

namespace Engine {

// The reflected fields of one object as readable text for tests and
// debugging: `name=value` pairs in Reflect order, values as compact JSON,
// references as the target's scene path, assets as their resource path.
class Dumper : public Reflector {
 public:
  Dumper();

  template <class T>
  std::string DumpFields(T& source) {
    Json obj = Json::object();
    _mode = Mode::Write;
    _out = &obj;
    source.Reflect(*this);
    _out = nullptr;
    return Format(obj);
  }

 private:
  static std::string Format(const Json& fields);
};

}  // namespace Engine
