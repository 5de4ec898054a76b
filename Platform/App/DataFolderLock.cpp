#include "App/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include <fmt/format.h>

namespace Engine {

namespace {

// The id the holder wrote, for the message; empty when unreadable.
std::string ReadHolder(int fd) {
  char buf[32] = {};
  ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return {};
  std::string text(buf, static_cast<size_t>(n));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.find_first_not_of("0123456789") == std::string::npos ? text : std::string();
}

}  // namespace

DataFolderLock::~DataFolderLock() { Release(); }

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    _fd = std::exchange(other._fd, -1);
  }
  return *this;
}

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder, std::string& error) {
  Release();
  const std::string path = (std::filesystem::path(folder) / FILE_NAME).string();
  // O_CREAT leaves an existing file (and its holder's id) as it is.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = fmt::format("Could not lock the data folder {}: {}", folder, std::strerror(errno));
    return Result::Unavailable;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    const bool busy = why == EWOULDBLOCK;
    if (busy) {
      std::string holder = ReadHolder(fd);
      error = fmt::format(
          "Ink Dojo is already running on the data folder {}{}. Close that copy first, or give this one another "
          "--data-dir.",
          folder, holder.empty() ? std::string() : fmt::format(" (process {})", holder));
    } else {
      error = fmt::format("Could not lock the data folder {}: {}", folder, std::strerror(why));
    }
    ::close(fd);
    return busy ? Result::Busy : Result::Unavailable;
  }
  // Written over the last holder's id, then cut to its length: ids are
  // mostly of one length, and emptying the file first made the file system
  // free its block and take a new one at every start.
  const std::string id = std::to_string(getpid()) + "\n";
  const ssize_t written = ::pwrite(fd, id.data(), id.size(), 0);
  struct stat st {};
  const bool whole = written == static_cast<ssize_t>(id.size());
  if (!whole || (::fstat(fd, &st) == 0 && st.st_size > written)) {
    // A part of an id would name the wrong process: none then.
    const int cut = ::ftruncate(fd, whole ? written : 0);
    (void)cut;  // the id only improves another copy's message
  }
  _fd = fd;
  return Result::Held;
}

void DataFolderLock::Release() {
  if (_fd < 0) return;
  // Closing drops the flock; the file stays, so the next holder need not make it.
  ::close(_fd);
  _fd = -1;
}

}  // namespace Engine
