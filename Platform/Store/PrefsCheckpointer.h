#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace Engine {

// Copies the store's write-ahead log into the database file from a second
// connection on its own thread, so the disk sync a checkpoint carries never
// lands in a frame. It runs after a burst of writes and periodically while
// writes keep coming; the owner runs one synchronously at pause, quit and
// close. It never logs (the log is main-thread only): errors wait in
// TakeError for the owner.
class PrefsCheckpointer {
 public:
  PrefsCheckpointer(std::string path, int periodMs, int burstWrites);
  ~PrefsCheckpointer();
  PrefsCheckpointer(const PrefsCheckpointer&) = delete;
  PrefsCheckpointer& operator=(const PrefsCheckpointer&) = delete;

  // Opens the second connection and starts the thread; false with `error`
  // filled when the connection cannot be opened.
  bool Start(std::string* error);
  void Stop();

  // Main thread, once per committed write: an atomic add, and a wake-up when
  // a burst is complete.
  void NoteWrite() {
    if (_writes.fetch_add(1, std::memory_order_relaxed) + 1 == _burstWrites) Request();
  }
  // Wakes the thread for a checkpoint soon.
  void Request();
  // Checkpoints on the calling thread, truncating the log, and returns once
  // the database file is synced. False with `error` filled on failure; a
  // connection of another process that still reads counts as failure.
  bool CheckpointNow(std::string* error);

  bool HasError() const { return _hasError.load(std::memory_order_relaxed); }
  std::string TakeError();
  int64_t completedCount() const { return _completed.load(); }

 private:
  void Run();
  bool RunCheckpoint(int mode, std::string* error);

  const std::string _path;
  const int _periodMs;
  const int _burstWrites;
  sqlite3* _db = nullptr;
  std::thread _thread;

  std::mutex _dbMutex;  // one checkpoint at a time on _db
  std::mutex _mutex;    // guards _stop, _requested, _error
  std::condition_variable _wake;
  bool _stop = false;
  bool _requested = false;
  std::string _error;
  std::atomic<bool> _hasError{false};
  std::atomic<int> _writes{0};
  std::atomic<int64_t> _completed{0};
};

}  // namespace Engine
