/*
 * Drives the data manager inside a started run and checks level, player name, characters and the
 * save event. Values set through the manager are read back from the preference store under their
 * raw keys, because renaming a key would lose what players have already saved.
 */
#include "Frame/DataManager.h"

#include <climits>

#include "Game/GameTest.h"

namespace {

using Trelvo::Corvane::ADataManager;

class DataManagerTest : public GameTesting::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartRun();
    data = Engine::GameObject::Create("DataManager")->AddComponent<InkDojo::DataManager>();
  }
  InkDojo::DataManager* data = nullptr;
};

TEST_F(DataManagerTest, FreshStoreDefaults) {
  EXPECT_EQ(data->GetLevel(), 1);
  EXPECT_EQ(data->GetPseudo(), "Player");
  EXPECT_EQ(data->GetNumCharacter(), -1);
  EXPECT_EQ(data->dataManager(), data) << "the owner fills its shared slot";
}

TEST_F(DataManagerTest, LevelOperationsNeverStoreBelowOne) {
  // The cases share one store and run in order, each starting from the level the one before left:
  // the last gets 39 only because 40 was just set.
  struct Case {
    const char* what;
    std::function<int()> op;
    int returned;
  };
  const Case cases[] = {
      {"NextLevel on a fresh store", [&] { return data->NextLevel(); }, 2},
      {"SetLevel(0)", [&] { return data->SetLevel(0); }, 1},
      {"SetLevel(-5)", [&] { return data->SetLevel(-5); }, 1},
      {"PrevLevel at 1", [&] { return data->PrevLevel(); }, 1},
      {"SetLevel(40)", [&] { return data->SetLevel(40); }, 40},
      {"PrevLevel at 40", [&] { return data->PrevLevel(); }, 39},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.op(), c.returned) << c.what;
    EXPECT_EQ(data->GetLevel(), c.returned) << c.what;
    // The fallback of -1 is never a valid level, so a missing key cannot pass for a stored one.
    EXPECT_EQ(Engine::Prefs::GetInt("LEVEL1", -1), c.returned) << c.what << ": stored under LEVEL1";
  }
}

// A store edited by hand: the level reads as SetLevel would have stored it,
// and the top of the range stays there.
TEST_F(DataManagerTest, StoredLevelsOutsideTheRangeReadAsTheNearestStoredOne) {
  struct Case {
    int stored;
    int read;
    int next;
    int prev;
  };
  for (Case c :
       {Case{-5, 1, 2, 1}, Case{0, 1, 2, 1}, Case{INT_MIN, 1, 2, 1}, Case{INT_MAX, INT_MAX, INT_MAX, INT_MAX - 1}}) {
    SCOPED_TRACE(c.stored);
    Engine::Prefs::SetInt("LEVEL1", c.stored);
    EXPECT_EQ(data->GetLevel(), c.read);
    EXPECT_EQ(data->NextLevel(), c.next);
    // NextLevel has overwritten the store, so the value is put back before PrevLevel is tried. At
    // INT_MAX, NextLevel must stay put, as adding one would overflow.
    Engine::Prefs::SetInt("LEVEL1", c.stored);
    EXPECT_EQ(data->PrevLevel(), c.prev);
  }
}

TEST_F(DataManagerTest, NameAndCharacterKeys) {
  data->SetPseudo("Kenji");
  data->SetNumCharacter(12);
  EXPECT_EQ(Engine::Prefs::GetString("PSEUDO1"), "Kenji");
  EXPECT_EQ(Engine::Prefs::GetInt("NUMCHARACTER1"), 12);

  // The question itself writes to the store, as the next line shows.
  EXPECT_FALSE(data->IsUnlockNumCharacter(3));
  EXPECT_EQ(Engine::Prefs::GetInt("NUMCHARACTER01"), 1) << "asking about any character unlocks character 0";
  EXPECT_TRUE(data->IsUnlockNumCharacter(0));
  data->UnlockNumCharacter(12);
  // The key is the character's number followed by a 1, so 12 gives 121 and character 0 gives 01.
  EXPECT_EQ(Engine::Prefs::GetInt("NUMCHARACTER121"), 1);
  EXPECT_TRUE(data->IsUnlockNumCharacter(12));
}

TEST_F(DataManagerTest, SaveIsRaisedOnPauseAndQuitOnly) {
  int saves = 0;
  Engine::Connection saving = data->onSave.Connect([&] { ++saves; });
  // The count is still only 1 after the pause below, so an ordinary frame raises no save.
  Frames(1);
  engine->SetPaused(true);
  EXPECT_EQ(saves, 1);
  engine->SetPaused(false);
  EXPECT_EQ(saves, 1);
  engine->Quit();
  EXPECT_EQ(saves, 2);
  EXPECT_TRUE(Engine::Application::isQuitting());
}

}  // namespace
