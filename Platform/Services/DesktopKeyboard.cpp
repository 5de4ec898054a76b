#include "Services/DesktopKeyboard.h"

namespace Engine {

std::shared_ptr<OnScreenKeyboard> DesktopKeyboard::Open(const KeyboardRequest& request) {
  _requests.push_back(request);
  if (!available) return nullptr;
  if (_last) _last->Close(OnScreenKeyboard::Status::LostFocus);
  _last = std::make_shared<OnScreenKeyboard>(request);
  return _last;
}

void DesktopKeyboard::Type(const std::string& text) {
  if (_last) _last->SetText(text);
}

void DesktopKeyboard::Confirm() {
  if (_last) _last->Close(OnScreenKeyboard::Status::Done);
}

void DesktopKeyboard::Cancel() {
  if (_last) _last->Close(OnScreenKeyboard::Status::Canceled);
}

}  // namespace Engine
