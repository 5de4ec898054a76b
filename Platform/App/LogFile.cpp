/*
 * Appends log lines to one descriptor and counts the bytes in _size, which decides when WriteLine
 * rotates. A negative _fd means closed, and lines written then are dropped.
 */
#include "App/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "App/PrivateFile.h"

namespace Engine {

LogFile::~LogFile() { Close(); }

bool LogFile::Open(const std::string& path, size_t maxBytes) {
  Close();
  _path = path;
  _maxBytes = maxBytes;
  return OpenFd();
}

bool LogFile::OpenFd() {
  _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, PrivateFile::FILE_MODE);
  if (_fd < 0) return false;
  struct stat st {};
  // Counting starts from what the file already holds, so the limit carries over from one run to
  // the next.
  _size = ::fstat(_fd, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
  // A log left by an earlier version may still be readable by everyone.
  if ((st.st_mode & 07777) != PrivateFile::FILE_MODE) ::fchmod(_fd, PrivateFile::FILE_MODE);
  return true;
}

void LogFile::Close() {
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
  _size = 0;
}

void LogFile::Rotate() {
  ::close(_fd);
  _fd = -1;
  std::rename(_path.c_str(), PreviousPath(_path).c_str());
  OpenFd();
}

void LogFile::WriteLine(std::string_view line) {
  if (_fd < 0) return;
  // With _maxBytes 100 and _size 95, a 4-byte line and its break fit exactly, while 5 bytes
  // rotate. An empty file takes a line of any length, as rotating would gain no room.
  if (_size > 0 && _size + line.size() + 1 > _maxBytes) {
    Rotate();
    if (_fd < 0) return;
  }
  std::string text(line);
  text += '\n';
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(_fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data += n;
    left -= static_cast<size_t>(n);
    _size += static_cast<size_t>(n);
  }
}

}  // namespace Engine
