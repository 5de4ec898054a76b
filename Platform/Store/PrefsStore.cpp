/*
 * Keeps key-value settings in a memory cache and mirrors them, one row per key, into a SQLite
 * file. Attaching inspects the file read-only, opens it for writing, prepares the statements and
 * loads the rows; the result decides whether the store runs on the file, waits for a lock, or
 * stays in memory. Reads touch only the cache. A write changes the cache first and then commits
 * the row, or marks the key pending when the file cannot take it. Pending work is later replayed
 * in one transaction from the cache, so only the newest value of a key is written. Copying the log
 * into the file is left to the checkpointer, which must be stopped before the connection closes.
 */
#include "Store/PrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "App/Debug.h"
#include "App/PrivateFile.h"
#include "Core/Saturating.h"
#include "Store/PrefsCheckpointer.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// These numbers are stored in the type column and repeated in the CHECK of CREATE_TABLE.
// Renumbering them would make rows in existing files read as another type.
enum : int { TYPE_INT = 0, TYPE_FLOAT = 1, TYPE_STRING = 2 };

// In a STRICT table an ANY column keeps each value exactly as it was bound (a
// plain ANY column would turn the text '7' into the integer 7), and the type
// column says which getter owns the row. A float NaN is bound as NULL by
// SQLite, hence the NULL that a float row may hold.
constexpr const char* CREATE_TABLE =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    " value ANY,"
    " CHECK ((type = 0 AND typeof(value) = 'integer') OR (type = 1 AND typeof(value) IN ('real', 'null'))"
    " OR (type = 2 AND typeof(value) = 'text'))"
    ") STRICT, WITHOUT ROWID";

// LoadRows reads these columns by position, and Inspect compiles the same text to test the layout
// of the table, so a change here also changes which files are accepted.
constexpr const char* SELECT_ALL = "SELECT key, type, value FROM prefs";
// The type is replaced together with the value, so a key may go from integer to text without
// breaking the table's CHECK. ON CONFLICT (key) compiles only if key is unique, which Inspect
// relies on as well.
constexpr const char* UPSERT =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

template <typename Value>
bool SameValue(const Value& a, const Value& b) {
  // The integer 1 and the float 1.0 count as different, because the row's type column must change
  // too. The check also ensures that std::get on b below finds a float.
  if (a.index() != b.index()) return false;
  // Bitwise for floats: -0 and 0 differ, and a NaN equals itself.
  if (const float* f = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

// Uses UTC and no colons, so the text can be part of a file name. A four-digit year gives 16
// characters, well within the buffer. Two calls in the same second return the same text; MoveAside
// adds a number when the name is taken.
std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

// The text is fetched before its length, so that the byte count refers to the UTF-8 form. Using
// the count keeps zero bytes inside a value; a NULL column gives an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

}  // namespace

void PrefsStore::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

// Defined here, where PrefsCheckpointer is a complete type, as its unique_ptr member requires.
// With _db null and _attachPending false, Persist returns at once and values stay in the cache.
PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(const std::string& path) : PrefsStore(path, Options{}) {}

PrefsStore::PrefsStore(const std::string& path, const Options& options) : _options(options), _path(path) { Attach(); }

PrefsStore::~PrefsStore() { Close(); }

int64_t PrefsStore::checkpointCount() const { return _checkpointer ? _checkpointer->completedCount() : 0; }

// The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY. Only Damaged lets Attach move the file away, so a full disk or a denied
// permission must land in Failed, which leaves the file in place.
PrefsStore::OpenResult PrefsStore::Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return OpenResult::Locked;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return OpenResult::Damaged;
    default: return OpenResult::Failed;
  }
}

