/*
 * Forwards static calls to a single PrefsStore held in a function-local static. Open and Close
 * replace that store, and both leave a usable one behind, so the forwarding calls need no null
 * check. Values set in memory before Open are not carried over into the file.
 */
#include "Store/Prefs.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "App/Debug.h"
#include "App/PrivateFile.h"
#include "Store/PrefsStore.h"

namespace Engine {

namespace {
std::unique_ptr<PrefsStore>& Current() {
  // The log is made first so that it outlives the store at exit: closing the
  // store may still log.
  static std::unique_ptr<PrefsStore> store = (Debug::Captured(), std::make_unique<PrefsStore>());
  return store;
}
}  // namespace

// The reference is valid only until the next Open or Close, which destroy the store.
PrefsStore& Prefs::Store() { return *Current(); }

bool Prefs::Open(const std::string& dataDir) {
  auto& store = Current();
  store.reset();  // the previous file is checkpointed and closed first
  // An in-memory store goes in before anything can fail, so each early return below leaves the
  // facade working.
  store = std::make_unique<PrefsStore>();
  if (dataDir.empty()) {
    Debug::LogError("Prefs: no data folder given; running from memory");
    return false;
  }
  std::string why;
  if (!PrivateFile::CreateDirectories(dataDir, &why)) {
    Debug::LogError(fmt::format("Prefs: data folder {} could not be created ({}); running from memory", dataDir, why));
    return false;
  }
  // Replaces the in-memory store only once the folder exists.
  store = std::make_unique<PrefsStore>((std::filesystem::path(dataDir) / "prefs.sqlite").string());
  return store->IsOpen();
}

void Prefs::Close() {
  // The old store is destroyed before its successor is made, so its file is closed by then.
  auto& store = Current();
  store.reset();
  store = std::make_unique<PrefsStore>();
}

bool Prefs::IsOpen() { return Current()->IsOpen(); }
std::string Prefs::FilePath() { return Current()->FilePath(); }
// Each forwarder asks Current afresh and so reaches whichever store was installed last.
int Prefs::GetInt(const std::string& key, int defaultValue) { return Current()->GetInt(key, defaultValue); }
void Prefs::SetInt(const std::string& key, int value) { Current()->SetInt(key, value); }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return Current()->GetFloat(key, defaultValue); }
void Prefs::SetFloat(const std::string& key, float value) { Current()->SetFloat(key, value); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Current()->GetString(key, defaultValue);
}
void Prefs::SetString(const std::string& key, const std::string& value) { Current()->SetString(key, value); }
bool Prefs::HasKey(const std::string& key) { return Current()->HasKey(key); }
void Prefs::DeleteKey(const std::string& key) { Current()->DeleteKey(key); }
void Prefs::DeleteAll() { Current()->DeleteAll(); }
void Prefs::Save() { Current()->Save(); }
void Prefs::Checkpoint() { Current()->Checkpoint(); }
std::vector<PrefsEntry> Prefs::All() { return Current()->All(); }

}  // namespace Engine
