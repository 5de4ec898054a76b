#pragma once

#include <vector>

#include "Services/Haptics.h"

namespace Engine {

// A haptics package for tests: it plays nothing and keeps every pattern it
// was asked for, in order.
class RecordingHaptics : public Haptics {
 public:
  void Play(HapticPattern pattern) override { _played.push_back(pattern); }

  const std::vector<HapticPattern>& played() const { return _played; }
  void Clear() { _played.clear(); }

 private:
  std::vector<HapticPattern> _played;
};

}  // namespace Engine