// Runs from the constructor, and again from FlushPending for as long as _attachPending is set. The
// cache may therefore already hold values when the file's rows arrive.
void PrefsStore::Attach() {
  std::map<std::string, Value> rows;
  std::string reason;
  OpenResult result = OpenDatabase(rows, reason);
  if (result == OpenResult::Damaged) {
    std::string movedTo;
    if (!MoveAside(movedTo)) {
      Debug::LogError(fmt::format(
          "Prefs: {} is damaged ({}) and could not be moved aside; running from memory, the file is left as it is",
          _path, reason));
      _attachPending = false;
      return;
    }
    Debug::LogError(fmt::format("Prefs: {} is damaged ({}); moved aside to {}; starting with an empty store", _path,
                                reason, movedTo));
    _movedAsidePath = movedTo;
    // LoadRows may have read some rows before it met the damage; they must not turn up in the new,
    // empty store. The reopening is tried once, and a second Damaged result is handled like Failed
    // below.
    rows.clear();
    result = OpenDatabase(rows, reason);
  }
  if (result == OpenResult::Locked) {
    // A retry comes in with _attachPending already set, so the lock is reported once and not at
    // each attempt.
    if (!_attachPending)
      Debug::LogError(fmt::format(
          "Prefs: {} is locked by another process ({}); running from memory, values are written once it is free", _path,
          reason));
    _attachPending = true;
    _nextRetry = std::chrono::steady_clock::now() + std::chrono::milliseconds(_options.retryIntervalMs);
    return;
  }
  if (result != OpenResult::Ok) {
    Debug::LogError(fmt::format(
        "Prefs: {} could not be opened ({}); running from memory, this run's values are not kept", _path, reason));
    // With no file to wait for, clearing these makes Persist return early, so the set of pending
    // keys cannot grow for the rest of the run.
    _attachPending = false;
    _pendingKeys.clear();
    _pendingDeleteAll = false;
    return;
  }

  // The flag must be cleared before FlushPending below, which would otherwise call Attach again.
  // In the merge, a file with a=1 and b=2 and a pending a=5 gives a=5 and b=2. A key deleted
  // during the wait is pending but not cached, so the file's row does not bring it back.
  const bool late = _attachPending;
  _attachPending = false;
  // Values set while the file was locked win over what it holds.
  if (!_pendingDeleteAll)
    for (auto& [key, value] : rows)
      if (!_pendingKeys.contains(key)) _cache.emplace(key, std::move(value));
  if (late) Debug::Log(fmt::format("Prefs: {} is free again and attached", _path));

  // Started before the flush, so that the rows written there are counted by NoteWrite.
  StartCheckpointer();
  if (_checkpointer) _checkpointer->NoteWrite();  // the open count
  if (HasPendingWrites()) FlushPending();
  // A killed run may have left a long log behind: copied at once. After a
  // clean close the log holds only the open count, which the periodic round
  // or the close takes; a short run then makes no disk sync of its own here
  // (three, on a loaded machine 2-10 ms each, that the close would wait for).
  if (_checkpointer && _logLeftBehind) _checkpointer->Request();
}

