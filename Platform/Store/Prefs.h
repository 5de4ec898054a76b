#pragma once

#include <map>
#include <string>
#include <variant>

namespace Engine {

// Interim in-memory key-value store with the interface of the persistent one;
// values are kept per data folder for the life of the process so a test can
// close and reopen the same folder as a restart.
class Prefs {
 public:
  using Value = std::variant<int, float, std::string>;

  static bool Open(const std::string& dataDir);
  static void Close();
  static bool IsOpen();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
  static void Checkpoint();
  static std::map<std::string, Value> All();
};

}  // namespace Engine
