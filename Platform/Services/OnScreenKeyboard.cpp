/*
 * Holds the text and status of one keyboard; edits all pass through SetText, which enforces the
 * limit and the closed state.
 */
#include "Services/OnScreenKeyboard.h"

#include <utility>

namespace Engine {

namespace {

// Byte length of the first `limit` code points of `s`.
size_t CodePointPrefix(const std::string& s, int limit) {
  // Continuation bytes stay with their lead byte: for "aéb" and limit 2, i goes 0, 1, 3.
  size_t i = 0;
  for (int n = 0; i < s.size() && n < limit; ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

}  // namespace

// The initial text is cut to the limit too.
OnScreenKeyboard::OnScreenKeyboard(KeyboardRequest request) : _request(std::move(request)) { SetText(_request.text); }

void OnScreenKeyboard::SetText(const std::string& text) {
  if (!active()) return;
  _text = _request.characterLimit > 0 ? text.substr(0, CodePointPrefix(text, _request.characterLimit)) : text;
}

void OnScreenKeyboard::Backspace() {
  // Steps over continuation bytes, then the lead byte; empty text stays empty.
  size_t cut = _text.size();
  while (cut > 0 && (static_cast<unsigned char>(_text[cut - 1]) & 0xC0) == 0x80) --cut;
  if (cut > 0) --cut;
  SetText(_text.substr(0, cut));
}

void OnScreenKeyboard::Close(Status status) {
  if (!active() || status == Status::Visible) return;
  _status = status;
}

}  // namespace Engine
