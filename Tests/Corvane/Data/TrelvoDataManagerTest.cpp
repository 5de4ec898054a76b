#include "Data/TrelvoDataManager.h"

#include <climits>

#include "Corvane/CorvaneTest.h"
#include "Mmp/MmpManager.h"

using namespace Trelvo::Corvane;
using Engine::Prefs;

namespace {

class TrelvoDataManagerTest : public CorvaneTesting::CorvaneTest {
 protected:
  void SetUp() override {
    CorvaneTest::SetUp();
    StartRun();
    Frames(1);
    data = hub->dataManager().Get();
    ASSERT_NE(data, nullptr);
  }
  TrelvoDataManager* data = nullptr;
};

TEST_F(TrelvoDataManagerTest, FreshInstallationDefaults) {
  ADataManager::DeleteAll(true);
  EXPECT_EQ(data->GetPlayerLaunchCount(), 0);
  EXPECT_EQ(data->GetPlayerGameCount(), 0);
  EXPECT_TRUE(data->GetSoundEffect());
  EXPECT_TRUE(data->GetSoundMusic());
  EXPECT_TRUE(data->GetVibration());
  EXPECT_EQ(data->GetLanguage(), "EN");
  EXPECT_FALSE(data->HasLanguage());
  EXPECT_TRUE(data->GetGdprAds());
  EXPECT_TRUE(data->GetGdprAnalytics());
  EXPECT_FALSE(data->HasPlayerSample());
  EXPECT_EQ(data->GetPlayerSample(), "");
  EXPECT_TRUE(data->GetPelvarRevenue().empty());
  EXPECT_FALSE(data->GetDebugWindowOpened());
  EXPECT_EQ(data->GetAdvertisingId(), "");
  EXPECT_FALSE(data->GetIosConsentFlowShown());
  EXPECT_EQ(data->GetInterstitialsNb(), 0);
  EXPECT_EQ(data->GetRewardedsNb(), 0);
  EXPECT_FALSE(data->IsMmpEventSent("3_level_reached"));
  EXPECT_TRUE(Prefs::All().empty());  // reading stores nothing
}

TEST_F(TrelvoDataManagerTest, TimestampIsWrittenOnceAtTheFirstRun) {
  int first = Prefs::GetInt("TIMESTAMP1", -1);
  EXPECT_GT(first, 1700000000);
  EXPECT_LE(first, data->GetTimestamp());
  Prefs::SetInt("TIMESTAMP1", first - 3600);
  Restart();
  Frames(1);
  data = hub->dataManager().Get();
  EXPECT_EQ(Prefs::GetInt("TIMESTAMP1", -1), first - 3600);
  EXPECT_GE(data->GetDiffTimestamp(), 3600);
  EXPECT_LT(data->GetDiffTimestamp(), 3700);
}

TEST_F(TrelvoDataManagerTest, SwitchesToggleAndOnlyOneReadsAsOn) {
  data->ToggleSoundMusic();
  EXPECT_EQ(Prefs::GetInt("SOUNDMUSIC1", -1), 0);
  EXPECT_FALSE(data->GetSoundMusic());
  data->ToggleSoundMusic();
  EXPECT_TRUE(data->GetSoundMusic());

  struct Switch {
    const char* key;
    std::function<bool()> get;
    std::function<void()> toggle;
  };
  std::vector<Switch> switches{
      {"VIBRATION1", [&] { return data->GetVibration(); }, [&] { data->ToggleVibration(); }},
      {"SOUNDEFFECT1", [&] { return data->GetSoundEffect(); }, [&] { data->ToggleSoundEffect(); }},
      {"SOUNDMUSIC1", [&] { return data->GetSoundMusic(); }, [&] { data->ToggleSoundMusic(); }}};
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.key);
    Prefs::SetInt(s.key, 2);
    EXPECT_FALSE(s.get());
    s.toggle();
    EXPECT_EQ(Prefs::GetInt(s.key, -1), 1);
  }
  data->SetVibration(false);
  EXPECT_EQ(Prefs::GetInt("VIBRATION1", -1), 0);
}