// On success _db is open, the statements are prepared and rows holds the file's values. On other
// results the connection is closed again and reason says why, so the caller may simply call it
// again.
PrefsStore::OpenResult PrefsStore::OpenDatabase(std::map<std::string, Value>& rows, std::string& reason) {
  std::error_code ec;
  // A clean close empties the log and removes it.
  const auto logSize = fs::file_size(_path + "-wal", ec);
  // The size is taken before a connection is opened, since opening can itself create or change the
  // log. A missing log sets ec, and the returned size then means nothing.
  _logLeftBehind = !ec && logSize > 0;
  // Inspect opens read-only and cannot create a file, so a path that does not exist yet skips it.
  if (fs::exists(_path, ec)) {
    OpenResult inspected = Inspect(reason);
    if (inspected != OpenResult::Ok) return inspected;
  }
  // NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use _db at the
  // same time.
  int rc =
      sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // The message belongs to the connection and has to be copied before the close. SQLite can hand
  // back a connection even when opening fails, and that one is closed here too.
  auto fail = [&](int code) {
    reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
    CloseDatabase();
    return Classify(code);
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(_db, 1);
  sqlite3_busy_timeout(_db, _options.openBusyTimeoutMs);

  // Small pages make small frames: a Set appends one to the log. Only a new
  // file takes this.
  rc = sqlite3_exec(_db, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_stmt* mode = nullptr;
  rc = sqlite3_prepare_v2(_db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  // SQLite answers with the mode now in force, and a refused change need not be an error. That is
  // why the returned text is compared, not just the result code.
  rc = sqlite3_step(mode);
  std::string journal = rc == SQLITE_ROW ? ColumnText(mode, 0) : std::string();
  sqlite3_finalize(mode);
  if (rc != SQLITE_ROW) return fail(rc);
  if (journal != "wal") {
    reason = fmt::format("journal mode stays '{}'", journal);
    CloseDatabase();
    return OpenResult::Failed;
  }
  // A commit writes the log without a sync, which already survives a killed
  // process; the sync comes with the checkpoint, off the main thread. The log
  // starts over at the first commit after a checkpoint has caught up with it;
  // a log that grew during a long stream of writes is cut back then.
  std::string pragmas =
      fmt::format("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; PRAGMA journal_size_limit={};",
                  _options.logSizeLimitBytes);
  rc = sqlite3_exec(_db, pragmas.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  // The table has to exist before LoadRows can select from it. When either step fails,
  // CloseDatabase also finalizes the statements prepared so far.
  OpenResult result = PrepareSchema(reason);
  if (result == OpenResult::Ok) result = LoadRows(rows, reason);
  if (result != OpenResult::Ok) {
    CloseDatabase();
    return result;
  }
  // Counting the opens writes the first frame of this run's log, so the sync
  // of a fresh log's header happens here rather than in the first Set.
  rc = sqlite3_exec(
      _db, "PRAGMA user_version",
      [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : 0;
        return 0;
      },
      &_openCount, nullptr);
  if (rc == SQLITE_OK) {
    _openCount = SaturatingAdd(_openCount, 1);
    rc = sqlite3_exec(_db, fmt::format("PRAGMA user_version = {}", _openCount).c_str(), nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) return fail(rc);
  // The long wait was for opening only. From here on a locked file may hold up a Set for no more
  // than the shorter timeout, after which the value becomes pending.
  sqlite3_busy_timeout(_db, _options.writeBusyTimeoutMs);
  // The player's values are the user's alone. SQLite gives the log and the
  // shared-memory file the mode of the database, so files made from now on
  // follow; those made by an earlier version are narrowed here.
  for (const char* suffix : {"", "-wal", "-shm"}) PrivateFile::Restrict(_path + suffix);
  return OpenResult::Ok;
}

// Returns Ok for a sound file that has no prefs table, since PrepareSchema adds one. Damaged makes
// Attach move the file aside, so lock and I/O errors are passed through Classify and not reported
// as damage.
PrefsStore::OpenResult PrefsStore::Inspect(std::string& reason) {
  // Read-only, so a damaged file and its log are moved aside exactly as they
  // were found: closing a writable connection would fold the log into the
  // file, or delete a log it cannot read.
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_stmt* statement = nullptr;
  // Each exit goes through here. The message is read while the connection still exists, a reason
  // already set is kept, and the statement is finalized before the close.
  auto finish = [&](int code, OpenResult result) {
    if (code != SQLITE_OK && reason.empty()) reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return result;
  };
  reason.clear();
  if (rc != SQLITE_OK) return finish(rc, Classify(rc));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, _options.openBusyTimeoutMs);

  rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
  if (rc != SQLITE_OK) return finish(rc, Classify(rc));
  // A sound file yields exactly one row, "ok"; a broken one yields a row per problem, of which the
  // first is kept for the log. Stepping on to the end also catches a read error in the middle of
  // the check.
  std::string verdict;
  int lines = 0;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
    if (lines++ == 0) verdict = ColumnText(statement, 0);
  if (rc != SQLITE_DONE) return finish(rc, Classify(rc));
  if (lines != 1 || verdict != "ok") {
    reason = fmt::format("integrity check failed: {}", verdict);
    return finish(SQLITE_OK, OpenResult::Damaged);
  }
  sqlite3_finalize(statement);
  statement = nullptr;

  // A table of that name laid out differently is not ours to use.
  rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", -1, &statement,
                          nullptr);
  if (rc != SQLITE_OK) return finish(rc, Classify(rc));
  rc = sqlite3_step(statement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return finish(rc, Classify(rc));
  if (rc == SQLITE_DONE) return finish(SQLITE_OK, OpenResult::Ok);
  // Preparing compiles a statement against the table without running it, so this works on a
  // read-only connection. A table with other column names, or without a unique key, fails to
  // compile.
  for (const char* sql : {SELECT_ALL, UPSERT}) {
    sqlite3_finalize(statement);
    statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) continue;
    // A plain SQLITE_ERROR means the statement does not fit the table. Other codes say nothing
    // about the layout: SQLITE_BUSY, for one, must come out as Locked, or a file in use would be
    // moved away.
    if ((rc & 0xff) != SQLITE_ERROR) return finish(rc, Classify(rc));
    reason = fmt::format("not a prefs table: {}", sqlite3_errmsg(db));
    return finish(rc, OpenResult::Damaged);
  }
  return finish(SQLITE_OK, OpenResult::Ok);
}

// Creates the table only when the lookup finds none, then prepares the statements that live as
// long as the connection. An error can leave some of them prepared; the caller's CloseDatabase
// releases those.
PrefsStore::OpenResult PrefsStore::PrepareSchema(std::string& reason) {
  sqlite3_stmt* probe = nullptr;
  int rc = sqlite3_prepare_v2(_db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", -1, &probe,
                              nullptr);
  if (rc != SQLITE_OK) {
    reason = sqlite3_errmsg(_db);
    return Classify(rc);
  }
  rc = sqlite3_step(probe);
  sqlite3_finalize(probe);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    reason = sqlite3_errmsg(_db);
    return Classify(rc);
  }
  if (rc == SQLITE_DONE) {
    rc = sqlite3_exec(_db, CREATE_TABLE, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      reason = sqlite3_errmsg(_db);
      return Classify(rc);
    }
  }

  // PERSISTENT tells SQLite that the statement will be kept and reused for long. On failure raw is
  // null, and the member then holds nothing.
  auto prepare = [&](Statement& statement, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return code;
  };
  // BEGIN IMMEDIATE takes the write lock at once, so FlushPending learns of another writer before
  // it has changed a row.
  const std::pair<Statement*, const char*> statements[] = {
      {&_upsert, UPSERT},
      {&_delete, "DELETE FROM prefs WHERE key = ?1"},
      {&_deleteAll, "DELETE FROM prefs"},
      {&_begin, "BEGIN IMMEDIATE"},
      {&_commit, "COMMIT"},
      {&_rollback, "ROLLBACK"},
  };
  for (const auto& [statement, sql] : statements) {
    rc = prepare(*statement, sql);
    if (rc == SQLITE_OK) continue;
    reason = sqlite3_errmsg(_db);
    return Classify(rc);
  }
  return OpenResult::Ok;
}

// A row that does not fit its type is skipped with a warning and the rest still load; only an
// SQLite error ends the load.
PrefsStore::OpenResult PrefsStore::LoadRows(std::map<std::string, Value>& rows, std::string& reason) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(_db, SELECT_ALL, -1, &select, nullptr);
  if (rc != SQLITE_OK) {
    reason = sqlite3_errmsg(_db);
    return Classify(rc);
  }
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    std::string key = ColumnText(select, 0);
    int type = sqlite3_column_int(select, 1);
    int storage = sqlite3_column_type(select, 2);
    if (type == TYPE_INT && storage == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(select, 2);
      // SQLite integers have 64 bits. A stored 2147483648 is one past the int range, so it falls
      // through to the warning instead of being cut to a wrong number.
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        rows[key] = static_cast<int>(v);
        continue;
      }
    } else if (type == TYPE_FLOAT && (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
      // NULL is how a NaN comes back. Other floats were widened to double when written, which is
      // exact, so narrowing returns the same value.
      rows[key] = storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                         : static_cast<float>(sqlite3_column_double(select, 2));
      continue;
    } else if (type == TYPE_STRING && storage == SQLITE_TEXT) {
      rows[key] = ColumnText(select, 2);
      continue;
    }
    // Reached by rows that did not hit a continue above. Such a key reads as unset, and a later
    // Set replaces its row through the upsert.
    Debug::LogWarning(
        fmt::format("Prefs: {}: the value of key '{}' does not match its type {}; ignored", _path, key, type));
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    reason = sqlite3_errmsg(_db);
    return Classify(rc);
  }
  return OpenResult::Ok;
}

