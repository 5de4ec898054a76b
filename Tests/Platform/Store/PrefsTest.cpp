/*
 * Pins the preference store, directly and through its static facade: typed reads, restarts, odd
 * strings, damaged files, locks, checkpoints and a killed writer. Restart tests write in an inner
 * scope, so that one store is closed before the next reads the same file. A raw SQLite connection
 * beside the store shows what is on disk or holds a lock against it. The fixture gives each test
 * its own folder and clears the captured log, so that messages can be counted exactly. The kill
 * test runs this same binary again as a child that reports its keys through a pipe.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "App/Debug.h"
#include "Store/Prefs.h"
#include "Store/PrefsStore.h"

// POSIX leaves this declaration to the program; the kill test copies the environment from it for
// its child.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Engine::Debug;
using Engine::LogLevel;
using Engine::Prefs;
using Engine::PrefsEntry;
using Engine::PrefsStore;

// A raw connection beside the store's own, to inspect or lock the file.
class RawDb {
 public:
  // Opened without the create flag, so a missing file stays missing instead of turning into an
  // empty database.
  explicit RawDb(const std::string& path) { sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr); }
  ~RawDb() { sqlite3_close_v2(_db); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  int Exec(const std::string& sql) { return sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr); }
  // First column of the first row, as text; the error message when it fails.
  std::string One(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return sqlite3_errmsg(_db);
    // The text is copied out before the statement is finalized, because SQLite's pointer dies with
    // it. A row holding NULL takes the message branch too.
    std::string out;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    else
      out = sqlite3_errmsg(_db);
    sqlite3_finalize(s);
    return out;
  }

 private:
  sqlite3* _db = nullptr;
};

std::string ReadFile(const std::string& path) {
  // Binary mode keeps the bytes as they are; a file that cannot be opened reads as an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::ClearCaptured();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name together keep parallel runs and neighbouring tests apart.
    dir = (fs::temp_directory_path() / fmt::format("inkdojo-prefs-{}-{}", getpid(), info->name())).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = dir + "/prefs.sqlite";
  }
  void TearDown() override {
    // The facade is static and outlives the test, so it is closed here, both to let go of the
    // files and to start the next test with an empty store.
    Prefs::Close();
    fs::remove_all(dir);
  }

  std::vector<std::string> MovedAside() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (name.rfind("prefs.sqlite.corrupt-", 0) == 0) names.push_back(name);
    }
    // Sorting puts the database first, since its name is a prefix of the names of its "-shm" and
    // "-wal" companions. Callers rely on front() being the database.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir;
  std::string path;
};

// --- Typed reads ------------------------------------------------------------

TEST_F(PrefsTest, TypedReadsReturnTheDefaultForAnotherTypeAlsoAfterRestart) {
  // One key with its stored type; of the three values just the one of that type is written and
  // expected back.
  struct Case {
    const char* key;
    PrefsEntry::Type stored;
    int intValue;
    float floatValue;
    const char* stringValue;
  };
  // Each key stored once; every getter is asked with a default of its own.
  const Case cases[] = {
      {"int", PrefsEntry::Type::Int, 7, 0, ""},           {"float", PrefsEntry::Type::Float, 0, 2.5f, ""},
      {"text7", PrefsEntry::Type::String, 0, 0, "7"},  // text '7' stays text
      {"text2.5", PrefsEntry::Type::String, 0, 0, "2.5"}, {"zeroInt", PrefsEntry::Type::Int, 0, 0, ""},
      {"emptyText", PrefsEntry::Type::String, 0, 0, ""},
  };
  // Shared by the memory and the file store, so both are held to the same table.
  auto fill = [&](PrefsStore& store) {
    for (const Case& c : cases) {
      if (c.stored == PrefsEntry::Type::Int) store.SetInt(c.key, c.intValue);
      if (c.stored == PrefsEntry::Type::Float) store.SetFloat(c.key, c.floatValue);
      if (c.stored == PrefsEntry::Type::String) store.SetString(c.key, c.stringValue);
    }
  };
  // The defaults -1, -1.5 and "dflt" differ from every stored value, so a returned default cannot
  // be mistaken for a stored one. That is how a stored 0 or "" is told from a missing key.
  auto check = [&](const PrefsStore& store, const char* when) {
    for (const Case& c : cases) {
      SCOPED_TRACE(fmt::format("{} {}", when, c.key));
      EXPECT_TRUE(store.HasKey(c.key));
      EXPECT_EQ(store.GetInt(c.key, -1), c.stored == PrefsEntry::Type::Int ? c.intValue : -1);
      EXPECT_EQ(store.GetFloat(c.key, -1.5f), c.stored == PrefsEntry::Type::Float ? c.floatValue : -1.5f);
      EXPECT_EQ(store.GetString(c.key, "dflt"), c.stored == PrefsEntry::Type::String ? c.stringValue : "dflt");
    }
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_EQ(store.GetInt("absent", 42), 42);
    EXPECT_EQ(store.GetFloat("absent"), 0.0f);
    EXPECT_EQ(store.GetString("absent"), "");
  };

  PrefsStore memory;
  fill(memory);
  check(memory, "memory");
  {
    PrefsStore file(path);
    ASSERT_TRUE(file.IsOpen());
    fill(file);
    check(file, "written");
  }
  PrefsStore reopened(path);
  check(reopened, "reopened");
  // On disk each value keeps its own storage class.
  RawDb raw(path);
  // Joins SQLite's storage class and the type column: "text2" is a text value under type number 2.
  // A column that converted '7' to a number would give "integer2".
  EXPECT_EQ(raw.One("SELECT typeof(value) || type FROM prefs WHERE key = 'text7'"), "text2");
  EXPECT_EQ(raw.One("SELECT typeof(value) || type FROM prefs WHERE key = 'int'"), "integer0");
  EXPECT_EQ(raw.One("SELECT typeof(value) || type FROM prefs WHERE key = 'float'"), "real1");
}

TEST_F(PrefsTest, SettingAKeyUnderAnotherTypeReplacesIt) {
  {
    PrefsStore store(path);
    store.SetString("k", "7");
    // The second Set must take over the one row of the key; the old text may not come back,
    // neither now nor from the file.
    store.SetInt("k", 3);
    EXPECT_EQ(store.GetString("k", "none"), "none");
    EXPECT_EQ(store.GetInt("k"), 3);
  }
  PrefsStore store(path);
  EXPECT_EQ(store.GetInt("k"), 3);
  EXPECT_EQ(store.GetString("k", "none"), "none");
}

// --- Restart ----------------------------------------------------------------

TEST_F(PrefsTest, ValuesSurviveARestartThroughTheFacade) {
  const float floats[] = {0.1f,
                          -0.0f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  // Neither folder exists yet, so Open has to create both levels.
  ASSERT_TRUE(Prefs::Open(dir + "/nested/data"));
  EXPECT_TRUE(Prefs::IsOpen());
  EXPECT_EQ(Prefs::FilePath(), dir + "/nested/data/prefs.sqlite");
  Prefs::SetInt("LEVEL1", 12);
  Prefs::SetInt("min", std::numeric_limits<int>::min());
  Prefs::SetInt("max", std::numeric_limits<int>::max());
  for (size_t i = 0; i < std::size(floats); ++i) Prefs::SetFloat(fmt::format("f{}", i), floats[i]);
  Prefs::SetString("PSEUDO1", "Kenji");
  Prefs::SetInt("gone", 1);
  // Deleted before the restart, so its absence afterwards shows that deletions reach the file as
  // well.
  Prefs::DeleteKey("gone");
  Prefs::Save();
  Prefs::Close();

  EXPECT_FALSE(Prefs::IsOpen());
  EXPECT_FALSE(Prefs::HasKey("LEVEL1")) << "after Close the store is empty again";

  ASSERT_TRUE(Prefs::Open(dir + "/nested/data"));
  EXPECT_EQ(Prefs::GetInt("LEVEL1"), 12);
  EXPECT_EQ(Prefs::GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(Prefs::GetInt("max"), std::numeric_limits<int>::max());
  // Compared bit by bit: with == the NaN would differ from itself, and -0.0 would pass as 0.0.
  for (size_t i = 0; i < std::size(floats); ++i)
    EXPECT_EQ(std::bit_cast<uint32_t>(Prefs::GetFloat(fmt::format("f{}", i))), std::bit_cast<uint32_t>(floats[i]))
        << "f" << i;
  EXPECT_EQ(Prefs::GetString("PSEUDO1"), "Kenji");
  EXPECT_FALSE(Prefs::HasKey("gone"));

  std::vector<PrefsEntry> all = Prefs::All();
  // The four besides the floats are LEVEL1, min, max and PSEUDO1; the deleted key does not count.
  ASSERT_EQ(all.size(), 4u + std::size(floats));
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](auto& a, auto& b) { return a.key < b.key; }));
  // Keys are ordered by byte, so capitals come before small letters and "LEVEL1" before "PSEUDO1",
  // "f0" and "max".
  EXPECT_EQ(all.front().key, "LEVEL1");
  EXPECT_EQ(all.front().type, PrefsEntry::Type::Int);
  EXPECT_EQ(all.front().intValue, 12);

  Prefs::DeleteAll();
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(dir + "/nested/data"));
  EXPECT_TRUE(Prefs::All().empty());
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 0u);
}

TEST_F(PrefsTest, TheOpenCountStopsAtTheTopOfItsRange) {
  // Creates the file, which the raw connection below cannot do itself.
  ASSERT_TRUE(Prefs::Open(dir));
  Prefs::Close();
  {
    RawDb raw(path);
    // One below the largest signed 32-bit number. The first open below raises it to 2147483647,
    // and the second must leave it there instead of wrapping round.
    ASSERT_EQ(raw.Exec("PRAGMA user_version = 2147483646"), SQLITE_OK);
  }
  for (const char* expected : {"2147483647", "2147483647"}) {
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("LEVEL1", 3);
    Prefs::Close();
    EXPECT_EQ(RawDb(path).One("PRAGMA user_version"), expected);
  }
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 0u);
}

TEST_F(PrefsTest, TheStoreAndTheFoldersItMakesAreTheUsersAlone) {
  // Permission bits, or 0 for a missing file, so that an absent log or index fails the comparison
  // too.
  auto mode = [](const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
  };
  const std::string data = dir + "/made/here";
  ASSERT_TRUE(Prefs::Open(data));
  Prefs::SetInt("LEVEL1", 3);
  // Checked while the store is open, because the log and the index go away when the last
  // connection closes cleanly.
  for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_EQ(mode(data + "/prefs.sqlite" + suffix), 0600u) << suffix;
  EXPECT_EQ(mode(dir + "/made"), 0700u);
  EXPECT_EQ(mode(data), 0700u);
  Prefs::Close();

  // Files an earlier version left readable by everyone are narrowed.
  ASSERT_TRUE(Prefs::Open(dir));
  Prefs::SetInt("LEVEL1", 3);
  Prefs::Close();
  ::chmod(path.c_str(), 0644);
  ASSERT_TRUE(Prefs::Open(dir));
  // A write after reopening, so that the log and the index exist again when their modes are read.
  Prefs::SetInt("LEVEL1", 4);
  for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_EQ(mode(path + suffix), 0600u) << suffix;
}

TEST_F(PrefsTest, WorksInMemoryWithoutAFile) {
  EXPECT_FALSE(Prefs::IsOpen());
  EXPECT_EQ(Prefs::FilePath(), "");
  Prefs::SetInt("a", 1);
  Prefs::SetString("b", "x");
  EXPECT_EQ(Prefs::GetInt("a"), 1);
  // Save and Checkpoint are allowed without a file and leave the values in memory alone.
  Prefs::Save();
  Prefs::Checkpoint();
  EXPECT_EQ(Prefs::All().size(), 2u);
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("a"));

  // A data folder that cannot be made: logged, and the store keeps working.
  WriteFile(dir + "/blocker", "a file where a folder should be");
  // A path through a regular file cannot be made into a folder, whatever rights the user has.
  EXPECT_FALSE(Prefs::Open(dir + "/blocker/data"));
  EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Error, fmt::format("Prefs: data folder {}/blocker/data", dir)));
  Prefs::SetInt("a", 2);
  EXPECT_EQ(Prefs::GetInt("a"), 2);
  // The failed Open is the one error; the Set after it works in memory without another.
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 1u);
}

// --- Strings verbatim ---------------------------------------------------------

TEST_F(PrefsTest, StringsAndKeysAreStoredVerbatim) {
  // Texts that break on quoting, on format or parameter marks, on a terminating zero or on size.
  // The one with the zero byte is given its length, 3 + 1 + 6 = 10, since a plain literal would
  // end at "nul"; the longest is far larger than a database page.
  const std::string strings[] = {
      "",
      "it's \"quoted\"",
      "'); DROP TABLE prefs; --",
      "%s %d {} ? ?1 :name @x $y",
      "\\ backslash \\\\ and \n newline \t tab",
      "日本語 ✓ 🥋 Ünïcödé",
      std::string("nul\0inside", 10),
      "{\"ads\":0.0125,\"rv\":1e-7}",
      std::string(100000, 'x'),
  };
  {
    PrefsStore store(path);
    for (size_t i = 0; i < std::size(strings); ++i) {
      store.SetString(fmt::format("v{}", i), strings[i]);
      store.SetInt(strings[i], static_cast<int>(i));  // the same texts as keys
    }
  }
  PrefsStore store(path);
  for (size_t i = 0; i < std::size(strings); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(store.GetString(fmt::format("v{}", i)), strings[i]);
    EXPECT_EQ(store.GetInt(strings[i], -1), static_cast<int>(i));
  }
  // Nine texts, each once as a value and once as a key, make 18 entries; two keys falling together
  // would lower the count.
  EXPECT_EQ(store.All().size(), 2 * std::size(strings));
}

// --- Damaged files -------------------------------------------------------------

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  // A way to damage a file, and the name shown when its round fails. Each apply gets an empty
  // folder and leaves its damage at the given path.
  struct Damage {
    const char* name;
    std::function<void(const std::string& path)> apply;
  };
  const Damage damages[] = {
      {"garbage bytes",
       [](const std::string& p) {
         // A fixed pattern, so each run sees the same bytes: 7, 138, 13 and so on. It lacks the
         // header text a SQLite file starts with.
         std::string junk;
         for (int i = 0; i < 8192; ++i) junk += static_cast<char>((i * 131 + 7) & 0xff);
         WriteFile(p, junk);
         WriteFile(p + "-wal", "stale log of the damaged file");
       }},
      {"damaged table page",
       [](const std::string& p) {
         {
           // Closed at the end of the block, so that the rows are in the database file itself and
           // not in a log beside it.
           PrefsStore store(p);
           for (int i = 0; i < 300; ++i) store.SetString(fmt::format("key{}", i), std::string(100, 'v'));
         }
         std::string bytes = ReadFile(p);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Overwrites bytes 4096 to 8191, the second page at SQLite's default page size. The
         // header on the first page stays good, so the damage shows when the content is read and
         // not from the header.
         for (size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
         WriteFile(p, bytes);
       }},
      {"truncated, with the log and index of a killed run",
       [](const std::string& p) {
         // Built under another name, so that its files can be copied to the tested path while the
         // store still has them open.
         const std::string live = p + ".live";
         {
           PrefsStore store(live);
           for (int i = 0; i < 300; ++i) store.SetString(fmt::format("key{}", i), std::string(100, 'v'));
         }
         {
           // The second store's rows are still in its log during the copy; after a clean close
           // there would be no log to take.
           PrefsStore store(live);
           for (int i = 0; i < 20; ++i) store.SetString(fmt::format("late{}", i), std::string(100, 'w'));
           // What a killed process leaves: the file, its log and its index.
           for (const char* suffix : {"", "-wal", "-shm"}) fs::copy_file(live + suffix, p + suffix);
         }
         for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(live + suffix);
         // Shorter than a single page of 4096 bytes, so the log and the index now belong to a file
         // that has lost its content.
         fs::resize_file(p, 3000);
       }},
      {"table of another layout",
       [](const std::string& p) {
         // A sound database whose prefs table has other columns: it must be treated as damaged
         // although SQLite itself has no complaint.
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  const std::regex movedName(R"(prefs\.sqlite\.corrupt-\d{8}T\d{6}Z)");
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // Files moved aside in the round before would otherwise be found by MovedAside again.
    fs::remove_all(dir);
    fs::create_directories(dir);
    damage.apply(path);
    // Taken before Open, which renames the file and puts a new one in its place.
    std::string original = ReadFile(path);
    const std::string originalLog = fs::exists(path + "-wal") ? ReadFile(path + "-wal") : std::string();
    Debug::ClearCaptured();

    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_TRUE(Prefs::All().empty());
    std::vector<std::string> moved = MovedAside();
    ASSERT_FALSE(moved.empty());
    EXPECT_TRUE(std::regex_match(moved.front(), movedName)) << moved.front();
    EXPECT_TRUE(ReadFile(dir + "/" + moved.front()) == original) << "the damaged file is kept as it was";
    EXPECT_EQ(Prefs::Store().movedAsidePath(), dir + "/" + moved.front());
    if (!originalLog.empty()) {
      EXPECT_GE(moved.size(), 2u);  // the file, its log and perhaps its index
      // A stale log left under the old name could be taken for the new database's own, so it has
      // to move along unchanged.
      EXPECT_TRUE(ReadFile(dir + "/" + moved.front() + "-wal") == originalLog) << "the damaged file's log goes with it";
      for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name.rfind("prefs.sqlite.corrupt-", 0) == 0 || name == "prefs.sqlite" ||
                    name == "prefs.sqlite-wal" || name == "prefs.sqlite-shm")
            << name;
      }
    }
    // One damaged file gives one line, however many of its files are moved; the text is checked
    // from its start and then from the reason's closing bracket on.
    ASSERT_EQ(Debug::CountLogged(LogLevel::Error), 1u);
    const std::string& line = Debug::Captured().back().message;
    EXPECT_EQ(line.rfind(fmt::format("Prefs: {} is damaged (", path), 0), 0u) << line;
    EXPECT_NE(line.find(fmt::format("); moved aside to {}/{}; starting with an empty store", dir, moved.front())),
              std::string::npos)
        << line;

    // Usable, and what it is given now survives a restart.
    Prefs::SetInt("after", 5);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_EQ(Prefs::GetInt("after"), 5);
    // Still the one error from the first Open: the new file is sound when it is opened again.
    EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 1u);
    Prefs::Close();
  }
}

// --- Locks held by another process ------------------------------------------------

TEST_F(PrefsTest, WritesBlockedByAnotherWriterAreKeptAndWrittenLater) {
  PrefsStore::Options options;
  // A short wait makes each blocked write give up quickly, and the zero interval lets the next
  // call retry without a pause.
  options.writeBusyTimeoutMs = 20;
  options.retryIntervalMs = 0;
  {
    PrefsStore store(path, options);
    store.SetInt("before", 1);
    RawDb other(path);
    // Takes SQLite's write lock at once, so the store can still read but its writes are refused.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);

    store.SetInt("a", 1);
    store.SetString("b", "two");
    // A deletion has to be remembered like a value, or the key would come back from the file.
    store.DeleteKey("before");
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_EQ(store.GetInt("a"), 1);
    ASSERT_EQ(Debug::CountLogged(LogLevel::Error), 1u) << "one line for the whole episode";
    EXPECT_EQ(Debug::Captured().back().message,
              fmt::format("Prefs: {} is locked by another process; key 'a' and later values are kept in memory and "
                          "written once it is free",
                          path));

    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    // The next Set finds the lock gone and writes what was waiting along with its own value.
    store.SetInt("c", 3);
    EXPECT_FALSE(store.HasPendingWrites());
    // The four are a, b, the deletion of "before", and c, which joined the queue before it was
    // flushed.
    EXPECT_TRUE(
        Debug::HasLogged(LogLevel::Info, fmt::format("Prefs: {} is writable again; 4 pending value(s) written", path)));
  }
  PrefsStore store(path);
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_EQ(store.GetString("b"), "two");
  EXPECT_EQ(store.GetInt("c"), 3);
  EXPECT_FALSE(store.HasKey("before"));
}

TEST_F(PrefsTest, FileLockedAtOpenIsLeftAloneAndAttachedOnceFree) {
  {
    PrefsStore store(path);
    store.SetInt("old", 1);
    store.SetInt("over", 1);
  }
  PrefsStore::Options options;
  options.openBusyTimeoutMs = 20;
  options.retryIntervalMs = 0;
  auto other = std::make_unique<RawDb>(path);
  // With a write-ahead log an exclusive transaction still lets others read. In the rollback
  // journal mode it shuts them out, which is what the store must meet when it opens.
  ASSERT_EQ(other->One("PRAGMA journal_mode=DELETE"), "delete");
  ASSERT_EQ(other->Exec("BEGIN EXCLUSIVE"), SQLITE_OK);

  PrefsStore store(path, options);
  EXPECT_FALSE(store.IsOpen());
  // A locked file is not a damaged one: it must stay where it is.
  EXPECT_TRUE(MovedAside().empty());
  ASSERT_EQ(Debug::CountLogged(LogLevel::Error), 1u);
  EXPECT_EQ(Debug::Captured().back().message.rfind(fmt::format("Prefs: {} is locked by another process (", path), 0),
            0u);
  // The file holds 1 for this key, which the store has not been able to read yet.
  store.SetInt("over", 2);
  store.SetInt("new", 3);
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 1u);

  ASSERT_EQ(other->Exec("ROLLBACK"), SQLITE_OK);
  // The other connection is closed altogether, not just rolled back, before the store tries again.
  other.reset();
  // Save makes the store try the file again: it attaches, takes in "old" and writes "over" and
  // "new".
  store.Save();
  EXPECT_TRUE(store.IsOpen());
  EXPECT_FALSE(store.HasPendingWrites());
  EXPECT_EQ(store.GetInt("old"), 1);
  EXPECT_EQ(store.GetInt("over"), 2) << "a value set while locked wins over the file's";
  EXPECT_EQ(store.GetInt("new"), 3);

  store.Close();
  PrefsStore reopened(path);
  EXPECT_EQ(reopened.GetInt("old"), 1);
  EXPECT_EQ(reopened.GetInt("over"), 2);
  EXPECT_EQ(reopened.GetInt("new"), 3);
}

// --- Checkpoints ---------------------------------------------------------------

TEST_F(PrefsTest, CheckpointsRunInTheBackgroundAndAtCheckpoint) {
  PrefsStore::Options options;
  options.checkpointBurstWrites = 16;
  options.checkpointPeriodMs = 60000;  // only the burst wakes it
  PrefsStore store(path, options);
  // Polls every 10 ms for up to 30 seconds and returns as soon as the count is reached, so a slow
  // machine does not fail the test.
  auto waitFor = [&](int64_t count) {
    for (int i = 0; i < 3000 && store.checkpointCount() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return store.checkpointCount() >= count;
  };
  // No log was left behind, so opening asks for no round of its own.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(store.checkpointCount(), 0);
  // The open count is the burst's first write, so the fifteenth Set is its
  // last. No write may follow before the round is done: one that lands
  // between the round's snapshot and its copy leaves the round short, for the
  // periodic round (a minute away here) to finish.
  for (int i = 0; i < 15; ++i) store.SetInt(fmt::format("k{}", i), i);
  EXPECT_TRUE(waitFor(1)) << "a burst of writes wakes the checkpoint thread";

  // The database file alone, without its log, must hold what Checkpoint covered.
  auto fileAlone = [&] {
    // Copied afresh on each call and opened under its own name, so the copy has no log to read
    // from and the store under test is not disturbed.
    std::string copy = dir + "/alone.sqlite";
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    PrefsStore alone(copy);
    return alone.GetInt("last", -1);
  };
  store.SetInt("last", 1);
  // The commit is still in the log alone, so the copied database does not know the key and gives
  // the default.
  EXPECT_EQ(fileAlone(), -1);
  store.Checkpoint();
  EXPECT_EQ(fileAlone(), 1);
  store.Close();
  // A clean close copies the log into the database and removes it.
  EXPECT_FALSE(fs::exists(path + "-wal"));
  EXPECT_EQ(Debug::CountLogged(LogLevel::Warning), 0u);
}

// Frames in the log, as a raw connection's checkpoint reports them. While
// another connection checkpoints, this one's reports -1 at once: it waits.
int LogFrames(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr);  // opens the log
  // Keeps -1 if no checkpoint succeeds, a value that no real log length can have.
  int logFrames = -1;
  int copied = -1;
  for (int i = 0; i < 5000; ++i) {
    // The question is itself a checkpoint and may copy frames. The passive kind does not wait for
    // readers or writers, and the loop gives a busy one about 5 seconds.
    if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) != SQLITE_BUSY) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  sqlite3_close_v2(db);
  return logFrames;
}

// These two drive the checkpoint rounds by hand (no background round can run:
// no burst or period is reached), so what they pin does not depend on timing.
PrefsStore::Options HandDrivenRounds() {
  PrefsStore::Options options;
  // About a thousand million writes or one hour, neither of which a test comes near.
  options.checkpointBurstWrites = 1 << 30;
  options.checkpointPeriodMs = 3'600'000;
  return options;
}

TEST_F(PrefsTest, LogNeverStartsOverInACommitBelowItsLimit) {
  // The commit that starts the log over syncs its header; that must not be a Set.
  PrefsStore store(path, HandDrivenRounds());
  for (int i = 0; i < 40; ++i) store.SetInt("k", i);
  // Once its frames are copied and nobody reads them, SQLite would by itself start the log over at
  // the next write. The store must hold that off while the log is short.
  store.Checkpoint();
  store.Checkpoint();
  int before = LogFrames(path);
  // Each of the 40 commits adds at least one frame, and opening the store writes too.
  ASSERT_GT(before, 40);
  store.SetInt("k", 100);
  // The Set changes one page, so it adds one frame. A log that had started over would report a far
  // smaller number.
  EXPECT_EQ(LogFrames(path), before + 1) << "appended, not started over";
  EXPECT_EQ(store.checkpointCount(), 2) << "no round ran but the two asked for here";
}

TEST_F(PrefsTest, LogStartsOverPastItsLimitAndIsCutBack) {
  PrefsStore::Options options = HandDrivenRounds();
  // Small limits, so that the 600 commits below pass them: at one page of 4096 bytes each they
  // need over 2 MB, against 200 frames and 64 KiB.
  options.logFramesLimit = 200;
  options.logSizeLimitBytes = 64 * 1024;
  PrefsStore store(path, options);
  for (int i = 0; i < 600; ++i) store.SetInt(fmt::format("k{}", i % 50), i);
  // Makes sure the log has outgrown its limit, without which the check after the restart of the
  // log would prove nothing.
  ASSERT_GT(fs::file_size(path + "-wal"), static_cast<uintmax_t>(options.logSizeLimitBytes));
  store.Checkpoint();
  store.Checkpoint();
  // The rounds have copied the frames, so this commit starts the log over and the file is cut back
  // to its size limit.
  store.SetInt("next", 1);
  EXPECT_LE(fs::file_size(path + "-wal"), static_cast<uintmax_t>(options.logSizeLimitBytes));
  EXPECT_LT(LogFrames(path), 10);
  store.Close();
  PrefsStore reopened(path);
  // The last of the 600 writes: 599 % 50 is 49. It shows that starting over lost no commit.
  EXPECT_EQ(reopened.GetInt("k49"), 599);
  EXPECT_EQ(reopened.GetInt("next"), 1);
}

TEST_F(PrefsTest, ALogLeftByAKilledRunIsCopiedAtOpen) {
  // The files of a run that never closed: the log still holds its commits.
  const std::string live = dir + "/live.sqlite";
  {
    PrefsStore running(live, HandDrivenRounds());
    running.SetInt("kept", 7);
    // Copied while the store is running, since its close would remove the log this test is about.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::copy_file(live + suffix, path + suffix);
  }
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
  PrefsStore::Options options = HandDrivenRounds();
  PrefsStore store(path, options);
  // With these options neither a burst nor the period can start a round, so one that is counted
  // was asked for by opening.
  for (int i = 0; i < 500 && store.checkpointCount() < 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(store.checkpointCount(), 1) << "opening asks for a round at once";
  EXPECT_EQ(store.GetInt("kept"), 7);
}

// --- Killed process ---------------------------------------------------------------

// Runs only inside the child process the kill test starts: writes keys until it
// is killed, reporting each one through the pipe once its Set has returned.
TEST(PrefsKillChild, WritesUntilKilled) {
  const char* dirEnv = std::getenv("INKDOJO_PREFS_KILL_DIR");
  const char* fdEnv = std::getenv("INKDOJO_PREFS_KILL_FD");
  const char* roundEnv = std::getenv("INKDOJO_PREFS_KILL_ROUND");
  // An ordinary run of the whole binary lacks these variables and skips the test, which otherwise
  // has no end.
  if (!dirEnv || !fdEnv || !roundEnv) GTEST_SKIP() << "started by the kill test only";
  // The pipe's write end, still open under the same number because descriptors survive exec.
  int fd = std::atoi(fdEnv);
  PrefsStore::Options options;
  options.checkpointBurstWrites = 32;
  options.checkpointPeriodMs = 2;  // checkpoints all the time, so kills land inside them too
  PrefsStore store(std::string(dirEnv) + "/prefs.sqlite", options);
  // The exit codes 3 and 4 tell the parent, which prints the status, whether opening or reporting
  // failed.
  if (!store.IsOpen()) std::_Exit(3);
  // Goes on from the number the killed run before left in the file, so the count rises through all
  // the rounds.
  int counter = store.GetInt("counter");
  for (int i = 0;; ++i) {
    std::string key = fmt::format("r{}_{}", roundEnv, i);
    // The index alone gives type and value, so the parent can work out what to expect: 3 is the
    // int 3, 4 the float 4.5, 5 the text s'5".
    switch (i % 3) {
      case 0: store.SetInt(key, i); break;
      case 1: store.SetFloat(key, static_cast<float>(i) + 0.5f); break;
      default: store.SetString(key, fmt::format("s'{}\"", i)); break;
    }
    // The order matters: key, counter, then the report. A line in the pipe therefore means that
    // both Sets had returned.
    store.SetInt("counter", ++counter);
    if (i % 97 == 0) store.Save();
    std::string line = fmt::format("{} {}\n", key, counter);
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::_Exit(4);
  }
}

// Starts and kills a writing child fifty times on the same file. After each kill it collects the
// reported keys, opens the store as a restart would, and checks every key reported so far, not
// just those of the last round.
TEST_F(PrefsTest, KilledWriterLosesNothingItReported) {
  constexpr int ROUNDS = 50;
  std::random_device device;
  const unsigned seed = device();
  std::mt19937 random(seed);
  // Printed with a failure, so that the same series of delays can be used again.
  SCOPED_TRACE(fmt::format("seed {}", seed));
  std::uniform_int_distribution<int> killDelayUs(0, 60000);

  std::map<std::string, int> reported;  // key -> its index, which gives its value
  int lastCounter = 0;
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Everything the child needs is built before fork: only exec-safe calls after it.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("INKDOJO_PREFS_KILL_DIR=" + dir);
    env.push_back(fmt::format("INKDOJO_PREFS_KILL_FD={}", fds[1]));
    env.push_back(fmt::format("INKDOJO_PREFS_KILL_ROUND={}", round));
    std::vector<char*> envp;
    // The pointers are taken once env is complete, because a further push_back could move the
    // strings they point into.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The child is this very test binary, told by its filter to run the writing test alone.
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=PrefsKillChild.WritesUntilKilled";
    char* argv[] = {exe.data(), filter.data(), nullptr};

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      int devnull = open("/dev/null", O_WRONLY);
      // Keeps the child's test output from mixing with the parent's.
      if (devnull >= 0) dup2(devnull, STDOUT_FILENO);
      execve(exe.c_str(), argv, envp.data());
      // Reached when exec fails; _exit leaves without running the exit handlers or flushing the
      // buffers copied from the parent.
      _exit(127);
    }
    // The parent has to give up its own write end, or the read loop below would wait for ever for
    // the end of the pipe.
    close(fds[1]);

    // The kill comes at a random moment once the child is writing.
    pollfd wait{fds[0], POLLIN, 0};
    ASSERT_EQ(poll(&wait, 1, 20000), 1) << "the child never reported a key";
    std::this_thread::sleep_for(std::chrono::microseconds(killDelayUs(random)));
    kill(child, SIGKILL);
    std::string output;
    char buffer[65536];
    // What was written before the kill stays in the pipe, so it can be read afterwards; the loop
    // ends when the last write end is closed.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // Collects the dead child, so that no zombie is left and the way it ended can be checked.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself, status " << status;

    // Whole lines only: the kill may cut the last one.
    size_t start = 0;
    int lines = 0;
    // For the line "r3_7 42" the key is "r3_7", its index 7 and the counter 42. A rest without a
    // line break is left out.
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1, ++lines) {
      std::string line = output.substr(start, end - start);
      size_t space = line.find(' ');
      std::string key = line.substr(0, space);
      reported[key] = std::stoi(key.substr(key.find('_') + 1));
      lastCounter = std::stoi(line.substr(space + 1));
    }
    ASSERT_GT(lines, 0);

    // The store is first to open the file after the kill, as a restarted game is.
    Debug::ClearCaptured();
    PrefsStore store(dir + "/prefs.sqlite");
    // A kill must look like an ordinary restart: nothing moved aside, no error and no warning.
    ASSERT_TRUE(store.IsOpen());
    ASSERT_TRUE(store.movedAsidePath().empty());
    ASSERT_EQ(Debug::CountLogged(LogLevel::Error), 0u);
    ASSERT_EQ(Debug::CountLogged(LogLevel::Warning), 0u);
    {
      RawDb raw(dir + "/prefs.sqlite");
      ASSERT_EQ(raw.One("PRAGMA integrity_check"), "ok");
    }
    // The counter was set before its line went out, and at most one more Set
    // can have been committed unreported.
    int counter = store.GetInt("counter");
    // If the last line said 41, the file holds 41, or 42 when the kill fell between the counter's
    // Set and its report.
    EXPECT_TRUE(counter == lastCounter || counter == lastCounter + 1) << counter << " vs " << lastCounter;
    // The next child counts on from the stored number, which may be one above the last reported.
    lastCounter = counter;
    int missing = 0;
    for (const auto& [key, i] : reported) {
      bool ok = false;
      switch (i % 3) {
        case 0: ok = store.GetInt(key, -1) == i; break;
        case 1: ok = store.GetFloat(key, -1.0f) == static_cast<float>(i) + 0.5f; break;
        default: ok = store.GetString(key) == fmt::format("s'{}\"", i); break;
      }
      // Names the first five bad keys and counts the rest, so that a large loss does not flood the
      // output.
      if (!ok && missing++ < 5) ADD_FAILURE() << "lost or wrong: " << key;
    }
    ASSERT_EQ(missing, 0);
  }
  // More than one key a round on average, so the rounds really had something to lose.
  EXPECT_GT(reported.size(), static_cast<size_t>(ROUNDS));
  RecordProperty("reportedKeys", static_cast<int>(reported.size()));
}

}  // namespace
