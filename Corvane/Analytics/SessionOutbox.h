#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Trelvo::Corvane {

// The analytics sessions not yet taken by the games API, kept in a file of
// the data folder so that a post that fails (no network, server down, the
// process ended before the answer) is sent again at the next start. A
// session goes in before its post starts and comes out when the server has
// taken it. Bounded: the newest MAX_SESSIONS, MAX_BYTES of records in all;
// past that the oldest go, each with a log line; a record larger than
// MAX_BYTES on its own is not kept (and displaces nothing). Every change rewrites the
// file atomically. Main thread only.
class SessionOutbox {
 public:
  static constexpr const char* FILE_NAME = "analytics-sessions.json";
  static constexpr size_t MAX_SESSIONS = 20;
  static constexpr size_t MAX_BYTES = 1024 * 1024;

  struct Entry {
    std::string key;   // the session's key
    std::string body;  // the record as posted
  };

  // Reads what earlier runs left in `path`; a file that does not read is
  // logged and starts an empty outbox.
  explicit SessionOutbox(std::string path);

  void Keep(const std::string& key, const std::string& body);
  void Remove(const std::string& key);
  bool Holds(const std::string& key) const;
  const std::vector<Entry>& entries() const { return _entries; }
  const std::string& path() const { return _path; }

 private:
  void Save();

  std::string _path;
  std::vector<Entry> _entries;
};

}  // namespace Trelvo::Corvane
