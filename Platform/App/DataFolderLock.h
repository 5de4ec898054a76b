#pragma once

#include <string>

namespace Engine {

// An exclusive hold on a data folder for the life of its owner: a flock on
// FILE_NAME inside it, which the kernel drops when the process ends however it
// ends, so a killed copy never leaves a lock behind. The game is one player on
// one installation; two copies on one folder would each write their cached
// values over the other's.
class DataFolderLock {
 public:
  static constexpr const char* FILE_NAME = "inkdojo.lock";

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  enum class Result {
    Held,         // this process holds the folder; the lock file names it
    Busy,         // another process holds it
    Unavailable,  // no lock can be taken here (a read-only folder, a file system without locks)
  };

  // Takes the folder (which must exist) without waiting. Unless the result is
  // Held, `error` is a sentence for the user and the folder is left as it was.
  Result Acquire(const std::string& folder, std::string& error);
  void Release();
  bool held() const { return _fd >= 0; }

 private:
  int _fd = -1;
};

}  // namespace Engine
