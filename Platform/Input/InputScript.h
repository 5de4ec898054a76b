#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/Vector2.h"
#include "Input/Input.h"

namespace Engine {

// A script of timed pointer events, read by tests and by the headless
// runner's --input option. One event per line; '#' starts a comment:
//
//   # when   what  where
//   0.50     down  540 1200     seconds since start-up (real clock)
//   0.55     move  560 1250
//   0.70     up    560 1250
//   f120     tap   540 1200     frame 120: down and up in the same frame
//   f200     tap   Canvas/MenuHome/bPlay   a UI object named by its scene path
//   f201     down  Canvas/MenuGame/MiniGamePanel/Targets/Line3/Attack1   so can down, move and up
//   f210     type  hello world  text for the focused input field (the rest of the line)
//   f211     key   backspace    or enter
//
// Positions are screen pixels with the origin at the bottom-left, y up. An
// event fires in the first frame whose real clock (after that frame's
// advance) has reached its time, or in the frame with that number. Events
// fire in file order. An event on a path is resolved, when it fires, to the
// centre of that object's rectangle (where a moving object is then) by a
// resolver the UI layer installs; an unresolved path is logged and skipped.
// Like a finger, a script reaches the game through the pointer's queue: the
// frame's input step applies every event due and the game sees one position
// per frame, the last. A time or frame no run can reach (1e30, inf,
// f99999999999999999999) is kept and never fires; one that cannot be a time at
// all (nan, a negative time) is logged and skipped.
class InputScript {
 public:
  // The time or frame of an event that never fires.
  static constexpr int64_t NEVER = INT64_MAX;

  struct Event {
    std::optional<int64_t> frame;  // f<N>
    int64_t timeUs = 0;            // otherwise
    enum class Kind { Down, Move, Up, Tap, Type, Key } kind = Kind::Tap;
    Vector2 position;
    std::string targetPath;                                  // an object instead of a position
    std::string text;                                        // Type
    TextInputEvent::Kind key = TextInputEvent::Kind::Enter;  // Key
    int line = 0;
  };

  // Parses `text`; malformed lines are logged with `sourceName` and their
  // line number and skipped.
  static InputScript Parse(const std::string& text, const std::string& sourceName = "input script");
  // Reads and parses a file; a missing file logs an error and gives an empty script.
  static InputScript Load(const std::string& path);

  const std::vector<Event>& Events() const { return _events; }
  bool Finished() const { return _next >= _events.size(); }

  // Turns a scene path into a screen point; installed by the UI layer.
  using PathResolver = std::function<std::optional<Vector2>(const std::string& path)>;
  void SetResolver(PathResolver resolver) { _resolver = std::move(resolver); }

  // Queues into `input` every event due in the frame numbered `frame` whose
  // real clock will read `realTimeUs`.
  void Feed(Input& input, int64_t frame, int64_t realTimeUs);

 private:
  // The time or frame of one line; false with `why` when it is neither.
  static bool ParseWhen(const std::string& when, Event& e, std::string& why);

  std::vector<Event> _events;
  size_t _next = 0;
  PathResolver _resolver;
};

}  // namespace Engine
