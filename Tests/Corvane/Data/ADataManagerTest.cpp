/*
 * Checks the typed layer over the preference store by writing through one side and reading through
 * the other. That pins the stored key names and formats, which existing installations depend on,
 * as well as the fallback to the caller's default.
 */
#include "Data/ADataManager.h"

#include <map>

#include "Corvane/CorvaneTest.h"

using Engine::Debug;
using Engine::LogLevel;
using Engine::Prefs;
using Trelvo::Corvane::ADataManager;

namespace {

class ADataManagerTest : public CorvaneTesting::CorvaneTest {};

TEST_F(ADataManagerTest, EveryKeyIsStoredWithTheVersionDigit) {
  EXPECT_EQ(ADataManager::GetKey("LANGUAGE"), "LANGUAGE1");
  EXPECT_EQ(ADataManager::GetKey("TRELVO_PLAYER_LAUNCH_COUNT"), "TRELVO_PLAYER_LAUNCH_COUNT1");

  ADataManager::SetInt("LEVEL", 4);
  ADataManager::SetFloat("SPEED", 1.5f);
  ADataManager::SetString("PSEUDO", "Kai");
  EXPECT_EQ(Prefs::GetInt("LEVEL1"), 4);
  EXPECT_EQ(Prefs::GetFloat("SPEED1"), 1.5f);
  EXPECT_EQ(Prefs::GetString("PSEUDO1"), "Kai");
  EXPECT_FALSE(Prefs::HasKey("LEVEL"));

  // A value under the bare name is somebody else's.
  Prefs::SetString("MAPLEVEL", "9");
  EXPECT_FALSE(ADataManager::HasKey("MAPLEVEL"));
  EXPECT_EQ(ADataManager::GetInt("MAPLEVEL", 2), 2);

  ADataManager::DeleteKey("LEVEL");
  EXPECT_FALSE(Prefs::HasKey("LEVEL1"));
  // Without the true argument the call deletes nothing.
  ADataManager::DeleteAll(false);
  EXPECT_TRUE(ADataManager::HasKey("PSEUDO"));
  ADataManager::DeleteAll(true);
  EXPECT_FALSE(ADataManager::HasKey("PSEUDO"));
}

TEST_F(ADataManagerTest, BooleansAreOneAndZeroAndOnlyOneReadsTrue) {
  ADataManager::SetBool("FLAG", true);
  EXPECT_EQ(Prefs::GetInt("FLAG1", -1), 1);
  ADataManager::SetBool("FLAG", false);
  EXPECT_EQ(Prefs::GetInt("FLAG1", -1), 0);
  // Values other than 1 read as false even though the default passed is true; the default is for
  // an absent key or a value of another type.
  for (int stored : {2, -1, 7}) {
    Prefs::SetInt("FLAG1", stored);
    EXPECT_FALSE(ADataManager::GetBool("FLAG", true)) << stored;
  }
  EXPECT_TRUE(ADataManager::GetBool("ABSENT", true));
  // Stored with another type: the caller's default.
  Prefs::SetString("FLAG1", "1");
  EXPECT_TRUE(ADataManager::GetBool("FLAG", true));
}

TEST_F(ADataManagerTest, ObjectsAreJsonTextAndUnreadableTextReadsAsTheDefaultLoggedOnce) {
  std::map<std::string, double> revenue{{"banner", 0.25}, {"interstitial", 1.5}};
  ADataManager::SetObject("PELVAR_REVENUE", revenue);
  // std::map iterates in key order, so the text is predictable.
  EXPECT_EQ(Prefs::GetString("PELVAR_REVENUE1"), R"({"banner":0.25,"interstitial":1.5})");
  EXPECT_EQ((ADataManager::GetObject<std::map<std::string, double>>("PELVAR_REVENUE", "{}")), revenue);
  EXPECT_TRUE((ADataManager::GetObject<std::map<std::string, double>>("ABSENT", "{}")).empty());

  struct Case {
    const char* stored;
    bool logged;
  };
  // The rows are broken syntax, valid JSON of the wrong shape, and a wrong value type. A stored
  // null gives the default too, but without an error.
  for (Case c : {Case{"{not json", true}, Case{"[1, 2]", true}, Case{R"({"banner":"x"})", true}, Case{"null", false}}) {
    SCOPED_TRACE(c.stored);
    Debug::ClearCaptured();
    Prefs::SetString("PELVAR_REVENUE1", c.stored);
    // The value is read twice and must log once. The next row's text is logged again although the
    // key is the same.
    for (int i = 0; i < 2; ++i)
      EXPECT_TRUE((ADataManager::GetObject<std::map<std::string, double>>("PELVAR_REVENUE", "{}")).empty());
    EXPECT_EQ(Debug::CountLogged(LogLevel::Error), c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Error, "PELVAR_REVENUE1 is not readable JSON"));
    }
    // Nothing stored is lost by reading it.
    EXPECT_EQ(Prefs::GetString("PELVAR_REVENUE1"), c.stored);
  }

  ADataManager::SetArray<int>("LIST", {3, 1, 2});
  EXPECT_EQ(ADataManager::GetArray<int>("LIST", "[]"), (std::vector<int>{3, 1, 2}));
}

}  // namespace
