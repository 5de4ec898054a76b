#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Trelvo::Corvane {

// An absent string of the analytics record is written as JSON null.
inline nlohmann::ordered_json JsonNullable(const std::optional<std::string>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace Trelvo::Corvane
