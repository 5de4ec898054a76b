#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// Files of the data folder hold the device key, the advertising identifier
// and the player's progress: they are the user's alone (0600), and the
// folders we make for them too (0700).
class PrivateFile {
 public:
  static constexpr unsigned FILE_MODE = 0600;
  static constexpr unsigned FOLDER_MODE = 0700;

  // Makes `path` and every missing folder above it with FOLDER_MODE;
  // existing folders keep their mode. False (with `why`) when it cannot.
  static bool CreateDirectories(const std::string& path, std::string* why = nullptr);
  // Replaces `path` with `bytes` so that a reader (or a crash) sees the old
  // file or the new one, never a part: a temporary file beside it, synced,
  // then renamed over it. The file gets FILE_MODE.
  static bool WriteAtomically(const std::string& path, std::string_view bytes, std::string* why = nullptr);
  // Creates `path` empty with FILE_MODE when it is missing, else narrows it
  // as Restrict does; its contents are left alone.
  static void Create(const std::string& path);
  // Narrows an existing file to FILE_MODE; nothing happens to a missing
  // path, a link or anything that is no plain file.
  static void Restrict(const std::string& path);

  // Exactly `size` bytes to or from an open descriptor, going on after
  // interrupted and short calls; false at an error or an early end.
  static bool WriteAll(int fd, const void* data, std::size_t size);
  static bool ReadAll(int fd, void* data, std::size_t size);
};

}  // namespace Engine
