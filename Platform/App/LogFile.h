#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// The log's file in the data folder: the user's alone (0600), appended line
// by line, and bounded. A line that would take it past MAX_BYTES first moves
// it to "<path>.1" (replacing the one before) and starts a new file, so the
// log never holds more than two files' worth.
class LogFile {
 public:
  static constexpr size_t MAX_BYTES = 1024 * 1024;

  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Closes any file open before; false when `path` cannot be opened.
  bool Open(const std::string& path, size_t maxBytes = MAX_BYTES);
  void Close();
  bool IsOpen() const { return _fd >= 0; }
  // Writes `line` and a line break.
  void WriteLine(std::string_view line);

  static std::string PreviousPath(const std::string& path) { return path + ".1"; }

 private:
  bool OpenFd();
  void Rotate();

  std::string _path;
  int _fd = -1;
  size_t _size = 0;
  size_t _maxBytes = MAX_BYTES;
};

}  // namespace Engine
