#pragma once

namespace Engine {

// The layout an on-screen keyboard offers first. Desktop stand-ins record it;
// phones pick their key set from it.
enum class KeyboardType {
  Default,
  AsciiCapable,
  NumbersAndPunctuation,
  Url,
  NumberPad,
  PhonePad,
  NamePhonePad,
  EmailAddress,
  Social,
  Search,
  DecimalPad,
};

}  // namespace Engine
