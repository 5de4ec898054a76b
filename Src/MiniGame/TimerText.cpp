#include "MiniGame/TimerText.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace InkDojo {

namespace {

// The label changes every drawing frame, so the common case (a whole number
// of a few digits) is written by hand: the same digits "{:.0f}" gives for an
// integral float. Negative zero ("-0") and values past 2^53 keep the general
// formatter.
void AppendPart(std::string& out, float v) {
  if (!(v >= 0)) v = 0;
  v = std::fmin(v, std::numeric_limits<float>::max());
  if (v <= 9) out += '0';
  if (std::signbit(v) || v >= 9007199254740992.0f) {
    out += fmt::format("{:.0f}", v);
    return;
  }
  char digits[20];
  int n = 0;
  auto whole = static_cast<uint64_t>(v);
  do {
    digits[n++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  while (n > 0) out += digits[--n];
}

}  // namespace

std::string TimerText::Format(float seconds) {
  const float s = std::floor(seconds);
  const float c = std::floor((seconds - s) * 100);
  std::string out;
  AppendPart(out, s);
  out += ':';
  AppendPart(out, c);
  return out;
}

}  // namespace InkDojo
