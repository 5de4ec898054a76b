/*
 * Creates, replaces and narrows files that only their owner may read, reporting failures through
 * an optional text. WriteAtomically builds on CreateDirectories and WriteAll, while Create and
 * Restrict both open a descriptor and pass it to Narrow.
 */
#include "App/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

namespace Engine {

namespace fs = std::filesystem;

namespace {
void Say(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}
}  // namespace

// Works from the top down by calling itself on the parent first. The comparison with the parent
// ends the recursion at "/", which is its own parent.
bool PrivateFile::CreateDirectories(const std::string& path, std::string* why) {
  if (path.empty()) return true;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  fs::path p(path);
  if (p.has_parent_path() && p.parent_path() != p && !CreateDirectories(p.parent_path().string(), why)) return false;
  // EEXIST still counts as success if a folder is there: another process may have just made it, or
  // the path ends in a slash and the recursion did.
  if (::mkdir(path.c_str(), FOLDER_MODE) == 0 || (errno == EEXIST && fs::is_directory(path, ec))) return true;
  Say(why, fmt::format("cannot make folder {}: {}", path, std::strerror(errno)));
  return false;
}

bool PrivateFile::WriteAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool PrivateFile::ReadAll(int fd, void* data, std::size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool PrivateFile::WriteAtomically(const std::string& path, std::string_view bytes, std::string* why) {
  fs::path target(path);
  if (target.has_parent_path() && !CreateDirectories(target.parent_path().string(), why)) return false;
  static std::atomic<unsigned> counter{0};
  // Process id and counter keep concurrent writers off each other's temporary file, and staying in
  // the target's folder keeps the rename within one file system.
  std::string temp = fmt::format("{}.tmp-{}-{}", path, ::getpid(), counter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, FILE_MODE);
  if (fd < 0) {
    Say(why, fmt::format("cannot write {}: {}", temp, std::strerror(errno)));
    return false;
  }
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  // Each failure saves errno at once, because the close and unlink that follow may overwrite it.
  int error = ok ? 0 : errno;
  // Data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  if (ok && ::fsync(fd) != 0) ok = false, error = errno;
  if (::close(fd) != 0 && ok) ok = false, error = errno;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, error = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    Say(why, fmt::format("cannot write {}: {}", path, std::strerror(error)));
  }
  return ok;
}

namespace {
// Takes over the descriptor and closes it. Checking and changing through it, not the path, ensures
// both act on the same file.
void Narrow(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != PrivateFile::FILE_MODE)
    ::fchmod(fd, PrivateFile::FILE_MODE);
  ::close(fd);
}
}  // namespace

void PrivateFile::Create(const std::string& path) {
  // Without O_TRUNC existing contents survive. O_NOFOLLOW makes a link fail to open, and
  // O_NONBLOCK keeps a FIFO from stalling the call.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, FILE_MODE);
  if (fd >= 0) Narrow(fd);
}

void PrivateFile::Restrict(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd >= 0) Narrow(fd);
}

}  // namespace Engine
