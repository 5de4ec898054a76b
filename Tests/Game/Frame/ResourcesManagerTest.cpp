/*
 * Checks how a stage template is chosen from the stored MAPLEVEL counter, and how numbered files,
 * folders and JSON are loaded. Most of the chooser tests make a ResourcesManager with their own
 * count and restart index, then play it through GetMap and simulated wins. The chooser remembers
 * its last template until a win clears it, so a repeated GetMap gives the same one. The loader
 * tests point the resource root at a folder of files they write themselves.
 */
#include "Frame/ResourcesManager.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "AResourcesManager.h"
#include "Game/GameTest.h"
#include "Resources/Resources.h"

namespace {

using Engine::Debug;
using Engine::LogLevel;
using Trelvo::Corvane::ADataManager;
using Trelvo::Corvane::AResourcesManager;
using Trelvo::Corvane::TrelvoLogCategories;

class ResourcesManagerTest : public GameTesting::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartRun();
  }
  // The count is set after AddComponent, when Awake has already run, so the start-up check of the
  // count does not see these values.
  InkDojo::ResourcesManager* Chooser(int numberMaps, int restartIndex) {
    auto* r = Engine::GameObject::Create("Resources")->AddComponent<InkDojo::ResourcesManager>();
    r->mapCount = std::make_shared<InkDojo::MapCount>();
    r->mapCount->numberMaps = numberMaps;
    r->ignoreFirstMapRandom = restartIndex;
    return r;
  }
  // The chooser's template, then a win as the Win state makes it.
  std::string PlayAndWin(InkDojo::ResourcesManager* r) {
    auto chosen = r->GetMap();
    // Without this the next GetMap would return the remembered template again. The local variable
    // keeps the chosen one alive for the return value.
    r->mapLast.reset();
    r->SetLevel(r->level() + 1);
    return chosen ? chosen->file : "(none)";
  }
  void LogResourceLoading(bool on) {
    hub->trelvoConfig->activeLogs = on ? TrelvoLogCategories::CorvaneResourceLoad : TrelvoLogCategories::None;
  }
};

TEST_F(ResourcesManagerTest, TenTemplatesRestartingAtThreeOverTwentyWins) {
  // Ten templates are played in order, then the cycle of seven from 3 to 9 repeats. The 11th game
  // is Map3, the 17th Map9, the 18th Map3 again and the 20th Map5.
  auto* r = Chooser(10, 3);
  std::vector<std::string> played;
  for (int win = 0; win < 20; ++win) {
    played.push_back(PlayAndWin(r));
    if (win == 9) {
      // 10 is one past the last template, Map9. The wrap comes with the next game, which plays
      // Map3.
      EXPECT_EQ(ADataManager::GetInt("MAPLEVEL"), 10) << "after the tenth win";
    }
  }
  std::vector<std::string> expected;
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 4, 5, 6, 7, 8, 9, 3, 4, 5})
    expected.push_back("Maps/Map" + std::to_string(i) + ".prefab.json");
  EXPECT_EQ(played, expected);
  // The counter follows the wrapped index and not the number of wins: the 20th game was Map5, and
  // its win stores 6.
  EXPECT_EQ(Engine::Prefs::GetInt("MAPLEVEL1"), 6) << "the counter lives under MAPLEVEL1";
}

TEST_F(ResourcesManagerTest, OneTemplateIsEveryStage) {
  auto* r = Chooser(1, 0);
  for (int win = 0; win < 4; ++win) EXPECT_EQ(PlayAndWin(r), "Maps/Map0.prefab.json");
}

TEST_F(ResourcesManagerTest, WithoutAWinTheSameTemplateComesBackAndTheStoreIsUntouched) {
  auto* r = Chooser(10, 3);
  auto first = r->GetMap();
  auto second = r->GetMap();
  EXPECT_EQ(first, second);
  // Choosing alone writes nothing; it takes a win to create the key.
  EXPECT_FALSE(Engine::Prefs::HasKey("MAPLEVEL1"));
}

// Each stage template stays with the chooser once loaded: the stage reset
// releasing unused assets must not throw it (and what its enemies read) away
// to parse it again when its stage comes round.
TEST_F(ResourcesManagerTest, AStageTemplateIsLoadedOnceAcrossWinsAndReleases) {
  auto* r = Chooser(2, 0);
  auto first = r->GetMap();
  ASSERT_NE(first, nullptr);
  // Kept only to compare identity. The owning pointer is released next, so the test itself does
  // not keep the template alive through the unload.
  const Engine::Prefab* seen = first.get();
  first.reset();
  PlayAndWin(r);
  // The two wins play Map0 and Map1 and leave the counter at 2, which wraps to 0, so Map0 is due
  // again.
  PlayAndWin(r);
  Engine::Resources::UnloadUnusedAssets();
  EXPECT_EQ(r->GetMap().get(), seen);
  EXPECT_EQ(r->GetMap()->file, "Maps/Map0.prefab.json");
}

