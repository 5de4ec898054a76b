#include "Store/Prefs.h"

namespace Engine {

namespace {
struct PrefsState {
  std::map<std::string, std::map<std::string, Prefs::Value>> folders;
  std::string current;
  bool open = false;
};
PrefsState& State() {
  static PrefsState s;
  return s;
}
std::map<std::string, Prefs::Value>& Values() { return State().folders[State().open ? State().current : ""]; }

template <class T>
T Read(const std::string& key, const T& fallback) {
  auto& values = Values();
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return fallback;
}
}  // namespace

bool Prefs::Open(const std::string& dataDir) {
  State().current = dataDir;
  State().open = true;
  return true;
}
void Prefs::Close() { State().open = false; }
bool Prefs::IsOpen() { return State().open; }

int Prefs::GetInt(const std::string& key, int defaultValue) { return Read<int>(key, defaultValue); }
void Prefs::SetInt(const std::string& key, int value) { Values()[key] = value; }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return Read<float>(key, defaultValue); }
void Prefs::SetFloat(const std::string& key, float value) { Values()[key] = value; }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Read<std::string>(key, defaultValue);
}
void Prefs::SetString(const std::string& key, const std::string& value) { Values()[key] = value; }

bool Prefs::HasKey(const std::string& key) { return Values().count(key) != 0; }
void Prefs::DeleteKey(const std::string& key) { Values().erase(key); }
void Prefs::DeleteAll() { Values().clear(); }
void Prefs::Save() {}
void Prefs::Checkpoint() {}
std::map<std::string, Prefs::Value> Prefs::All() { return Values(); }

}  // namespace Engine
