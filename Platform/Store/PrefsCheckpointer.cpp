#include "Store/PrefsCheckpointer.h"

#include <sqlite3.h>

#include <chrono>
#include <utility>

#include <fmt/format.h>

namespace Engine {

namespace {
// A checkpoint at pause or close waits this long for a reader of another process.
constexpr int CHECKPOINT_BUSY_TIMEOUT_MS = 250;

sqlite3* OpenConnection(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, CHECKPOINT_BUSY_TIMEOUT_MS);
  // The log's sync before a checkpoint and the file's sync after it are what
  // make the store survive a power cut; NORMAL keeps both.
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
  return db;
}
}  // namespace

PrefsCheckpointer::PrefsCheckpointer(std::string path, int periodMs, int burstWrites, int logFramesLimit)
    : _path(std::move(path)),
      _periodMs(periodMs > 0 ? periodMs : 1000),
      _burstWrites(burstWrites > 0 ? burstWrites : 1),
      _logFramesLimit(logFramesLimit > 0 ? logFramesLimit : 1) {}

PrefsCheckpointer::~PrefsCheckpointer() {
  Stop();
  CloseConnections();
}

void PrefsCheckpointer::Start() {
  _started = true;
  _stop = false;
  _thread = std::thread([this] { Run(); });
}

bool PrefsCheckpointer::OpenConnections(std::string* error) {
  _db = OpenConnection(_path, error);
  for (sqlite3*& reader : _readers)
    if (_db && !(reader = OpenConnection(_path, error))) {
      // CloseConnections takes _dbMutex, which the caller holds.
      for (sqlite3*& r : _readers) {
        sqlite3_close_v2(r);
        r = nullptr;
      }
      sqlite3_close_v2(_db);
      _db = nullptr;
    }
  return _db != nullptr;
}

bool PrefsCheckpointer::WaitUntilOpen(std::string* error) {
  if (!_started) {
    if (error) *error = "not started";
    return false;
  }
  std::unique_lock lock(_mutex);
  _openDone.wait(lock, [this] { return _openTried; });
  if (_openFailed && error) *error = _openError;
  return !_openFailed;
}

void PrefsCheckpointer::Stop() {
  if (!_thread.joinable()) return;
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_one();
  _thread.join();
}

bool PrefsCheckpointer::Finish(sqlite3* db, std::string* error) {
  WaitUntilOpen(nullptr);
  std::lock_guard lock(_dbMutex);
  if (!_db) return true;
  ReleaseSnapshots();
  if (!db) db = _db;
  sqlite3_busy_timeout(db, CHECKPOINT_BUSY_TIMEOUT_MS);
  int logFrames = 0;
  int copiedFrames = 0;
  int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copiedFrames);
  if (rc == SQLITE_OK) return true;
  if (error) *error = fmt::format("{} ({})", sqlite3_errmsg(db), rc);
  return false;
}

void PrefsCheckpointer::CloseConnections() {
  std::lock_guard db(_dbMutex);
  ReleaseSnapshots();
  for (sqlite3*& reader : _readers) {
    sqlite3_close_v2(reader);
    reader = nullptr;
  }
  sqlite3_close_v2(_db);
  _db = nullptr;
}

void PrefsCheckpointer::Request() {
  {
    std::lock_guard lock(_mutex);
    _requested = true;
  }
  _wake.notify_one();
}

bool PrefsCheckpointer::CheckpointNow(sqlite3* db, std::string* error) {
  WaitUntilOpen(nullptr);
  std::lock_guard lock(_dbMutex);
  return Round(db ? db : _db, false, error);
}

std::string PrefsCheckpointer::TakeError() {
  std::lock_guard lock(_mutex);
  _hasError.store(false, std::memory_order_relaxed);
  return std::exchange(_error, {});
}

void PrefsCheckpointer::Run() {
  {
    std::string error;
    bool opened;
    {
      std::lock_guard db(_dbMutex);
      opened = OpenConnections(&error);
    }
    {
      std::lock_guard lock(_mutex);
      _openTried = true;
      _openFailed = !opened;
      if (!opened) {
        _openError = std::move(error);
        _hasError.store(true, std::memory_order_relaxed);
      }
    }
    _openDone.notify_all();
    if (!opened) return;
  }
  std::unique_lock lock(_mutex);
  while (!_stop) {
    _wake.wait_for(lock, std::chrono::milliseconds(_periodMs), [this] { return _stop || _requested; });
    if (_stop) break;
    bool due = _requested || _writes.load(std::memory_order_relaxed) > 0;
    _requested = false;
    if (!due) continue;
    lock.unlock();
    std::string error;
    bool ok;
    {
      std::lock_guard db(_dbMutex);
      ok = Round(_db, true, &error);
    }
    lock.lock();
    if (!ok && _error.empty()) {
      _error = error;
      _hasError.store(true, std::memory_order_relaxed);
    }
  }
}

bool PrefsCheckpointer::Round(sqlite3* db, bool background, std::string* error) {
  if (!_db || !db) {
    if (error) *error = "no checkpoint connection";
    return false;
  }
  // Only frames written since the last round make a new snapshot land inside
  // the log; without them the held one stays.
  if (_writes.exchange(0, std::memory_order_relaxed) > 0 || _held < 0)
    if (!HoldNewSnapshot(error)) return false;
  int logFrames = 0;
  int copiedFrames = 0;
  // PASSIVE never waits for the main thread's connection.
  int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
    if (error) *error = fmt::format("{} ({})", sqlite3_errmsg(db), rc);
    return false;
  }
  if (rc == SQLITE_OK && copiedFrames >= logFrames) {
    // Everything is in the file: past the limit, the next commit may start
    // the log over.
    if (logFrames > _logFramesLimit) ReleaseSnapshots();
    // Counted last, so whoever waits for the round sees all of it done.
    _completed.fetch_add(1);
    return true;
  }
  // Another connection holds frames back; what is left goes next round.
  _writes.fetch_add(1, std::memory_order_relaxed);
  if (background) return true;
  if (error)
    *error = fmt::format("{} of {} log frames copied, another connection still reads", copiedFrames, logFrames);
  return false;
}

bool PrefsCheckpointer::HoldNewSnapshot(std::string* error) {
  int next = _held == 0 ? 1 : 0;
  sqlite3* reader = _readers[next];
  // A read transaction starts at its first read and holds its snapshot until COMMIT.
  int rc = sqlite3_exec(reader, "BEGIN; SELECT 1 FROM sqlite_schema LIMIT 1;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = fmt::format("snapshot: {} ({})", sqlite3_errmsg(reader), rc);
    if (!sqlite3_get_autocommit(reader)) sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    return false;
  }
  if (_held >= 0) sqlite3_exec(_readers[_held], "COMMIT", nullptr, nullptr, nullptr);
  _held = next;
  return true;
}

void PrefsCheckpointer::ReleaseSnapshots() {
  for (sqlite3* reader : _readers)
    if (reader && !sqlite3_get_autocommit(reader)) sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  _held = -1;
}

}  // namespace Engine