TEST_F(ResourcesManagerTest, AMissingTemplateIsLoggedAndTheFirstOneTakesItsPlace) {
  // A count of 12 makes index 11 valid for the chooser, though only ten templates ship. The
  // missing file is met by the load and not avoided by the wrap.
  auto* r = Chooser(12, 3);
  ADataManager::SetInt("MAPLEVEL", 11);
  auto chosen = r->GetMap();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->file, "Maps/Map0.prefab.json");
  EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Error, "'Maps/Map11' is missing; using 'Maps/Map0'"));

  auto* broken = Chooser(0, 0);
  ASSERT_TRUE(broken->GetMap()) << "a count below 1 is taken as one template";
  EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Error, "numberMaps is 0"));
}

TEST_F(ResourcesManagerTest, AStageCountThatDiffersFromTheTemplatesShippedIsOneErrorAtStartUp) {
  struct Case {
    int numberMaps;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {10, {}},
      {9, {"MapCount: numberMaps is 9 but 10 stage templates ship (Maps/Map0 to Maps/Map9)"}},
      {12, {"MapCount: numberMaps is 12 but 10 stage templates ship (Maps/Map0 to Maps/Map9)"}},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the list below holds only the errors of this one start.
    Debug::ClearCaptured();
    {
      Engine::Lifecycle::CreationScope batch;  // the count is set before Awake, as in a scene
      auto* r = Engine::GameObject::Create("Resources")->AddComponent<InkDojo::ResourcesManager>();
      r->mapCount = std::make_shared<InkDojo::MapCount>();
      r->mapCount->numberMaps = c.numberMaps;
    }
    std::vector<std::string> errors;
    for (const auto& e : Debug::Captured())
      if (e.level == LogLevel::Error) errors.push_back(e.message);
    EXPECT_EQ(errors, c.errors) << c.numberMaps;
  }
  // The shipped asset names itself, for the content checker.
  auto shippedCount = Engine::Resources::Load<InkDojo::MapCount>("Data/MapCount");
  ASSERT_TRUE(shippedCount);
  EXPECT_EQ(shippedCount->CheckShippedTemplates(), "");
  shippedCount->numberMaps = 3;
  EXPECT_EQ(shippedCount->CheckShippedTemplates(),
            "Data/MapCount: numberMaps is 3 but 10 stage templates ship (Maps/Map0 to Maps/Map9)");
  // Put back to the shipped number, so that a later load that yields this same object does not
  // read 3.
  shippedCount->numberMaps = 10;
}

TEST_F(ResourcesManagerTest, LoadIteratorStopsAtTheFirstMissingNumber) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(dataDir) / "res";
  fs::create_directories(root / "Series");
  // Number 3 is left out. Counting up from 1 therefore stops after X1 and X2, while loading the
  // folder finds X4 as well.
  for (int i : {1, 2, 4}) std::ofstream(root / "Series" / ("X" + std::to_string(i) + ".json")) << "{}";
  Engine::Resources::SetRoot(root.string());
  LogResourceLoading(true);

  auto series = AResourcesManager::LoadIterator<Engine::TextAsset>("Series/X", 1);
  EXPECT_EQ(series.size(), 2u);
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Info, "[Corvane - Ressource Loader] [Series/X] : 2 TextAsset load !"));

  auto all = AResourcesManager::LoadDictionary<Engine::TextAsset>("Series");
  EXPECT_THAT(all, testing::SizeIs(3));
  // The dictionary's keys are file names without the extension.
  EXPECT_TRUE(all.count("X4"));
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Info, "[Corvane - Ressource Loader] [Series] : 3 TextAsset load !"));
}

// The defaults differ from what the test file holds, so a value that was read can be told from one
// left alone.
struct Settings {
  int volume = 7;
  std::string name = "default";
  void Reflect(Engine::Reflector& r) {
    r.Field("volume", volume);
    r.Field("name", name);
  }
};

TEST_F(ResourcesManagerTest, LoadJsonReadsByFieldNameAndAMissingFileGivesTheDefault) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(dataDir) / "res";
  fs::create_directories(root);
  // Only volume is in the file; name must keep its default.
  std::ofstream(root / "Settings.json") << R"({ "volume": 3 })";
  Engine::Resources::SetRoot(root.string());

  Settings read = AResourcesManager::LoadJson<Settings>("Settings");
  EXPECT_EQ(read.volume, 3);
  EXPECT_EQ(read.name, "default");

  Settings missing = AResourcesManager::LoadJson<Settings>("Nothing");
  EXPECT_EQ(missing.volume, 7);
  // Checked before the category is switched on; the same load is then repeated with it on and must
  // log.
  EXPECT_FALSE(Debug::HasLoggedContaining(LogLevel::Info, "not found")) << "silent without the log category";

  LogResourceLoading(true);
  AResourcesManager::LoadJson<Settings>("Nothing");
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Info, "[Corvane - Ressource Loader] [JSON]: Nothing not found !"));
}

}  // namespace
