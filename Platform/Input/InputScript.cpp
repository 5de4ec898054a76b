/*
 * Turns script text into a list of timed events and plays that list into the input queue. Load
 * reads a file and hands its text to Parse, which goes line by line, lets ParseWhen read the first
 * word and appends one event per good line. Feed walks the list with a cursor that only moves
 * forward, so an event is handled once. The list is not sorted: an event that is not due yet holds
 * back those after it, even ones whose own time has come.
 */
#include "Input/InputScript.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "App/Debug.h"
#include "Time/Clock.h"

namespace Engine {

namespace {

// True when the conversion used up the whole text; `end` must point into this same string, as
// strtoll and strtod leave it.
bool WholeText(const std::string& text, const char* end) { return !text.empty() && end == text.c_str() + text.size(); }

}  // namespace

// `when` must not be empty, since its first character picks the form; Parse passes a word it has
// just extracted.
bool InputScript::ParseWhen(const std::string& when, Event& e, std::string& why) {
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would turn
  // an ordinary frame into NEVER.
  errno = 0;
  char* end = nullptr;
  if (when[0] == 'f') {
    const std::string digits = when.substr(1);
    const long long n = std::strtoll(digits.c_str(), &end, 10);
    // strtoll itself would accept a sign or leading space, so the digit test turns away "f+5".
    // Frames start at 1, so "f0" is refused too.
    if (!WholeText(digits, end) || !std::isdigit(static_cast<unsigned char>(digits[0])) || n < 1) {
      why = fmt::format("'{}' is neither seconds nor f<frame>", when);
      return false;
    }
    // A frame past what a 64-bit count holds is one no run reaches.
    e.frame = errno == ERANGE ? NEVER : n;
    return true;
  }
  const double seconds = std::strtod(when.c_str(), &end);
  if (!WholeText(when, end) || std::isspace(static_cast<unsigned char>(when[0]))) {
    why = fmt::format("'{}' is neither seconds nor f<frame>", when);
    return false;
  }
  // strtod accepts "nan", which compares false with everything and would slip past the negative
  // test below.
  if (std::isnan(seconds)) {
    why = fmt::format("'{}' is not a number of seconds", when);
    return false;
  }
  if (seconds < 0) {
    why = fmt::format("'{}' is before start-up", when);
    return false;
  }
  // Beyond what the microsecond clocks count (about 292,000 years), or
  // infinite: a time no run reaches, so the event never fires.
  constexpr double LIMIT_US = 9.2e18;
  // The limit is tested in floating point before the conversion: 0.5 becomes 500000, while 1e30
  // becomes NEVER and is not converted at all.
  e.timeUs = seconds * 1e6 < LIMIT_US ? Clock::ToMicros(seconds) : NEVER;
  return true;
}

InputScript InputScript::Parse(const std::string& text, const std::string& sourceName) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // The cut comes before any word is read, so a '#' ends the line even inside text to type.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::string when, what;
    if (!(in >> when)) continue;  // blank line
    auto bad = [&](const std::string& why) {
      Debug::LogError(fmt::format("{}:{}: {}; line skipped", sourceName, number, why));
    };
    Event e;
    e.line = number;
    std::string why;
    if (!ParseWhen(when, e, why)) {
      bad(why);
      continue;
    }
    if (!(in >> what)) {
      bad("missing event (down, move, up, tap, type or key)");
      continue;
    }
    if (what == "type") {
      std::string rest;
      // Takes the rest of the line instead of one word, so spaces inside the text survive.
      std::getline(in, rest);
      if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
      if (rest.empty()) {
        bad("missing text to type");
        continue;
      }
      e.kind = Event::Kind::Type;
      e.text = std::move(rest);
      script._events.push_back(std::move(e));
      continue;
    }
    if (what == "key") {
      std::string key;
      in >> key;
      if (key == "backspace")
        e.key = TextInputEvent::Kind::Backspace;
      else if (key == "enter")
        e.key = TextInputEvent::Kind::Enter;
      else {
        bad(fmt::format("unknown key '{}' (backspace or enter)", key));
        continue;
      }
      e.kind = Event::Kind::Key;
      script._events.push_back(std::move(e));
      continue;
    }
    if (what == "down")
      e.kind = Event::Kind::Down;
    else if (what == "move")
      e.kind = Event::Kind::Move;
    else if (what == "up")
      e.kind = Event::Kind::Up;
    else if (what == "tap")
      e.kind = Event::Kind::Tap;
    else {
      bad(fmt::format("unknown event '{}'", what));
      continue;
    }
    std::string first;
    if (!(in >> first)) {
      bad("missing position");
      continue;
    }
    float x = 0, y = 0;
    std::istringstream num(first);
    // The whole word must be a number to count as x: "540" does, while "3DPanel" leaves characters
    // over and is taken as a path. This `number` hides the line counter, but bad() still refers to
    // the outer one.
    const bool number = static_cast<bool>(num >> x) && num.eof();
    if (number && (in >> y)) {
      e.position = {x, y};
    } else if (!number) {
      // The path was read as one word, so it ends at the first space.
      e.targetPath = first;
    } else {
      bad("position must be two numbers");
      continue;
    }
    script._events.push_back(std::move(e));
  }
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Debug::LogError(fmt::format("Input script {} could not be read", path));
    return {};
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path);
}

void InputScript::Feed(Input& input, int64_t frame, int64_t realTimeUs) {
  while (_next < _events.size()) {
    const Event& e = _events[_next];
    // A frame number, when present, decides alone. Both tests use <=, so an event whose moment was
    // passed over still fires at the next call.
    bool due = e.frame ? *e.frame <= frame : e.timeUs <= realTimeUs;
    if (!due) return;
    // Moves on before the event is resolved, so a path that is not found is logged once and not
    // tried again every frame.
    ++_next;
    Vector2 p = e.position;
    if (!e.targetPath.empty()) {
      // Without a resolver, every event on a path counts as not found.
      std::optional<Vector2> resolved = _resolver ? _resolver(e.targetPath) : std::nullopt;
      if (!resolved) {
        Debug::LogError(fmt::format("Input script line {}: no object at '{}' to {}", e.line, e.targetPath,
                                    e.kind == Event::Kind::Tap ? "tap" : "touch"));
        continue;
      }
      p = *resolved;
    }
    switch (e.kind) {
      case Event::Kind::Down: input.QueueDown(p); break;
      case Event::Kind::Move: input.QueueMove(p); break;
      case Event::Kind::Up: input.QueueUp(p); break;
      case Event::Kind::Tap:
        // Both halves are queued in one call at the same point, so one input step can show the
        // press and the release together.
        input.QueueDown(p);
        input.QueueUp(p);
        break;
      case Event::Kind::Type: input.QueueText(e.text); break;
      case Event::Kind::Key: input.QueueKey(e.key); break;
    }
  }
}

}  // namespace Engine
