#pragma once

#include <vector>

#include "App/Debug.h"

namespace Engine {

// Collects the warnings and errors logged while it lives, in order, for code
// that has to answer for what a step logged (a content check, a loader
// probe). Captures nest: each one sees every entry logged in its lifetime.
// Main thread only, as the log is.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return _entries; }
  // Hands over what was caught so far and starts again empty.
  std::vector<LogEntry> Take();

 private:
  std::vector<LogEntry> _entries;
  int _listener = 0;
};

}  // namespace Engine
