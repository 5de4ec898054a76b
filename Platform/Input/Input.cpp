#include "Input/Input.h"

#include "App/EngineLoop.h"

namespace Engine {

void Input::BeginFrame() {
  _textEvents.clear();
  _textEvents.swap(_textQueue);
  _down = false;
  _up = false;
  // A press after a release in the same frame waits for the next frame, so a
  // reader never sees up before down.
  while (!_queue.empty()) {
    const PointerEvent& e = _queue.front();
    if (e.kind == PointerEvent::Kind::Down) {
      if (_down || _up) break;
      _down = true;
      _held = true;
    } else if (e.kind == PointerEvent::Kind::Up) {
      if (!_held) {
        _queue.pop_front();
        continue;
      }
      if (_up) break;
      _up = true;
      _held = false;
    }
    _position = e.position;
    _queue.pop_front();
  }
}

Input& Input::Current() {
  if (EngineLoop* e = EngineLoop::Current()) return e->input();
  static Input none;
  return none;
}

}  // namespace Engine
