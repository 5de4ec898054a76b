// Where the shipped stages teach each kind of dot. A preset that opens a
// tutorial does so every time it is laid out, so the stage content decides
// how often a player sees one: once when the wave starts, and not again
// before the wave has gone through its other presets.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShippedJson.h"

#include "Core/Reflector.h"
#include "MiniGame/TutorialName.h"

namespace {

namespace fs = std::filesystem;
using ShippedJson::Read;
using ShippedJson::RESOURCES;

// The tutorial a preset opens, or "" when it opens none.
std::string TutorialOf(const std::string& asset) {
  const nlohmann::json preset = Read(RESOURCES / (asset + ".prefab.json"));
  for (const auto& c : preset.value("components", nlohmann::json::array()))
    if (c.value("type", "") == "MiniGameMap" && c.value("triggerTutorial", false))
      return c.value("tutorialName", "None");
  return "";
}

struct Lesson {
  int stage;
  int wave;
};

TEST(StageTutorials, EachKindOfDotIsTaughtOnceAtTheStartOfAWaveThatMovesOnBeforeShowingItAgain) {
  const int maps = Read(RESOURCES / "Data/MapCount.asset.json").at("numberMaps");
  std::map<std::string, std::vector<Lesson>> taught;
  for (int m = 0; m < maps; ++m) {
    const nlohmann::json stage = Read(RESOURCES / ("Maps/Map" + std::to_string(m) + ".prefab.json"));
    for (const auto& o : stage.at("overrides")) {
      if (o.value("type", "") != "Map") continue;
      const auto& waves = o.at("mapLevels");
      for (size_t w = 0; w < waves.size(); ++w) {
        const auto& presets = waves[w].at("targetPresetPrefabs");
        for (size_t i = 0; i < presets.size(); ++i) {
          const std::string tutorial = TutorialOf(presets[i].at("asset"));
          if (tutorial.empty()) continue;
          SCOPED_TRACE("Map" + std::to_string(m) + " wave " + std::to_string(w) + ": " + tutorial);
          taught[tutorial].push_back({m, static_cast<int>(w)});
          // A random wave may lay it out again at once; a listed one only
          // after the rest of its list.
          EXPECT_FALSE(waves[w].value("isRandom", false));
          EXPECT_EQ(i, 0u) << "the wave's first drawing phase";
          EXPECT_GE(presets.size(), 3u) << "at least two other presets before it comes round again";
        }
      }
    }
  }
  for (const auto& [member, name] : Engine::ReflectEnum<InkDojo::TutorialName>::names) {
    if (member == InkDojo::TutorialName::None) continue;
    SCOPED_TRACE(std::string(name));
    ASSERT_EQ(taught[std::string(name)].size(), 1u) << "taught in exactly one wave";
  }
  EXPECT_EQ(taught["AlignAtkDots"][0].stage, 0) << "the first lesson is the first stage's";
  EXPECT_EQ(taught["AlignAtkDots"][0].wave, 0);
}

}  // namespace
