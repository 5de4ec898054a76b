// Reads the shipped content files as plain JSON, for tests that check the
// content itself rather than what the engine builds from it.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace ShippedJson {

inline const std::filesystem::path RESOURCES = INKDOJO_SOURCE_DIR "/Src/Resources";

inline nlohmann::json Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

}  // namespace ShippedJson