TEST_F(TrelvoDataManagerTest, LanguageLivesUnderLanguage1Only) {
  Prefs::SetString("LANGUAGE", "FR");
  EXPECT_EQ(data->GetLanguage(), "EN");
  EXPECT_FALSE(data->HasLanguage());
  data->SetLanguage("JA");
  EXPECT_EQ(Prefs::GetString("LANGUAGE1"), "JA");
  EXPECT_EQ(Prefs::GetString("LANGUAGE"), "FR");
  EXPECT_EQ(data->GetLanguage(), "JA");
}

TEST_F(TrelvoDataManagerTest, SampleRevenueAndFlagsRoundTrip) {
  data->SetPlayerSample(std::string("1-A"));
  EXPECT_EQ(Prefs::GetString("TRELVO_PLAYER_SAMPLE1"), "1-A");
  data->SetPlayerSample(std::nullopt);
  EXPECT_FALSE(data->HasPlayerSample());
  data->SetPelvarRevenue({{"rewarded", 0.75}});
  EXPECT_EQ(data->GetPelvarRevenue().at("rewarded"), 0.75);
  data->SetIosConsentFlowShown();
  EXPECT_EQ(Prefs::GetInt("IOS_CONSENT_SHOWN1"), 1);
  data->SetDebugWindowOpened(true);
  EXPECT_TRUE(data->GetDebugWindowOpened());
  data->IncrementPlayerGameCount();
  data->IncrementPlayerLaunchCount();
  EXPECT_EQ(data->GetPlayerGameCount(), 1);
  EXPECT_EQ(data->GetPlayerLaunchCount(), 2);
}

TEST_F(TrelvoDataManagerTest, MilestoneEventsAreSentOncePerInstallation) {
  hub->mmpManager()->Init();
  for (int i = 0; i < 5; ++i) data->IncrementRewardedsNb();
  EXPECT_EQ(RecordedAttributionEvents(), (std::vector<std::string>{"2_rewardeds_watched", "5_rewardeds_watched"}));
  EXPECT_TRUE(Prefs::GetInt("MMP_EVENT_5_rewardeds_watched1") == 1);
  // The counter set back and counted up again sends nothing new.
  Prefs::SetInt("REWARDEDS_NB1", 4);
  data->IncrementRewardedsNb();
  EXPECT_EQ(RecordedAttributionEvents().size(), 2u);

  Prefs::SetInt("INTERSTITIALS_NB1", 14);
  data->IncrementInterstitialsNb();
  data->IncrementInterstitialsNb();
  EXPECT_EQ(RecordedAttributionEvents().back(), "15_interstitials_watched");
  EXPECT_EQ(RecordedAttributionEvents().size(), 3u);  // the 16th is no milestone
  EXPECT_EQ(data->GetInterstitialsNb(), 16);

  data->IncrementLevelPlayed(3, false);
  data->IncrementLevelPlayed(4, true);
  EXPECT_EQ(RecordedAttributionEvents().size(), 3u);
  data->IncrementLevelPlayed(3, true);
  data->IncrementLevelPlayed(3, true);
  EXPECT_EQ(RecordedAttributionEvents(), (std::vector<std::string>{"2_rewardeds_watched", "5_rewardeds_watched",
                                                                   "15_interstitials_watched", "3_level_reached"}));
  EXPECT_EQ(Prefs::GetInt("MMP_EVENT_3_level_reached1"), 1);

  Restart();
  Frames(1);
  hub->mmpManager()->Init();
  hub->dataManager()->IncrementLevelPlayed(3, true);
  EXPECT_EQ(RecordedAttributionEvents().size(), 4u);
}

TEST_F(TrelvoDataManagerTest, CountersStopAtTheTopOfTheirRange) {
  struct Counter {
    const char* key;
    std::function<void()> increment;
  };
  const Counter counters[] = {
      {"TRELVO_PLAYER_LAUNCH_COUNT1", [&] { data->IncrementPlayerLaunchCount(); }},
      {"TRELVO_PLAYER_GAME_COUNT1", [&] { data->IncrementPlayerGameCount(); }},
      {"INTERSTITIALS_NB1", [&] { data->IncrementInterstitialsNb(); }},
      {"REWARDEDS_NB1", [&] { data->IncrementRewardedsNb(); }},
  };
  for (const Counter& c : counters) {
    SCOPED_TRACE(c.key);
    Prefs::SetInt(c.key, INT_MAX - 1);
    c.increment();
    c.increment();
    EXPECT_EQ(Prefs::GetInt(c.key), INT_MAX);
  }
}

}  // namespace
