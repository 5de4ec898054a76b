#include "Input/InputScript.h"

#include <fstream>
#include <sstream>

#include "App/Debug.h"
#include "Time/Clock.h"

namespace Engine {

InputScript InputScript::Parse(const std::string& text, const std::string& sourceName) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::string when, what;
    if (!(in >> when)) continue;  // blank line
    auto bad = [&](const std::string& why) {
      Debug::LogError(fmt::format("{}:{}: {}; line skipped", sourceName, number, why));
    };
    Event e;
    e.line = number;
    try {
      size_t used = 0;
      if (when[0] == 'f') {
        e.frame = std::stoll(when.substr(1), &used);
        if (used + 1 != when.size() || *e.frame < 1) throw std::invalid_argument("frame");
      } else {
        double seconds = std::stod(when, &used);
        if (used != when.size() || seconds < 0) throw std::invalid_argument("time");
        e.timeUs = Clock::ToMicros(seconds);
      }
    } catch (const std::exception&) {
      bad(fmt::format("'{}' is neither seconds nor f<frame>", when));
      continue;
    }
    if (!(in >> what)) {
      bad("missing event (down, move, up, tap, type or key)");
      continue;
    }
    if (what == "type") {
      std::string rest;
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
    if (num >> x && num.eof() && (in >> y)) {
      e.position = {x, y};
    } else if (e.kind == Event::Kind::Tap) {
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
    bool due = e.frame ? *e.frame <= frame : e.timeUs <= realTimeUs;
    if (!due) return;
    ++_next;
    Vector2 p = e.position;
    if (!e.targetPath.empty()) {
      std::optional<Vector2> resolved = _resolver ? _resolver(e.targetPath) : std::nullopt;
      if (!resolved) {
        Debug::LogError(fmt::format("Input script line {}: no object at '{}' to tap", e.line, e.targetPath));
        continue;
      }
      p = *resolved;
    }
    switch (e.kind) {
      case Event::Kind::Down: input.QueueDown(p); break;
      case Event::Kind::Move: input.QueueMove(p); break;
      case Event::Kind::Up: input.QueueUp(p); break;
      case Event::Kind::Tap:
        input.QueueDown(p);
        input.QueueUp(p);
        break;
      case Event::Kind::Type: input.QueueText(e.text); break;
      case Event::Kind::Key: input.QueueKey(e.key); break;
    }
  }
}

}  // namespace Engine