// Moves the file first and then its log and index under the same new name, so that the set can
// still be opened together. Returns true only when the old names are free for a new file.
bool PrefsStore::MoveAside(std::string& movedTo) {
  std::error_code ec;
  std::string base = fmt::format("{}.corrupt-{}", _path, UtcStamp());
  std::string target = base;
  // Tries base, then base-2, base-3 and so on. A leftover log counts as taken too, because it
  // would otherwise be paired with a database it does not belong to.
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
    target = fmt::format("{}-{}", base, n);
  fs::rename(_path, target, ec);
  if (ec && fs::exists(_path)) return false;
  // The log and index of the damaged file must not meet the fresh one.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string from = _path + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, target + suffix, ec);
    // When the rename fails the file is deleted instead: losing this copy is better than having
    // SQLite find an old log beside the new database.
    if (ec) fs::remove(from, ec);
    if (fs::exists(from)) return false;
  }
  movedTo = target;
  return true;
}

// Start does not tell whether the connections opened. _checkpointerOpen stays false until
// ConfirmCheckpointer has asked.
void PrefsStore::StartCheckpointer() {
  _checkpointer = std::make_unique<PrefsCheckpointer>(_path, _options.checkpointPeriodMs,
                                                      _options.checkpointBurstWrites, _options.logFramesLimit);
  _checkpointerOpen = false;
  _checkpointer->Start();
}

