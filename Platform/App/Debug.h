#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;  // exactly as logged, without level or context decoration
  std::string context;  // name of the context object, or empty
  int64_t frame = 0;
};

// The engine's log. Messages go to stderr, to a file in the data folder once
// one is set, to an in-memory capture that tests read, and to listeners such
// as the headless runner's trace. Main thread only.
class Debug {
 public:
  static void Log(std::string_view message, const Object* context = nullptr);
  static void LogWarning(std::string_view message, const Object* context = nullptr);
  static void LogError(std::string_view message, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

  // Sinks. An empty path closes the file sink. The file is the user's alone
  // and rotates at 1 MB, keeping one previous file (see LogFile).
  static void SetLogFile(const std::string& path);
  static void SetStderrLevel(LogLevel minimum);
  static void SetStderrEnabled(bool enabled);

  // In-memory capture; kept from the start of the process until cleared.
  static const std::vector<LogEntry>& Captured();
  static void ClearCaptured();
  static bool HasLogged(LogLevel level, std::string_view exactMessage);
  static bool HasLoggedContaining(LogLevel level, std::string_view part);
  static size_t CountLogged(LogLevel level);

  using Listener = std::function<void(const LogEntry&)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  static const char* LevelName(LogLevel level);
};

}  // namespace Engine
