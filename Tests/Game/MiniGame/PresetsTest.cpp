// The shipped dot presets, laid out by the shipped panel.
#include <gmock/gmock.h>

#include <filesystem>

#include "Game/MiniGame/MiniGameTest.h"
#include "MiniGame/Player.h"

namespace {

namespace fs = std::filesystem;

// Runs against the resource files in the source tree, so adding a preset there puts it under these
// checks without touching the test.
class PresetsTest : public GameTesting::MiniGameTest {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    StartMiniGame(true);
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(INKDOJO_SOURCE_DIR) / "Src/Resources/Presets")) {
      std::string file = e.path().filename().string();
      // Cuts a fixed 12 characters, turning "X.prefab.json" into "X", the form the resource path
      // needs. Each file in the directory must carry that suffix.
      names.push_back(file.substr(0, file.size() - std::string(".prefab.json").size()));
    }
    // Directory iteration has no defined order; sorting keeps runs comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(PresetsTest, EveryPresetLaysOutCleanlyWithRoomForOneStroke) {
  const std::vector<std::string> names = Names();
  // Guards against a wrong or empty directory, with which the loop would pass without checking
  // anything.
  EXPECT_GE(names.size(), 40u);
  machine->SetState(InkDojo::GameStateMachine::States::Playing);
  loop->SetCurrentState(InkDojo::GameLoopStates::MiniGame);
  int multi = 0, obstacles = 0, moving = 0, plain = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Emptied for each preset, so a logged error is reported under the preset that caused it.
    Engine::Debug::ClearCaptured();
    auto preset = Engine::Resources::Load<Engine::Prefab>("Presets/" + name);
    ASSERT_TRUE(preset);
    InkDojo::MapLevel level;
    level.targetPresetPrefabs = {preset};
    game->map->mapLevels = {level};
    game->map->currentWave = 0;
    panel->Display();
    // Too short for the slide-in to finish, which does no harm because positions are compared with
    // the panel's current centre below.
    Frames(2);
    for (const auto& e : Engine::Debug::Captured()) EXPECT_NE(e.level, Engine::LogLevel::Error) << e.message;
    // The layout just made is the last child, so it is found even if earlier roots are still under
    // the parent.
    auto* root = panel->targetsParent->GetChild(panel->targetsParent->childCount() - 1)->gameObject();
    EXPECT_EQ(root->name, name) << "the root is named after its file";
    auto* map = root->GetComponent<InkDojo::MiniGameMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->triggerTutorial, name.starts_with("Tutorial"));
    if (map->triggerTutorial) {
      EXPECT_NE(map->tutorialName, InkDojo::TutorialName::None);
    }
    EXPECT_GT(panel->totalAttackTargetsCount, 0);

    const Engine::Vector3 centre = panel->transform()->position();
    std::vector<const InkDojo::TargetBase*> attacks, blocks;
    for (const auto& t : panel->targets) {
      // Relative to the centre, the limits of 460 and 600 hold wherever the panel is during its
      // slide.
      const Engine::Vector3 p = t->transform()->position() - centre;
      EXPECT_LE(std::abs(p.x), 460) << t->gameObject()->name;
      EXPECT_LE(std::abs(p.y), 600) << t->gameObject()->name;
      if (dynamic_cast<const InkDojo::ObstacleTarget*>(t.Get())) {
        blocks.push_back(t.Get());
        ++obstacles;
      } else if (dynamic_cast<const InkDojo::AttackTarget*>(t.Get())) {
        attacks.push_back(t.Get());
        multi += t->touchNeeded > 1;
      } else {
        ++plain;
      }
      // Counted apart from the kinds above, since a dot of any kind may move.
      moving += t->GetComponent<InkDojo::MoveObject>() != nullptr;
    }
    // A finger on an attack dot's centre, or a little beside it, stays clear
    // of every obstacle where the layout starts.
    for (const auto* a : attacks)
      for (const auto* b : blocks)
        EXPECT_GT(Engine::Vector3::Distance(a->transform()->position(), b->transform()->position()),
                  b->targetRadius + 40)
            << a->gameObject()->name << " / " << b->gameObject()->name;
    // Closes the panel at once, so the next preset does not start during a hide animation.
    panel->HideNoAnimation();
  }
  // At least one dot of each sort must occur across the presets; otherwise the obstacle distance
  // check, for one, might never have run.
  EXPECT_GT(multi, 0);
  EXPECT_GT(obstacles, 0);
  EXPECT_GT(moving, 0);
  EXPECT_GT(plain, 0);
}

}  // namespace