// Asks only until the first success; after that it returns at once. On failure the checkpointer is
// dropped, and Save and Checkpoint then use _db for the copying themselves.
void PrefsStore::ConfirmCheckpointer() {
  if (!_checkpointer || _checkpointerOpen) return;
  std::string error;
  if (_checkpointer->WaitUntilOpen(&error)) {
    _checkpointerOpen = true;
    return;
  }
  Debug::LogWarning(fmt::format(
      "Prefs: no background checkpoint connection for {} ({}); checkpoints run at pause and quit only", _path, error));
  _checkpointer.reset();
}

// Statements go first, because sqlite3_close_v2 keeps a connection alive while statements on it
// remain. It may be called after a partial open or twice, since empty members are skipped.
void PrefsStore::CloseDatabase() {
  _upsert.reset();
  _delete.reset();
  _deleteAll.reset();
  _begin.reset();
  _commit.reset();
  _rollback.reset();
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
}

// The getters do not convert between types. After SetFloat("a", 2.5f), GetInt("a", 7) returns 7,
// the same as for a missing key.
int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = _cache.find(key);
  if (it == _cache.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = _cache.find(key);
  if (it == _cache.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = _cache.find(key);
  if (it == _cache.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

// The argument's type selects the alternative held in Value, and with it the stored type and the
// getter that will answer for the key.
void PrefsStore::SetInt(const std::string& key, int value) { Store(key, value); }
void PrefsStore::SetFloat(const std::string& key, float value) { Store(key, value); }
void PrefsStore::SetString(const std::string& key, const std::string& value) { Store(key, value); }

// The cache is updated before Persist because WriteRow takes the value from there. Setting an
// equal value again returns early and costs no write.
void PrefsStore::Store(const std::string& key, Value value) {
  auto it = _cache.find(key);
  if (it == _cache.end()) {
    _cache.emplace(key, std::move(value));
  } else {
    if (SameValue(it->second, value)) return;
    it->second = std::move(value);
  }
  Persist(key);
}

// The key leaves the cache first, and WriteRow reads its absence as a delete. An unknown key
// causes no write.
void PrefsStore::DeleteKey(const std::string& key) {
  if (_cache.erase(key) == 0) return;
  Persist(key);
}

void PrefsStore::DeleteAll() {
  _cache.clear();
  if (!_db && !_attachPending) return;
  // With other work pending, the deletion has to join it instead of going to the file directly.
  if (_db && !HasPendingWrites()) {
    int rc = sqlite3_step(_deleteAll.get());
    sqlite3_reset(_deleteAll.get());
    if (rc == SQLITE_DONE) {
      if (_checkpointer) _checkpointer->NoteWrite();
      return;
    }
    ReportWriteFailure(rc, "the deletion of every key");
  }
  // Earlier pending keys are overtaken by the deletion. Keys set afterwards are added again, and
  // FlushPending deletes before it writes them.
  _pendingKeys.clear();
  _pendingDeleteAll = true;
  RetryIfDue();
}

void PrefsStore::Persist(const std::string& key) {
  if (!_db && !_attachPending) return;  // memory only
  if (_checkpointer && _checkpointer->HasError()) DrainCheckpointErrors();
  // A direct write is allowed only when nothing is pending. Otherwise a pending DeleteAll,
  // replayed later, would wipe out the newer row.
  if (_db && !HasPendingWrites()) {
    if (WriteRow(key)) return;
    _pendingKeys.insert(key);
    return;
  }
  // The set holds keys, not values: a key set ten times while waiting is one entry and is written
  // once, with its last value.
  _pendingKeys.insert(key);
  RetryIfDue();
}

// The cache decides what is done: a cached key is upserted, a missing one deleted. This lets
// FlushPending replay sets and deletes from a plain list of keys.
bool PrefsStore::WriteRow(const std::string& key) {
  auto it = _cache.find(key);
  sqlite3_stmt* statement;
  if (it == _cache.end()) {
    statement = _delete.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  } else {
    statement = _upsert.get();
    // SQLITE_STATIC makes SQLite borrow the bytes without copying, so neither the key nor the
    // cached string may change until the step below is done.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const Value& value = it->second;
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(statement, 2, TYPE_INT);
      sqlite3_bind_int(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      sqlite3_bind_int(statement, 2, TYPE_FLOAT);
      sqlite3_bind_double(statement, 3, static_cast<double>(*f));
    } else {
      const std::string& s = std::get<std::string>(value);
      sqlite3_bind_int(statement, 2, TYPE_STRING);
      sqlite3_bind_text(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
  }
  int rc = sqlite3_step(statement);
  // The reset ends the statement's run and makes it usable again. Old bindings stay in place, but
  // each call binds its parameters anew before stepping.
  sqlite3_reset(statement);
  if (rc != SQLITE_DONE) {
    ReportWriteFailure(rc, fmt::format("key '{}'", key));
    return false;
  }
  if (_checkpointer) _checkpointer->NoteWrite();
  return true;
}

// Returns true only when the file is open and nothing is left pending. The replay is one
// transaction: either the whole backlog is committed or the pending marks stay for the next
// attempt.
bool PrefsStore::FlushPending() {
  if (_attachPending) {
    Attach();  // writes what is pending when it succeeds
    return _db && !HasPendingWrites();
  }
  if (!_db) return false;
  if (!HasPendingWrites()) return true;
  auto step = [&](Statement& statement) {
    int rc = sqlite3_step(statement.get());
    sqlite3_reset(statement.get());
    return rc;
  };
  int rc = step(_begin);
  if (rc != SQLITE_DONE) {
    ReportWriteFailure(rc, "pending values");
    return false;
  }
  bool ok = true;
  // The deletion must come first. With DeleteAll pending and a=3 set after it, the file ends up
  // holding only a=3; the other way round it would be empty.
  if (_pendingDeleteAll) {
    rc = step(_deleteAll);
    ok = rc == SQLITE_DONE;
    if (!ok) ReportWriteFailure(rc, "the deletion of every key");
  }
  for (auto it = _pendingKeys.begin(); ok && it != _pendingKeys.end(); ++it) ok = WriteRow(*it);
  if (ok) {
    rc = step(_commit);
    ok = rc == SQLITE_DONE;
    if (!ok) ReportWriteFailure(rc, "pending values");
  }
  if (!ok) {
    // After some errors, such as a full disk, SQLite may already have rolled back and be in
    // autocommit mode, where a ROLLBACK would itself fail. A COMMIT refused by a lock leaves the
    // transaction open, and it has to be ended here.
    if (!sqlite3_get_autocommit(_db)) step(_rollback);
    return false;
  }
  size_t written = _pendingKeys.size();
  _pendingKeys.clear();
  _pendingDeleteAll = false;
  if (_failureReported) {
    Debug::Log(fmt::format("Prefs: {} is writable again; {} pending value(s) written", _path, written));
    _failureReported = false;
  }
  return true;
}

// Limits what a stream of Sets pays for a blocked file: with the default options one attempt every
// 2000 ms, not one for each Set. Save, Checkpoint and Close call FlushPending directly and do not
// wait for this.
void PrefsStore::RetryIfDue() {
  if (std::chrono::steady_clock::now() < _nextRetry) return;
  if (!FlushPending())
    _nextRetry = std::chrono::steady_clock::now() + std::chrono::milliseconds(_options.retryIntervalMs);
}

// Logs once per run of failures; the flag is cleared when FlushPending commits the backlog. The
// retry time is moved on even when nothing is logged. Needs an open _db for the error text.
void PrefsStore::ReportWriteFailure(int rc, const std::string& what) {
  _nextRetry = std::chrono::steady_clock::now() + std::chrono::milliseconds(_options.retryIntervalMs);
  if (_failureReported) return;
  _failureReported = true;
  if (Classify(rc) == OpenResult::Locked)
    Debug::LogError(fmt::format(
        "Prefs: {} is locked by another process; {} and later values are kept in memory and written once it is free",
        _path, what));
  else
    Debug::LogError(fmt::format("Prefs: could not write {} to {} ({}); kept in memory, retrying", what, _path,
                                sqlite3_errmsg(_db)));
}

void PrefsStore::DrainCheckpointErrors() {
  // Its connections open on its thread; before anything relies on them (a
  // round asked for here, the checkpoint at pause and close) the store
  // learns whether they did, and goes without it if not.
  ConfirmCheckpointer();
  // Checked again because ConfirmCheckpointer may just have dropped the checkpointer.
  if (!_checkpointer || !_checkpointer->HasError()) return;
  Debug::LogWarning(fmt::format("Prefs: background checkpoint of {} failed ({})", _path, _checkpointer->TakeError()));
}

// Without a checkpointer the copying happens on this thread, in PASSIVE mode, which does what it
// can without waiting for other connections.
void PrefsStore::Save() {
  DrainCheckpointErrors();
  if (HasPendingWrites() || _attachPending) FlushPending();
  if (_checkpointer)
    _checkpointer->Request();
  else if (_db)
    sqlite3_wal_checkpoint_v2(_db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void PrefsStore::Checkpoint() {
  DrainCheckpointErrors();
  if (HasPendingWrites() || _attachPending) FlushPending();
  // Tested after the flush, since that may have attached the file only now.
  if (!_db) return;
  std::string error;
  bool ok;
  if (_checkpointer) {
    ok = _checkpointer->CheckpointNow(_db, &error);
  } else {
    // TRUNCATE waits for other connections up to the busy timeout, then copies the whole log and
    // cuts it to zero length.
    int rc = sqlite3_wal_checkpoint_v2(_db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    ok = rc == SQLITE_OK;
    if (!ok) error = sqlite3_errmsg(_db);
  }
  if (!ok) Debug::LogWarning(fmt::format("Prefs: checkpoint of {} failed ({})", _path, error));
}

// A second call, such as the destructor's after an explicit Close, finds neither a connection nor
// a wait for one and returns.
void PrefsStore::Close() {
  if (!_db && !_attachPending) return;
  if (HasPendingWrites() || _attachPending) FlushPending();
  // A pending DeleteAll counts as one change, so three pending keys and a deletion are reported as
  // 4.
  if (HasPendingWrites())
    Debug::LogError(fmt::format("Prefs: {} closed with {} change(s) that could not be written", _path,
                                _pendingKeys.size() + (_pendingDeleteAll ? 1 : 0)));
  DrainCheckpointErrors();
  std::string error;
  if (_checkpointer) {
    // Stop comes before Finish, and both before CloseDatabase, because Finish is handed _db and
    // needs it open.
    _checkpointer->Stop();
    if (!_checkpointer->Finish(_db, &error))
      Debug::LogWarning(fmt::format("Prefs: checkpoint of {} at close failed ({})", _path, error));
    _checkpointer.reset();
  }
  CloseDatabase();
  // The cache is left alone, so reads go on working. With these cleared, later Sets change memory
  // only.
  _attachPending = false;
  _pendingKeys.clear();
  _pendingDeleteAll = false;
}

// Built from the cache, so pending values are included and it also works after Close. Fields that
// do not match the type keep their defaults.
std::vector<PrefsEntry> PrefsStore::All() const {
  std::vector<PrefsEntry> entries;
  entries.reserve(_cache.size());
  for (const auto& [key, value] : _cache) {
    PrefsEntry e;
    e.key = key;
    if (const int* i = std::get_if<int>(&value)) {
      e.type = PrefsEntry::Type::Int;
      e.intValue = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      e.type = PrefsEntry::Type::Float;
      e.floatValue = *f;
    } else {
      e.type = PrefsEntry::Type::String;
      e.stringValue = std::get<std::string>(value);
    }
    entries.push_back(std::move(e));
  }
  // The cache is an unordered_map, so the order has to be made here. Keys compare by bytes, which
  // puts "B" before "a".
  std::sort(entries.begin(), entries.end(), [](const PrefsEntry& a, const PrefsEntry& b) { return a.key < b.key; });
  return entries;
}

}  // namespace Engine
