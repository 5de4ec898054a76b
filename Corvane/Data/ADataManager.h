#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/JsonText.h"

namespace Trelvo::Corvane {

// The only way into the persistent key-value store, for the game and the
// services alike. Every key is stored as prefix + key + version ("LANGUAGE"
// lives under LANGUAGE1); booleans as the integers 1 and 0; objects as JSON
// text. Values are read at the moment of use: nothing caches them.
class ADataManager {
 public:
  static constexpr int _version = 1;
  static constexpr const char* _prefix = "";

  static std::string GetKey(const std::string& key);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll(bool forceDeletion);
  static void ForceSave();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static bool GetBool(const std::string& key, bool defaultValue = false);
  static void SetBool(const std::string& key, bool value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& value = "");
  static void SetString(const std::string& key, const std::string& value);

  // The stored JSON text (or `value` when the key is absent) parsed into T.
  // Stored text that is not valid JSON for T reads as the default and is
  // logged once; JSON null reads as the default silently.
  template <class T>
  static T GetObject(const std::string& key, const std::string& value) {
    std::string text = GetString(key, value);
    if (auto parsed = Parse<T>(text)) return *parsed;
    if (text != "null") ReportBadValue(key, text);
    if (auto fallback = Parse<T>(value)) return *fallback;
    return T{};
  }
  template <class T>
  static void SetObject(const std::string& key, const T& value) {
    SetString(key, Engine::JsonText::Dump(nlohmann::json(value)));
  }
  template <class T>
  static std::vector<T> GetArray(const std::string& key, const std::string& value) {
    return GetObject<std::vector<T>>(key, value);
  }
  template <class T>
  static void SetArray(const std::string& key, const std::vector<T>& value) {
    SetObject(key, value);
  }

 private:
  template <class T>
  static std::optional<T> Parse(const std::string& text) {
    nlohmann::json j;
    std::string why;
    if (!Engine::JsonText::TryParse(text, j, why) || j.is_null()) return std::nullopt;
    try {
      return j.get<T>();
    } catch (const nlohmann::json::exception&) {
      return std::nullopt;
    }
  }
  static void ReportBadValue(const std::string& key, const std::string& text);
  static void ForgetReport(const std::string& key);
};

}  // namespace Trelvo::Corvane
