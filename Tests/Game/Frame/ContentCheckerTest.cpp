/*
 * Hands small pieces of game content, sound or with a planted fault, to the content checks and
 * compares the exact problem lines they return. A line names the file, then the JSON path of the
 * fault, then the reason. Stage checks take plain JSON, while checks on components need a prefab
 * built dormant, so that the objects can be walked while the JSON still gives the path. Checks
 * that read or count files use a temporary resource root, which the fixture puts in place of the
 * usual one and takes away afterwards.
 */
#include "Frame/ContentChecker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "Core/Prefab.h"
#include "CorvaneComponents.h"
#include "Fight/HealthBar.h"
#include "Frame/GameComponents.h"
#include "Frame/MapCount.h"
#include "I18n/I18nElement.h"
#include "MiniGame/AttackTarget.h"
#include "MiniGame/TutorialPopup.h"
#include "Resources/Resources.h"
#include "Support/EngineTest.h"

namespace {

using Engine::AssetSweep;
using Engine::Json;
using InkDojo::ContentChecker;
using testing::ElementsAre;
using Problems = ContentChecker::Problems;

// A resource root of its own per test, with the game's components known.
class ContentCheckerTest : public EngineTesting::EngineTest {
 protected:
  // Components are registered before any test builds a prefab, since the JSON refers to them by
  // type name. The old root is saved before the new one is set, and the cache is emptied in
  // between so that nothing loaded under the old root is served for a path in the new one.
  void SetUp() override {
    EngineTest::SetUp();
    InkDojo::RegisterGameComponents();
    Trelvo::Corvane::RegisterCorvaneComponents();
    // The process id and the test name keep test processes running side by side out of each
    // other's folder.
    root = std::filesystem::temp_directory_path() / ("inkdojo-check-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run that was cut short may have left a folder of this name, and its files would
    // be counted as content.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    previousRoot = Engine::Resources::Root();
    Engine::Resources::ClearCache();
    Engine::Resources::SetRoot(root.string());
  }
  // The base class tears down first, then the cache and the root are put back, and the folder goes
  // last. In this order the resource root never points at a deleted folder, and the next test
  // cannot get a cached fixture.
  void TearDown() override {
    EngineTest::TearDown();
    Engine::Resources::ClearCache();
    Engine::Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(root);
  }
  // Missing parent folders are created, so a test can name any path below its root. Binary mode
  // writes the text unchanged.
  void Write(const std::string& relative, const std::string& text) {
    auto path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Builds `prefab` dormant and runs `check` on its tree.
  static Problems OnTree(const Json& prefab, const std::function<Problems(const AssetSweep::Tree&)>& check) {
    // The file name is only a label that comes back at the start of the expected lines; nothing is
    // written under it.
    Engine::Prefab asset(prefab, "Fixture.prefab.json");
    Problems out;
    // The check runs inside the callback, where the built object is at hand. Only the problem
    // lines leave it, and they hold no pointers into the tree.
    AssetSweep::BuildDormant(asset, [&](Engine::GameObject* built) {
      out = check(AssetSweep::Tree{asset.file, &asset.root, {built}, false});
    });
    return out;
  }

  std::filesystem::path root;
  std::string previousRoot;
};

// A wave of the shape the stage templates write.
Json Wave(Json presets, Json enemies, Json count) {
  // `count` is a pair of x and y from which the number of enemies is drawn, with y itself left
  // out: {1, 3} gives 1 or 2. Equal numbers mean exactly that many, so {2, 2} is 2.
  return {{"isRandom", false}, {"targetPresetPrefabs", presets}, {"enemyCount", count}, {"enemyPrefabs", enemies}};
}

// A plain TEST is enough, as this check is handed its JSON directly and needs no component, built
// object or resource root.
TEST(ContentChecker, AStageIsHeldToTheLimitsOfTheFight) {
  const Json preset = Json::array({{{"asset", "Presets/Line3"}}});
  const Json enemy = Json::array({{{"asset", "Enemies/Bandit"}}});
  const Json ends = Json::array({{{"ref", "End0"}}, {{"ref", "End1"}}});
  // Builds the JSON of the stage component alone, not a whole prefab. The start position is the
  // same throughout because no case is about it.
  auto stage = [&](Json waves, Json endPositions) {
    return Json{{"enemyStartPosition", {{"ref", "Start"}}}, {"enemyEndPositions", endPositions}, {"mapLevels", waves}};
  };
  struct Case {
    const char* what;
    Json map;
    Problems lines;
  };
  // The same file and path are passed to CheckStage below, so expected lines only add the part
  // under the component.
  const std::string at = "M.prefab.json: /components/0";
  // The first case is sound and the others spoil one thing each, so one line is expected and a
  // second would fail. The backwards count {3, 2} must not also be reported as 3 enemies for 2 end
  // positions. {0, 2} is refused because a draw can give 0. The empty end position matters since
  // {1, 3} can draw 2 enemies, and the second lands at index 1.
  const std::vector<Case> cases{
      {"sound", stage(Json::array({Wave(preset, enemy, {1, 3}), Wave(preset, enemy, {2, 2})}), ends), {}},
      {"a wave without presets",
       stage(Json::array({Wave(preset, enemy, {1, 1}), Wave(Json::array(), enemy, {1, 1})}), ends),
       {at + "/mapLevels/1/targetPresetPrefabs: empty — every wave needs at least one preset"}},
      {"a last wave without enemies",
       stage(Json::array({Wave(preset, Json::array(), {1, 1})}), ends),
       {at + "/mapLevels/0/enemyPrefabs: empty — every wave needs at least one enemy template, and the last one's "
             "first decides the boss icon"}},
      {"no enemy at all",
       stage(Json::array({Wave(preset, enemy, {0, 2})}), ends),
       {at + "/mapLevels/0/enemyCount: x is 0 — a wave needs at least one enemy"}},
      {"a count running backwards",
       stage(Json::array({Wave(preset, enemy, {3, 2})}), ends),
       {at + "/mapLevels/0/enemyCount: y (2) is below x (3) — the count is drawn from x to y - 1"}},
      // (1, 3) draws at most 2, so two end positions do; (3, 3) is exactly 3.
      {"more enemies than end positions",
       stage(Json::array({Wave(preset, enemy, {3, 3})}), ends),
       {at + "/mapLevels/0/enemyCount: up to 3 enemies but the stage has 2 end positions"}},
      {"an empty end position in use",
       stage(Json::array({Wave(preset, enemy, {1, 3})}), Json::array({{{"ref", "End0"}}, nullptr})),
       {at + "/enemyEndPositions/1: empty — an enemy lands there"}},
      {"an empty preset entry",
       stage(Json::array({Wave(Json::array({nullptr}), enemy, {1, 1})}), ends),
       {at + "/mapLevels/0/targetPresetPrefabs/0: empty — the panel would lay out nothing"}},
      {"no wave", stage(Json::array(), ends), {at + "/mapLevels: empty — a stage needs at least one wave"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ContentChecker::CheckStage("M.prefab.json", "/components/0", c.map), c.lines) << c.what;
}

// English has both keys. French has an empty PLAY and gets BACK only from the base table, and the
// German file is valid JSON but an array, not an object.
TEST_F(ContentCheckerTest, EveryLabelKeyIsInEveryLanguageWithTheBaseTablesFillingIn) {
  Write("I18n/EN.json", R"({ "PLAY": "PLAY", "BACK": "BACK" })");
  Write("I18n/FR.json", R"({ "PLAY": "" })");
  Write("I18nBase/FR.json", R"({ "BACK": "RETOUR" })");
  Write("I18n/DE.json", "[1]");
  Problems tableProblems;
  const ContentChecker::Tables tables = ContentChecker::ReadTables(tableProblems);
  EXPECT_THAT(tableProblems, ElementsAre("I18n/DE.json: /: is not a JSON object of texts; it is left out"));
  // The German table is gone, leaving English and French. This stops the test at once, since the
  // lines expected below hold for exactly these two.
  ASSERT_EQ(tables.size(), 2u);

  // A label is a Text with an I18nElement beside it, and the text itself is the key to look up.
  auto label = [](const char* name, const char* text) {
    return Json{{"name", name},
                {"rectTransform", Json::object()},
                {"components", Json::array({{{"type", "Text"}, {"text", text}}, {{"type", "I18nElement"}}})}};
  };
  // The third child has an I18nElement but no Text. Child order matters, because the expected
  // paths use the index.
  const Json menu = {
      {"name", "Menu"},
      {"children", Json::array({label("bPlay", "PLAY"),
                                label("bBack", "BACK"),
                                {{"name", "Bare"}, {"components", Json::array({{{"type", "I18nElement"}}})}}})}};
  // BACK yields no line, which shows that the base table filled the French gap. Passing true asks
  // for inactive objects as well, as a label may sit in a part that is switched off.
  const Problems lines = OnTree(menu, [&](const AssetSweep::Tree& tree) {
    Problems out;
    for (auto* element : tree.roots[0]->GetComponentsInChildren<Trelvo::Corvane::I18nElement>(true))
      for (auto& line : ContentChecker::CheckLabel(tree, *element, tables)) out.push_back(line);
    return out;
  });
  // An empty translation shows the English key to a French player.
  EXPECT_THAT(lines,
              ElementsAre("Fixture.prefab.json: /children/0/components/0/text: \"PLAY\" has no translation in FR",
                          "Fixture.prefab.json: /children/2/components/0: no Text beside this I18nElement — its "
                          "label's text is the key it translates"));
  // Keys written by code have no place in a prefab, so the line points at the language table
  // instead. BACK is known in both languages and STAGE {0} in neither, which makes one line per
  // language.
  EXPECT_THAT(ContentChecker::CheckCodeKeys({"BACK", "STAGE {0}"}, tables),
              ElementsAre("I18n/EN.json: /: no translation of \"STAGE {0}\", which the game's code writes",
                          "I18n/FR.json: /: no translation of \"STAGE {0}\", which the game's code writes"));
}

// A bar needs one colour more than its fighter has lives: a lifeCount of 2 asks for 3.
TEST_F(ContentCheckerTest, ALifeBarHasAColourForEveryBarItsFighterCanHave) {
  auto fighter = [](int lifeCount, int colours) {
    Json list = Json::array();
    // The same grey is repeated because the check concerns the number of colours, not their
    // values.
    for (int i = 0; i < colours; ++i) list.push_back("#808080");
    return Json{
        {"name", "Fighter"},
        {"components", Json::array({{{"type", "EntityDamageable"}, {"lifeCount", lifeCount}}})},
        {"children", Json::array({{{"name", "Bar"},
                                   {"rectTransform", Json::object()},
                                   {"components", Json::array({{{"type", "HealthBar"}, {"barColors", list}}})}}})}};
  };
  // The bar is looked up by name below the fighter, so the check can reach the fighter's lifeCount
  // from the bar's parent.
  auto check = [&](const Json& prefab) {
    return OnTree(prefab, [](const AssetSweep::Tree& tree) {
      auto* bar = tree.roots[0]->transform()->Find("Bar")->gameObject()->GetComponent<InkDojo::HealthBar>();
      return ContentChecker::CheckBarColors(tree, *bar);
    });
  };
  EXPECT_THAT(check(fighter(2, 2)),
              ElementsAre("Fixture.prefab.json: /children/0/components/0/barColors: 2 colours, but its fighter has 2 "
                          "life bars and needs 3"));
  EXPECT_TRUE(check(fighter(2, 3)).empty());
  // A bar on its own (the art's template) has no fighter to measure.
  Json lone = fighter(2, 0)["children"][0];
  EXPECT_TRUE(OnTree(lone, [](const AssetSweep::Tree& tree) {
                return ContentChecker::CheckBarColors(tree, *tree.roots[0]->GetComponent<InkDojo::HealthBar>());
              }).empty());
}

TEST_F(ContentCheckerTest, AnEnemyTemplateCarriesWhatTheFightFindsOnItAndABossItsChestAndBars) {
  // The boss's loot box refers to this prefab as an asset, so it has to exist under the test's
  // root.
  Write("Fight/Chest.prefab.json", R"({ "name": "Chest" })");
  // The flags switch single parts of an otherwise complete template: boss or not, chest in the
  // loot box or not, loot box at all or not. The last number is how many colours the bar gets.
  auto enemy = [](bool boss, bool chest, bool loot, int colours) {
    Json components = Json::array({{{"type", "EnemyBehaviour"}, {"isBoss", boss}},
                                   {{"type", "EntityDamageable"}, {"lifeCount", 2}},
                                   {{"type", "EntityDamager"}},
                                   {{"type", "SortingGroup"}}});
    // The loot box is added last, after four others, which is why the expected path says
    // /components/4.
    if (loot)
      components.push_back(chest ? Json{{"type", "LootBox"}, {"_chest", {{"asset", "Fight/Chest"}}}}
                                 : Json{{"type", "LootBox"}});
    Json list = Json::array();
    for (int i = 0; i < colours; ++i) list.push_back("#808080");
    return Json{
        {"name", "Enemy"},
        {"components", components},
        {"children", Json::array({{{"name", "Bar"},
                                   {"rectTransform", Json::object()},
                                   {"components", Json::array({{{"type", "HealthBar"}, {"barColors", list}}})}}})}};
  };
  auto check = [](const Json& json) {
    // The prefab must outlive the callback below, because the tree holds a pointer to its JSON
    // root.
    Engine::Prefab prefab(json, "Enemies/E.prefab.json");
    // Two checks look at the same template: this one takes the prefab itself, the bar check takes
    // the built tree. Their lines are joined in this order, and the expectations below rely on it.
    Problems out = ContentChecker::CheckEnemyTemplate(prefab);
    AssetSweep::BuildDormant(prefab, [&](Engine::GameObject* root) {
      const AssetSweep::Tree tree{prefab.file, &prefab.root, {root}, false};
      auto* bar = root->transform()->Find("Bar")->gameObject()->GetComponent<InkDojo::HealthBar>();
      for (auto& line : ContentChecker::CheckBarColors(tree, *bar)) out.push_back(line);
    });
    return out;
  };
  // An ordinary enemy may have a loot box without a chest, and its 2 lives need only 2 + 1 = 3
  // colours.
  EXPECT_TRUE(check(enemy(false, false, true, 3)).empty());
  // Level 30 gives a boss 30 / 3 = 10 bars more than its template's 2.
  EXPECT_TRUE(check(enemy(true, true, true, 13)).empty());
  // Both faults are reported together: the missing chest does not stop the bar from being
  // measured, and 12 colours is one too few.
  EXPECT_THAT(check(enemy(true, false, true, 12)),
              ElementsAre("Enemies/E.prefab.json: /components/4/_chest: empty — a boss's loot box drops this chest",
                          "Enemies/E.prefab.json: /children/0/components/0/barColors: 12 colours, but a boss with 2 "
                          "life bars has 12 at level 30 and needs 13"));
  // A part that is missing has no JSON path of its own, so the line points at the root and lists
  // what belongs there.
  EXPECT_THAT(check(enemy(false, false, false, 3)),
              ElementsAre("Enemies/E.prefab.json: /: no LootBox on the root — an enemy template carries "
                          "EnemyBehaviour, EntityDamageable, EntityDamager, LootBox and SortingGroup there"));
}

TEST_F(ContentCheckerTest, AnAttackDotNeedsAtLeastOneTouchWhereverThePresetWritesIt) {
  // No touchNeeded is written here, so a dot made from this prefab has the component's default
  // unless the preset overrides it.
  Write("Dots/Attack.prefab.json", R"({ "name": "Attack", "components": [{ "type": "AttackTarget" }] })");
  // Builds a preset with two dots: A1 carries its component in place, A2 is a use of the prefab. A
  // null `overridden` leaves the override out altogether.
  auto preset = [](Json own, Json overridden) {
    Json use = {{"prefab", "Dots/Attack"}, {"name", "A2"}};
    if (!overridden.is_null())
      use["overrides"] = Json::array({{{"type", "AttackTarget"}, {"touchNeeded", overridden}}});
    Json dot = {{"name", "A1"}, {"components", Json::array({{{"type", "AttackTarget"}, {"touchNeeded", own}}})}};
    return Json{{"name", "Preset"}, {"children", Json::array({dot, use})}};
  };
  auto check = [&](const Json& json) {
    return OnTree(json, [](const AssetSweep::Tree& tree) {
      Problems out;
      // A1 is checked before A2, which fixes the order of the expected lines.
      for (const char* name : {"A1", "A2"})
        for (auto& line : ContentChecker::CheckAttackTouches(
                 tree, *tree.roots[0]->transform()->Find(name)->gameObject()->GetComponent<InkDojo::AttackTarget>()))
          out.push_back(line);
      return out;
    });
  };
  EXPECT_TRUE(check(preset(1, 3)).empty());
  // The prefab's own default is one touch.
  EXPECT_TRUE(check(preset(2, nullptr)).empty());
  // The paths differ although the fault is the same kind: A1's value stands under components, A2's
  // under overrides. A line has to lead to where the preset writes the number, not into the shared
  // prefab.
  EXPECT_THAT(check(preset(0, -1)),
              ElementsAre("Fixture.prefab.json: /children/0/components/0/touchNeeded: 0 — an attack dot needs at least "
                          "one touch, or the stroke's hits never add up to what the preset needs",
                          "Fixture.prefab.json: /children/1/overrides/0/touchNeeded: -1 — an attack dot needs at least "
                          "one touch, or the stroke's hits never add up to what the preset needs"));
}

TEST_F(ContentCheckerTest, ATutorialPopupHasATextForEveryTutorial) {
  auto check = [](Json texts) {
    Json popup = {{"name", "Popup"},
                  {"rectTransform", Json::object()},
                  {"components", Json::array({{{"type", "TutorialPopup"}, {"tutorialTexts", texts}}})}};
    return OnTree(popup, [](const AssetSweep::Tree& tree) {
      return ContentChecker::CheckTutorialTexts(tree, *tree.roots[0]->GetComponent<InkDojo::TutorialPopup>());
    });
  };
  // Entry 0 may stay empty because no tutorial uses it, so seven entries serve six tutorials.
  EXPECT_TRUE(check({"", "A", "B", "C", "D", "E", "F"}).empty());
  // With the wrong number of texts only the count is reported, not the single entries that are
  // missing.
  EXPECT_THAT(check({"", "A", "B"}),
              ElementsAre("Fixture.prefab.json: /components/0/tutorialTexts: 3 texts, but the popup needs 7: entry 0 "
                          "unused, then one for each tutorial from AlignAtkDots to TinyTargets"));
  // With the right count the entries are looked at one by one, and an empty one is named after the
  // tutorial that would show it.
  EXPECT_THAT(check({"", "A", "", "C", "D", "E", "F"}),
              ElementsAre("Fixture.prefab.json: /components/0/tutorialTexts/2: empty — the ObstacleDots tutorial shows "
                          "this text"));
}

// Two templates are written, Map0 and Map1. The data object is filled in by hand, and the file
// name passed with it only appears in the lines.
TEST_F(ContentCheckerTest, TheStageCountMatchesTheTemplatesAndTheCycleRestartsInsideThem) {
  Write("Maps/Map0.prefab.json", R"({ "name": "Map0" })");
  Write("Maps/Map1.prefab.json", R"({ "name": "Map1" })");
  InkDojo::MapCount count;
  count.numberMaps = 3;
  EXPECT_THAT(ContentChecker::CheckMapCount("Data/MapCount.asset.json", count, 0),
              ElementsAre("Data/MapCount.asset.json: /numberMaps: numberMaps is 3 but 2 stage templates ship "
                          "(Maps/Map0 to Maps/Map1)"));
  // The last argument is the stage at which the cycle restarts. With two templates 1 is the last
  // that exists, and 2 is the first outside.
  count.numberMaps = 2;
  EXPECT_TRUE(ContentChecker::CheckMapCount("Data/MapCount.asset.json", count, 1).empty());
  EXPECT_THAT(ContentChecker::CheckMapCount("Data/MapCount.asset.json", count, 2),
              ElementsAre("Data/MapCount.asset.json: /numberMaps: the map chooser restarts its cycle at 2, outside "
                          "Map0 to Map1"));
}

}  // namespace
