/*
 * Checks the desktop haptics by the trace lines they write, and the switch between an installed
 * haptics package and the default one. The trace is a file with one JSON object per line, so the
 * first test opens it, plays, closes it and parses it again.
 */
#include "Services/Haptics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "App/Trace.h"
#include "Services/DesktopHaptics.h"
#include "Services/RecordingHaptics.h"

using namespace Engine;

namespace {

TEST(Haptics, DesktopStandInTracesEachPatternWithItsPresetNumber) {
  auto path = std::filesystem::temp_directory_path() / ("inkdojo-haptics-" + std::to_string(::getpid()) + ".jsonl");
  ASSERT_TRUE(Trace::Open(path.string()));
  DesktopHaptics haptics;
  haptics.Play(HapticPattern::LightImpact);
  haptics.Play(HapticPattern::SoftImpact);
  haptics.Play(HapticPattern::Selection);
  // Closed before reading, so that the lines are in the file by then.
  Trace::Close();
  std::ifstream in(path);
  std::string line;
  std::vector<std::pair<std::string, int>> got;
  while (std::getline(in, line)) {
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j.at("kind"), "haptics");
    got.emplace_back(j.at("pattern"), j.at("preset"));
  }
  std::filesystem::remove(path);
  // Compares order as well as content: the numbers 4, 8 and 0 belong to the patterns in the order
  // they were played.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"LightImpact", 4}, {"SoftImpact", 8}, {"Selection", 0}}));
  EXPECT_EQ(haptics.playedCount(), 3);
}

TEST(Haptics, InstalledPackageIsCurrentAndNullPutsTheStandInBack) {
  auto recording = std::make_unique<RecordingHaptics>();
  // Install takes the ownership, so a plain pointer is kept to look at what was played. It must
  // not be used after the next Install.
  RecordingHaptics* fake = recording.get();
  Haptics::Install(std::move(recording));
  Haptics::Current().Play(HapticPattern::HeavyImpact);
  EXPECT_EQ(fake->played(), std::vector<HapticPattern>{HapticPattern::HeavyImpact});
  Haptics::Install(nullptr);
  EXPECT_NE(dynamic_cast<DesktopHaptics*>(&Haptics::Current()), nullptr);
}

}  // namespace
