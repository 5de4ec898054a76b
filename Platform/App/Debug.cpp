/*
 * Turns each message into one LogEntry and one text line, then passes them to the sinks held in a
 * single LogState. Log, LogWarning and LogError all go through Write, which serves stderr, the
 * file, the capture and the listeners in that order. The stderr switch and minimum level affect
 * stderr alone. The query methods search the capture, so they see only entries that have been
 * neither cleared nor trimmed.
 */
#include "App/Debug.h"

#include <cstdio>

#include "App/LogFile.h"
#include "Core/Event.h"
#include "Core/Object.h"
#include "Time/Time.h"

namespace Engine {

namespace {
struct LogState {
  std::vector<LogEntry> captured;
  LogFile file;
  bool stderrEnabled = true;
  LogLevel stderrLevel = LogLevel::Info;
  Event<const LogEntry&> listeners;
  // True while listeners are being invoked; Write reads it to keep a nested message from invoking
  // them again.
  bool writing = false;
};

LogState& TheLog() {
  static LogState state;
  return state;
}
}  // namespace

const char* Debug::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
  }
  return "Info";
}

void Debug::Log(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Debug::LogWarning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Debug::LogError(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

void Debug::Write(LogLevel level, std::string_view message, const Object* context) {
  LogState& s = TheLog();
  // The context's name is copied, so the entry does not depend on the object living on.
  LogEntry entry{level, std::string(message), context ? context->name : std::string(), Time::frameCount()};
  std::string line = fmt::format("[{}] {}", LevelName(level), entry.message);
  if (!entry.context.empty()) line += fmt::format(" (on {})", entry.context);
  // The comparison relies on LogLevel being declared from least to most severe.
  if (s.stderrEnabled && level >= s.stderrLevel) std::fprintf(stderr, "%s\n", line.c_str());
  s.file.WriteLine(line);
  // A long session must not grow without bound: past the cap the oldest
  // half goes (tests clear the capture long before that).
  constexpr size_t CAPTURE_CAP = 100000;
  // With 100000 entries held, the first 50000 go and the new one makes 50001. Erasing moves the
  // rest down, so references into Captured() do not survive it.
  if (s.captured.size() >= CAPTURE_CAP) s.captured.erase(s.captured.begin(), s.captured.begin() + CAPTURE_CAP / 2);
  s.captured.push_back(entry);
  // A listener that logs would recurse without end; its lines reach the other sinks only.
  if (!s.writing) {
    s.writing = true;
    s.listeners.Invoke(entry);
    s.writing = false;
  }
}

void Debug::SetLogFile(const std::string& path) {
  LogState& s = TheLog();
  // The old file is closed before the new one is tried, so a failed Open does not leave messages
  // going to the previous path.
  s.file.Close();
  if (path.empty()) return;
  if (!s.file.Open(path)) LogWarning(fmt::format("Log file {} could not be opened; logging to stderr only", path));
}

void Debug::SetStderrLevel(LogLevel minimum) { TheLog().stderrLevel = minimum; }
void Debug::SetStderrEnabled(bool enabled) { TheLog().stderrEnabled = enabled; }
const std::vector<LogEntry>& Debug::Captured() { return TheLog().captured; }
void Debug::ClearCaptured() { TheLog().captured.clear(); }

// Compares the bare message, without the "[Warning]" prefix or the "(on name)" suffix that the
// text sinks get.
bool Debug::HasLogged(LogLevel level, std::string_view exactMessage) {
  for (const auto& e : TheLog().captured)
    if (e.level == level && e.message == exactMessage) return true;
  return false;
}

// An empty part matches every entry of that level.
bool Debug::HasLoggedContaining(LogLevel level, std::string_view part) {
  for (const auto& e : TheLog().captured)
    if (e.level == level && e.message.find(part) != std::string::npos) return true;
  return false;
}

size_t Debug::CountLogged(LogLevel level) {
  size_t n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const auto& e : TheLog().captured) n += e.level == level;
  return n;
}

int Debug::AddListener(Listener listener) {
  return static_cast<int>(TheLog().listeners.AddListener(std::move(listener)));
}

void Debug::RemoveListener(int id) { TheLog().listeners.RemoveListener(id); }

}  // namespace Engine
