/*
 * Forwards typed reads and writes to Engine::Prefs after turning the caller's key into the stored
 * one with GetKey. Beside the store it keeps one per-run map of unreadable texts, which GetObject
 * feeds through ReportBadValue and which writes and deletions of strings clear again.
 */
#include "Data/ADataManager.h"

#include <map>

#include "App/Debug.h"
#include "App/EngineLoop.h"

#include "Store/Prefs.h"

namespace Trelvo::Corvane {

namespace {
// The unreadable text already reported per key: each bad value is logged
// once a run, however often it is read.
struct Reports {
  std::map<std::string, std::string> byKey;
};
std::map<std::string, std::string>& Reported() { return Engine::EngineLoop::RunLocal<Reports>().byKey; }
}  // namespace

// The version is part of the stored name, so raising _version makes values saved under the old one
// invisible to these methods.
std::string ADataManager::GetKey(const std::string& key) {
  return std::string(_prefix) + key + std::to_string(_version);
}

bool ADataManager::HasKey(const std::string& key) { return Engine::Prefs::HasKey(GetKey(key)); }

void ADataManager::DeleteKey(const std::string& key) {
  // Reports are filed under the caller's key, not the stored one. Dropping the entry lets the same
  // bad text be logged again if it comes back.
  ForgetReport(key);
  Engine::Prefs::DeleteKey(GetKey(key));
}

void ADataManager::DeleteAll(bool forceDeletion) {
  if (!forceDeletion) return;
  Reported().clear();
  Engine::Prefs::DeleteAll();
}

void ADataManager::ForceSave() { Engine::Prefs::Save(); }

int ADataManager::GetInt(const std::string& key, int defaultValue) {
  return Engine::Prefs::GetInt(GetKey(key), defaultValue);
}
void ADataManager::SetInt(const std::string& key, int value) { Engine::Prefs::SetInt(GetKey(key), value); }

// Only a stored 1 reads as true; a stored 2 reads as false.
bool ADataManager::GetBool(const std::string& key, bool defaultValue) {
  return Engine::Prefs::GetInt(GetKey(key), defaultValue ? 1 : 0) == 1;
}
void ADataManager::SetBool(const std::string& key, bool value) { Engine::Prefs::SetInt(GetKey(key), value ? 1 : 0); }

float ADataManager::GetFloat(const std::string& key, float defaultValue) {
  return Engine::Prefs::GetFloat(GetKey(key), defaultValue);
}
void ADataManager::SetFloat(const std::string& key, float value) { Engine::Prefs::SetFloat(GetKey(key), value); }

std::string ADataManager::GetString(const std::string& key, const std::string& value) {
  return Engine::Prefs::GetString(GetKey(key), value);
}
void ADataManager::SetString(const std::string& key, const std::string& value) {
  ForgetReport(key);
  Engine::Prefs::SetString(GetKey(key), value);
}

void ADataManager::ReportBadValue(const std::string& key, const std::string& text) {
  auto [it, added] = Reported().try_emplace(key, text);
  // The same text again stays silent, while a different bad text under that key replaces the
  // remembered one and is logged.
  if (!added && it->second == text) return;
  it->second = text;
  std::string shown = text.size() > 80 ? text.substr(0, 80) + "..." : text;
  Engine::Debug::LogError(
      fmt::format("[Corvane] Stored value of {} is not readable JSON ({}); using the default", GetKey(key), shown));
}

void ADataManager::ForgetReport(const std::string& key) { Reported().erase(key); }

}  // namespace Trelvo::Corvane
