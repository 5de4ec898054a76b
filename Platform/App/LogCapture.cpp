/*
 * Gathers log entries above Info through a Debug listener holding this object's address, so the
 * destructor must unregister it.
 */
#include "App/LogCapture.h"

#include <utility>

namespace Engine {

LogCapture::LogCapture() {
  _listener = Debug::AddListener([this](const LogEntry& entry) {
    if (entry.level != LogLevel::Info) _entries.push_back(entry);
  });
}

LogCapture::~LogCapture() { Debug::RemoveListener(_listener); }

std::vector<LogEntry> LogCapture::Take() { return std::exchange(_entries, {}); }

}  // namespace Engine
