#pragma once

#include <vector>

#include "Core/Reflector.h"

namespace Engine {

// Copies the reflected fields of an original onto its clone. References to
// objects of the cloned tree (those in the remap table) follow the clones;
// references outside it stay as they were.
class Cloner : public Reflector {
 public:
  explicit Cloner(const RemapTable& remap);

  // `from` and `to` are of the same type; each field of `to` receives the
  // value of the same field of `from`.
  template <class T>
  void Copy(T& from, T& to) {
    _fields.clear();
    _captured = &_fields;
    _mode = Mode::Capture;
    from.Reflect(*this);
    _mode = Mode::Apply;
    _applyIndex = 0;
    to.Reflect(*this);
  }

 private:
  std::vector<Captured> _fields;
};

}  // namespace Engine
