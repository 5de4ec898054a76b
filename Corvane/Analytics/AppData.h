#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Analytics/SessionData.h"

namespace Trelvo::Corvane {

// The posted analytics record: the device and the game once, and the
// current session.
struct AppData {
  static constexpr int PLATFORM_ANDROID = 2;  // e_Platforms: None 0, Ios 1, Android 2

  std::string device_key;
  int device_platform = PLATFORM_ANDROID;
  std::string device_advertising_id;
  std::string device_model;
  std::string device_os_version;
  int device_memory_size = 0;
  int device_processor_count = 0;
  int device_processor_frequency = 0;
  std::string device_processor_type;
  std::string game_key;
  std::string game_version;
  std::string game_ab_testing;
  std::string sdk_version;
  std::optional<SessionData> session;

  // `lists` false leaves the session's games and ad lists empty.
  nlohmann::ordered_json ToJson(bool lists = true) const;
};

}  // namespace Trelvo::Corvane
