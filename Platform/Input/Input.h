#pragma once

#include <cstdint>
#include <deque>

#include "Core/Vector2.h"

namespace Engine {

// One change of the primary pointer, as a back end or a script reports it.
struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Move;
  Vector2 position;  // screen pixels, origin bottom-left, y up
};

// The primary pointer: mouse button 1 or the first finger. Back ends queue
// events at any time; the frame's input step applies them, so every reader
// sees the same state for the whole frame. A press and a release queued for
// the same frame are both seen (down and up in that frame).
class Input {
 public:
  void Queue(PointerEvent e) { _queue.push_back(e); }
  void QueueDown(Vector2 p) { Queue({PointerEvent::Kind::Down, p}); }
  void QueueMove(Vector2 p) { Queue({PointerEvent::Kind::Move, p}); }
  void QueueUp(Vector2 p) { Queue({PointerEvent::Kind::Up, p}); }

  // The frame's input step.
  void BeginFrame();

  bool GetPointerDown() const { return _down; }  // pressed this frame
  bool GetPointer() const { return _held; }      // held (or pressed) now
  bool GetPointerUp() const { return _up; }      // released this frame
  Vector2 pointerPosition() const { return _position; }

  // The running engine's pointer; a static empty one without an engine.
  static Input& Current();

 private:
  std::deque<PointerEvent> _queue;
  bool _down = false, _held = false, _up = false;
  Vector2 _position;
};

}  // namespace Engine
