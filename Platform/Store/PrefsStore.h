#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "Store/PrefsEntry.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class PrefsCheckpointer;

// A key-value store backed by one SQLite file, or by nothing (memory only).
//
// Every value lives in an in-memory cache that answers reads; a write updates
// the cache and commits one row on the calling thread. The file is in WAL mode
// with synchronous=NORMAL, so a commit is a write into the log without a disk
// sync: a killed process loses nothing that was committed. Automatic
// checkpoints are off; PrefsCheckpointer runs them on its own thread and keeps
// the log from starting over inside a Set, so no disk sync lands in a frame.
//
// When the file cannot take a write (another process holds its lock, the disk
// is full) the value stays in the cache, is marked pending and is written by a
// later write, Save, Checkpoint or Close; nothing set is dropped.
//
// Main thread only.
class PrefsStore {
 public:
  struct Options {
    int openBusyTimeoutMs = 2000;   // opening may wait for another process
    int writeBusyTimeoutMs = 100;   // a write in a frame waits at most this long
    int retryIntervalMs = 2000;     // pending writes are retried at most this often from Set
    int checkpointPeriodMs = 1000;  // background checkpoint while writes keep coming
    int checkpointBurstWrites = 256;
    int logFramesLimit = 4096;            // the log (about 1 KiB a frame) starts over past this
    int64_t logSizeLimitBytes = 1 << 20;  // and is cut back to this when it does
  };

  // Memory only.
  PrefsStore();
  // Opens (or creates) the file at `path`. A file that is not a database or
  // fails its integrity check is moved aside as <path>.corrupt-<UTC time>
  // (with its -wal and -shm) and an empty one takes its place. A file locked
  // by another process is left alone: the store runs from memory and attaches
  // once the lock is gone. Other failures leave it memory only. Each case logs
  // one error naming the file.
  explicit PrefsStore(const std::string& path);
  PrefsStore(const std::string& path, const Options& options);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // True while a file backs the store.
  bool IsOpen() const { return _db != nullptr; }
  const std::string& FilePath() const { return _path; }
  // Values set but not yet committed to the file.
  bool HasPendingWrites() const { return _pendingDeleteAll || !_pendingKeys.empty(); }
  // The path the last damaged file was moved to, or empty.
  const std::string& movedAsidePath() const { return _movedAsidePath; }
  // Checkpoints completed by the checkpoint connection (background and synchronous).
  int64_t checkpointCount() const;

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  void SetFloat(const std::string& key, float value);
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const { return _cache.find(key) != _cache.end(); }
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes pending values and asks for a background checkpoint; returns at once.
  void Save();
  // Writes pending values and checkpoints before it returns (pause, quit).
  void Checkpoint();
  // Checkpoints and closes the file; the values stay readable in memory.
  void Close();

  // Sorted by key.
  std::vector<PrefsEntry> All() const;

 private:
  using Value = std::variant<int, float, std::string>;
  enum class OpenResult { Ok, Locked, Damaged, Failed };
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  static OpenResult Classify(int rc);
  void Attach();
  OpenResult OpenDatabase(std::map<std::string, Value>& rows, std::string& reason);
  OpenResult Inspect(std::string& reason);
  OpenResult PrepareSchema(std::string& reason);
  OpenResult LoadRows(std::map<std::string, Value>& rows, std::string& reason);
  bool MoveAside(std::string& movedTo);
  void StartCheckpointer();
  void ConfirmCheckpointer();
  void CloseDatabase();

  void Store(const std::string& key, Value value);
  void Persist(const std::string& key);
  bool WriteRow(const std::string& key);
  bool FlushPending();
  void RetryIfDue();
  void ReportWriteFailure(int rc, const std::string& what);
  void DrainCheckpointErrors();

  Options _options;
  std::string _path;  // empty: memory only
  sqlite3* _db = nullptr;
  Statement _upsert;
  Statement _delete;
  Statement _deleteAll;
  Statement _begin;
  Statement _commit;
  Statement _rollback;
  std::unique_ptr<PrefsCheckpointer> _checkpointer;
  bool _checkpointerOpen = false;  // its connections are known to have opened

  std::unordered_map<std::string, Value> _cache;

  // Waiting to attach to a file another process had locked at open.
  bool _attachPending = false;
  std::set<std::string> _pendingKeys;
  bool _pendingDeleteAll = false;
  bool _failureReported = false;
  std::chrono::steady_clock::time_point _nextRetry{};
  std::string _movedAsidePath;
  int _openCount = 0;
  bool _logLeftBehind = false;  // the file had a log at open: a killed run's
};

}  // namespace Engine
