#pragma once

#include "Core/Reflector.h"

namespace Engine {

// Writes reflected fields to JSON in the order Reflect lists them. Empty
// optionals and references are null; references inside the tree under
// `root` are written relative to it, others from the scene's roots ("/A/B");
// assets by their resource path.
class JsonWriter : public Reflector {
 public:
  explicit JsonWriter(GameObject* root = nullptr);

  // The fields of anything with a Reflect method, as one JSON object.
  template <class T>
  Json WriteObject(T& source) {
    Json obj = Json::object();
    _mode = Mode::Write;
    _out = &obj;
    source.Reflect(*this);
    _out = nullptr;
    return obj;
  }

  // Any reflectable value.
  template <class T>
  Json Write(const T& value) {
    return WriteValue(value);
  }
};

}  // namespace Engine
