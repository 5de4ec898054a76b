#pragma once

#include <string>

#include "Services/KeyboardType.h"

namespace Engine {

// What a caller asks the keyboard to show.
struct KeyboardRequest {
  std::string text;
  KeyboardType type = KeyboardType::Default;
  bool autocorrection = true;
  bool multiline = false;
  bool secure = false;
  bool alert = false;
  std::string placeholder;
  int characterLimit = 0;  // 0: no limit
};

// One opened on-screen keyboard, shared between the service that shows it
// and the caller polling it. It is Visible until the player confirms (Done),
// cancels (Canceled) or the overlay loses focus (LostFocus); after that it
// never changes again.
class OnScreenKeyboard {
 public:
  enum class Status { Visible, Done, Canceled, LostFocus };

  explicit OnScreenKeyboard(KeyboardRequest request);

  const KeyboardRequest& request() const { return _request; }
  const std::string& text() const { return _text; }
  Status status() const { return _status; }
  bool active() const { return _status == Status::Visible; }

  // Typing: the text is cut to the request's character limit (in UTF-8 code
  // points); ignored once the keyboard has closed.
  void SetText(const std::string& text);
  // Takes the last character (a whole UTF-8 code point) off.
  void Backspace();
  // Closes with `status` (Visible is ignored); only the first close counts.
  void Close(Status status);

 private:
  KeyboardRequest _request;
  std::string _text;
  Status _status = Status::Visible;
};

}  // namespace Engine
