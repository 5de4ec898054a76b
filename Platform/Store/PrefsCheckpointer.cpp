#include "Store/PrefsCheckpointer.h"

#include <sqlite3.h>

#include <chrono>
#include <utility>

#include <fmt/format.h>

namespace Engine {

namespace {
// A synchronous checkpoint waits this long for a reader of another process.
constexpr int CHECKPOINT_BUSY_TIMEOUT_MS = 250;
}  // namespace

PrefsCheckpointer::PrefsCheckpointer(std::string path, int periodMs, int burstWrites)
    : _path(std::move(path)),
      _periodMs(periodMs > 0 ? periodMs : 1000),
      _burstWrites(burstWrites > 0 ? burstWrites : 1) {}

PrefsCheckpointer::~PrefsCheckpointer() { Stop(); }

bool PrefsCheckpointer::Start(std::string* error) {
  int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    sqlite3_close(_db);
    _db = nullptr;
    return false;
  }
  sqlite3_extended_result_codes(_db, 1);
  sqlite3_busy_timeout(_db, CHECKPOINT_BUSY_TIMEOUT_MS);
  // The log's sync before a checkpoint and the file's sync after it are what
  // make the store survive a power cut; NORMAL keeps both.
  sqlite3_exec(_db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
  _stop = false;
  _thread = std::thread([this] { Run(); });
  return true;
}

void PrefsCheckpointer::Stop() {
  if (_thread.joinable()) {
    {
      std::lock_guard lock(_mutex);
      _stop = true;
    }
    _wake.notify_one();
    _thread.join();
  }
  if (_db) {
    sqlite3_close(_db);
    _db = nullptr;
  }
}

void PrefsCheckpointer::Request() {
  {
    std::lock_guard lock(_mutex);
    _requested = true;
  }
  _wake.notify_one();
}

bool PrefsCheckpointer::CheckpointNow(std::string* error) {
  std::lock_guard db(_dbMutex);
  if (!_db) {
    if (error) *error = "no checkpoint connection";
    return false;
  }
  _writes.store(0, std::memory_order_relaxed);
  return RunCheckpoint(SQLITE_CHECKPOINT_TRUNCATE, error);
}

std::string PrefsCheckpointer::TakeError() {
  std::lock_guard lock(_mutex);
  _hasError.store(false, std::memory_order_relaxed);
  return std::exchange(_error, {});
}

void PrefsCheckpointer::Run() {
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
      // Writes committed from here on are caught by the next round.
      _writes.store(0, std::memory_order_relaxed);
      // PASSIVE never waits for the main thread's connection.
      ok = RunCheckpoint(SQLITE_CHECKPOINT_PASSIVE, &error);
    }
    lock.lock();
    if (!ok && _error.empty()) {
      _error = error;
      _hasError.store(true, std::memory_order_relaxed);
    }
  }
}

bool PrefsCheckpointer::RunCheckpoint(int mode, std::string* error) {
  int logFrames = 0;
  int copiedFrames = 0;
  int rc = sqlite3_wal_checkpoint_v2(_db, "main", mode, &logFrames, &copiedFrames);
  if (rc == SQLITE_OK && copiedFrames >= logFrames) {
    _completed.fetch_add(1);
    return true;
  }
  if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY) {
    // Another connection holds frames back; what is left goes next round.
    _writes.fetch_add(1, std::memory_order_relaxed);
    if (mode == SQLITE_CHECKPOINT_PASSIVE) return true;
    if (error)
      *error = fmt::format("{} of {} log frames copied, another connection still reads", copiedFrames, logFrames);
    return false;
  }
  if (error) *error = fmt::format("{} ({})", sqlite3_errmsg(_db), rc);
  return false;
}

}  // namespace Engine
