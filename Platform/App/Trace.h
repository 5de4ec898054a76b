#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// The headless runner's trace: one JSON object per line, each stamped with
// the frame number and the game time, for end-to-end tests and simulations.
// Layers above report what happened ("state", "hub", "attribution",
// "analytics"); log lines join it as kind "log" while it is open. Closed, it
// costs one branch per call.
class Trace {
 public:
  // Truncates and opens `path`; false (and a log line) when it cannot.
  static bool Open(const std::string& path);
  static void Close();
  static bool IsOpen();

  // Writes {"frame":F,"time":T,"kind":kind, ...fields}, fields in their own order.
  static void Write(std::string_view kind, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
};

}  // namespace Engine
