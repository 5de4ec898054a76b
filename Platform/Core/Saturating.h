#pragma once

#include <climits>
#include <cstdint>

namespace Engine {

// Stored counters stop at the ends of their range instead of wrapping: a
// counter read back from a store someone has edited may already sit at
// INT_MAX, and one more must not turn it negative.
constexpr int SaturatingAdd(int a, int b) {
  int64_t sum = static_cast<int64_t>(a) + b;
  return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

}  // namespace Engine
