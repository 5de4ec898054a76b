#pragma once

#include <string>

namespace InkDojo {

// The drawing timer's label, "04:50": whole seconds, then hundredths, each at
// least two digits. Anything not a number or below zero shows as zero.
class TimerText {
 public:
  static std::string Format(float seconds);
};

}  // namespace InkDojo
