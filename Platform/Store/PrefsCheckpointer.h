#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace Engine {

// Copies the store's write-ahead log into the database file from connections
// of its own, on its own thread, so that no disk sync lands on the main
// thread's commits.
//
// Two things would otherwise put a sync there. A checkpoint inside a commit
// (automatic checkpoints) carries the log's and the file's sync; this class
// runs checkpoints instead, after a burst of writes and periodically while
// writes keep coming. And with synchronous=NORMAL the writer that starts the
// log over from its beginning syncs the new log header, which it must: that
// sync keeps a power cut from replaying a stale half of the previous log. To
// keep the main thread from ever being that writer, one of two reader
// connections always holds a read snapshot inside the log, which stops the log
// from starting over; each round takes a fresh snapshot on the idle reader
// before dropping the old one, so the log can always be copied up to the
// newest snapshot. The log therefore grows during a run, and is let start
// over (one sync on the main thread) only past `logFramesLimit` frames, and
// emptied at Finish.
//
// It never logs (the log is main-thread only): errors wait in TakeError for
// the owner.
class PrefsCheckpointer {
 public:
  PrefsCheckpointer(std::string path, int periodMs, int burstWrites, int logFramesLimit);
  ~PrefsCheckpointer();
  PrefsCheckpointer(const PrefsCheckpointer&) = delete;
  PrefsCheckpointer& operator=(const PrefsCheckpointer&) = delete;

  // Starts the thread, which opens the connections first: three opens,
  // each reading the file's header and mapping its index, kept off the
  // main thread's start. Whether they opened is WaitUntilOpen's answer.
  void Start();
  // Waits for the thread to have opened its connections; false with `error`
  // filled when one could not be opened (the thread has ended then, and
  // HasError is set so that a writer notices).
  bool WaitUntilOpen(std::string* error);
  // Ends the thread; the connections stay for Finish.
  void Stop();
  // After Stop: drops the snapshots and empties the log into the file
  // through `db`, the owner's connection (null: this class's own). The
  // owner's log file was synced when the run's first commit started the
  // log, so the directory sync SQLite adds to a connection's first log sync
  // is not made again: one of three disk syncs at quit.
  bool Finish(sqlite3* db, std::string* error);

  // Main thread, once per committed write: an atomic add, and a wake-up when
  // a burst is complete.
  void NoteWrite() {
    if (_writes.fetch_add(1, std::memory_order_relaxed) + 1 == _burstWrites) Request();
  }
  // Wakes the thread for a checkpoint soon.
  void Request();
  // One checkpoint round on the calling thread, through `db` as Finish
  // does (null: this class's connection); every commit made before the
  // call is in the synced database file when it returns true.
  bool CheckpointNow(sqlite3* db, std::string* error);

  bool HasError() const { return _hasError.load(std::memory_order_relaxed); }
  std::string TakeError();
  int64_t completedCount() const { return _completed.load(); }

 private:
  void Run();
  bool Round(sqlite3* db, bool background, std::string* error);
  bool HoldNewSnapshot(std::string* error);
  void ReleaseSnapshots();
  void CloseConnections();
  bool OpenConnections(std::string* error);

  const std::string _path;
  const int _periodMs;
  const int _burstWrites;
  const int _logFramesLimit;
  sqlite3* _db = nullptr;                     // runs the checkpoints
  sqlite3* _readers[2] = {nullptr, nullptr};  // hold the snapshot, in turn
  int _held = -1;                             // reader holding a snapshot, or -1
  std::thread _thread;
  bool _started = false;  // main thread only

  std::mutex _dbMutex;  // one round at a time on the connections
  std::mutex _mutex;    // guards _stop, _requested, _error, _open*
  std::condition_variable _wake;
  std::condition_variable _openDone;
  bool _openTried = false;
  bool _openFailed = false;
  std::string _openError;
  bool _stop = false;
  bool _requested = false;
  std::string _error;
  std::atomic<bool> _hasError{false};
  std::atomic<int> _writes{0};
  std::atomic<int64_t> _completed{0};
};

}  // namespace Engine
