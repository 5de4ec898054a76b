/*
 * Checks the player data kept between runs: settings, counters, the language, and the milestone
 * events that counters and levels send to the attribution service. Most tests set or read the raw
 * preference next to the manager's own methods, so the stored names and values are pinned along
 * with the behaviour. For milestones the path runs from an increment through the attribution
 * service to a file in the data folder, and a stored flag then stops the event from being sent
 * again. The service must have been initialised before anything is delivered.
 */
#include "Data/TrelvoDataManager.h"

#include <climits>

#include "Corvane/CorvaneTest.h"
#include "Mmp/MmpManager.h"

using namespace Trelvo::Corvane;
using Engine::Prefs;

namespace {

class TrelvoDataManagerTest : public CorvaneTesting::CorvaneTest {
 protected:
  // Each test begins in a running program, one frame in, so start-up has already written values
  // such as the timestamp and the first launch.
  void SetUp() override {
    CorvaneTest::SetUp();
    StartRun();
    Frames(1);
    data = hub->dataManager().Get();
    ASSERT_NE(data, nullptr);
  }
  // Owned by the hub, so a test that calls Restart has to fetch it again.
  TrelvoDataManager* data = nullptr;
};

TEST_F(TrelvoDataManagerTest, FreshInstallationDefaults) {
  // Start-up has already stored values, and they must go before the defaults can be seen.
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
  // The raw value is read with -1 as default, so a timestamp that was never written fails the next
  // check.
  int first = Prefs::GetInt("TIMESTAMP1", -1);
  EXPECT_GT(first, 1700000000);
  EXPECT_LE(first, data->GetTimestamp());
  // Moves the first run back by an hour. If the next start wrote the timestamp again, the
  // difference would be close to 0 instead of 3600.
  Prefs::SetInt("TIMESTAMP1", first - 3600);
  Restart();
  Frames(1);
  data = hub->dataManager().Get();
  EXPECT_EQ(Prefs::GetInt("TIMESTAMP1", -1), first - 3600);
  EXPECT_GE(data->GetDiffTimestamp(), 3600);
  // Leaves 100 seconds of slack for a slow machine.
  EXPECT_LT(data->GetDiffTimestamp(), 3700);
}

TEST_F(TrelvoDataManagerTest, SwitchesToggleAndOnlyOneReadsAsOn) {
  // Nothing is stored yet and the default is on, so the first toggle has to write 0.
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
    // A 2 reads as off, so toggling has to store 1. The new value comes from what the getter
    // reports, not from arithmetic on the stored number.
    Prefs::SetInt(s.key, 2);
    EXPECT_FALSE(s.get());
    s.toggle();
    EXPECT_EQ(Prefs::GetInt(s.key, -1), 1);
  }
  data->SetVibration(false);
  EXPECT_EQ(Prefs::GetInt("VIBRATION1", -1), 0);
}

TEST_F(TrelvoDataManagerTest, LanguageLivesUnderLanguage1Only) {
  // The language service chose one at start-up; this is the store alone.
  ADataManager::DeleteKey(TrelvoDataManager::LANGUAGE);
  // A value under the bare name belongs to someone else: it must neither be read as the language
  // nor be overwritten by SetLanguage.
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
  // An empty optional removes the key, so the sample counts as absent and not as an empty text.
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
  // Start-up has already counted one launch, so a single increment makes 2, while the game count
  // starts from 0.
  EXPECT_EQ(data->GetPlayerLaunchCount(), 2);
}

TEST_F(TrelvoDataManagerTest, MilestoneEventsAreSentOncePerInstallation) {
  hub->mmpManager()->Init();
  // Counting from 1 to 5 passes the milestones 2 and 5; 1, 3 and 4 send nothing.
  for (int i = 0; i < 5; ++i) data->IncrementRewardedsNb();
  EXPECT_EQ(RecordedAttributionEvents(), (std::vector<std::string>{"2_rewardeds_watched", "5_rewardeds_watched"}));
  EXPECT_TRUE(Prefs::GetInt("MMP_EVENT_5_rewardeds_watched1") == 1);
  // The counter set back and counted up again sends nothing new.
  Prefs::SetInt("REWARDEDS_NB1", 4);
  // The counter reaches 5 a second time, and the stored flag alone holds the event back.
  data->IncrementRewardedsNb();
  EXPECT_EQ(RecordedAttributionEvents().size(), 2u);

  // The two increments make 15, which is a milestone, and 16, which is not.
  Prefs::SetInt("INTERSTITIALS_NB1", 14);
  data->IncrementInterstitialsNb();
  data->IncrementInterstitialsNb();
  EXPECT_EQ(RecordedAttributionEvents().back(), "15_interstitials_watched");
  EXPECT_EQ(RecordedAttributionEvents().size(), 3u);  // the 16th is no milestone
  EXPECT_EQ(data->GetInterstitialsNb(), 16);

  // Neither call may send: level 3 is a milestone but is passed with false, and level 4 is no
  // milestone.
  data->IncrementLevelPlayed(3, false);
  data->IncrementLevelPlayed(4, true);
  EXPECT_EQ(RecordedAttributionEvents().size(), 3u);
  data->IncrementLevelPlayed(3, true);
  data->IncrementLevelPlayed(3, true);
  EXPECT_EQ(RecordedAttributionEvents(), (std::vector<std::string>{"2_rewardeds_watched", "5_rewardeds_watched",
                                                                   "15_interstitials_watched", "3_level_reached"}));
  EXPECT_EQ(Prefs::GetInt("MMP_EVENT_3_level_reached1"), 1);

  // Flags and recorded events both live in the data folder and survive the restart, so the total
  // must stay at 4.
  Restart();
  Frames(1);
  hub->mmpManager()->Init();
  hub->dataManager()->IncrementLevelPlayed(3, true);
  EXPECT_EQ(RecordedAttributionEvents().size(), 4u);
}

// Every milestone, the event it sends and the flag that remembers it: a
// changed or dropped milestone fails its row.
TEST_F(TrelvoDataManagerTest, EveryMilestoneSendsItsEventAndStoresItsFlag) {
  hub->mmpManager()->Init();
  // The kind decides how a row is triggered: two go through a stored counter, while the level is
  // passed in directly.
  enum class Kind { Interstitials, Rewardeds, Levels };
  struct Milestone {
    Kind kind;
    int value;
    const char* event;
    const char* flag;
  };
  const Milestone milestones[] = {
      {Kind::Interstitials, 10, "10_interstitials_watched", "MMP_EVENT_10_interstitials_watched1"},
      {Kind::Interstitials, 15, "15_interstitials_watched", "MMP_EVENT_15_interstitials_watched1"},
      {Kind::Interstitials, 20, "20_interstitials_watched", "MMP_EVENT_20_interstitials_watched1"},
      {Kind::Rewardeds, 2, "2_rewardeds_watched", "MMP_EVENT_2_rewardeds_watched1"},
      {Kind::Rewardeds, 5, "5_rewardeds_watched", "MMP_EVENT_5_rewardeds_watched1"},
      {Kind::Rewardeds, 7, "7_rewardeds_watched", "MMP_EVENT_7_rewardeds_watched1"},
      {Kind::Levels, 3, "3_level_reached", "MMP_EVENT_3_level_reached1"},
      {Kind::Levels, 5, "5_level_reached", "MMP_EVENT_5_level_reached1"},
      {Kind::Levels, 7, "7_level_reached", "MMP_EVENT_7_level_reached1"},
      {Kind::Levels, 10, "10_level_reached", "MMP_EVENT_10_level_reached1"},
      {Kind::Levels, 15, "15_level_reached", "MMP_EVENT_15_level_reached1"},
      {Kind::Levels, 20, "20_level_reached", "MMP_EVENT_20_level_reached1"},
      {Kind::Levels, 25, "25_level_reached", "MMP_EVENT_25_level_reached1"},
      {Kind::Levels, 30, "30_level_reached", "MMP_EVENT_30_level_reached1"},
      {Kind::Levels, 40, "40_level_reached", "MMP_EVENT_40_level_reached1"},
      {Kind::Levels, 50, "50_level_reached", "MMP_EVENT_50_level_reached1"},
      {Kind::Levels, 100, "100_level_reached", "MMP_EVENT_100_level_reached1"},
      {Kind::Levels, 150, "150_level_reached", "MMP_EVENT_150_level_reached1"},
      {Kind::Levels, 200, "200_level_reached", "MMP_EVENT_200_level_reached1"},
      {Kind::Levels, 250, "250_level_reached", "MMP_EVENT_250_level_reached1"},
      {Kind::Levels, 300, "300_level_reached", "MMP_EVENT_300_level_reached1"},
      {Kind::Levels, 400, "400_level_reached", "MMP_EVENT_400_level_reached1"},
      {Kind::Levels, 500, "500_level_reached", "MMP_EVENT_500_level_reached1"},
  };
  // Events expected so far; it grows by one per row, so a row that sends nothing or sends twice
  // fails at once.
  size_t sent = 0;
  for (const Milestone& m : milestones) {
    SCOPED_TRACE(m.event);
    switch (m.kind) {
      case Kind::Interstitials:
        // Set to one below the milestone so that a single increment lands on it. For 10
        // interstitials, 9 is stored.
        Prefs::SetInt("INTERSTITIALS_NB1", m.value - 1);
        data->IncrementInterstitialsNb();
        break;
      case Kind::Rewardeds:
        Prefs::SetInt("REWARDEDS_NB1", m.value - 1);
        data->IncrementRewardedsNb();
        break;
      case Kind::Levels: data->IncrementLevelPlayed(m.value, true); break;
    }
    std::vector<std::string> events = RecordedAttributionEvents();
    ASSERT_EQ(events.size(), ++sent);
    // The recorder appends in order, so the last entry belongs to this row.
    EXPECT_EQ(events.back(), m.event);
    EXPECT_EQ(Prefs::GetInt(m.flag, 0), 1);
  }
  // The neighbours of the milestones send nothing.
  for (int level : {2, 4, 6, 8, 11, 399, 401, 499, 501}) data->IncrementLevelPlayed(level, true);
  EXPECT_EQ(RecordedAttributionEvents().size(), sent);
}

// Every key constant of the store and the name it is stored under: a renamed
// constant or a key written under another constant fails its row.
TEST_F(TrelvoDataManagerTest, EveryKeyIsStoredUnderItsNameWithTheVersionDigit) {
  EXPECT_TRUE(Prefs::HasKey("TIMESTAMP1")) << "written by the creation hook";
  // Pairs a constant with the literal name on disk and a call that writes it. The literal is
  // spelled out so that renaming a constant, which would orphan values already stored, cannot
  // pass.
  struct Key {
    const char* constant;
    const char* stored;
    std::function<void()> write;
  };
  const Key keys[] = {
      {TrelvoDataManager::PLAYER_LAUNCH_COUNT, "TRELVO_PLAYER_LAUNCH_COUNT1", [&] { data->SetPlayerLaunchCount(7); }},
      {TrelvoDataManager::PLAYER_GAME_COUNT, "TRELVO_PLAYER_GAME_COUNT1", [&] { data->SetPlayerGameCount(7); }},
      {TrelvoDataManager::ADVERTISING_ID, "ADVERTISING_ID1", [&] { data->SetAdvertisingId("id"); }},
      {TrelvoDataManager::IOS_CONSENT_SHOWN, "IOS_CONSENT_SHOWN1", [&] { data->SetIosConsentFlowShown(); }},
      {TrelvoDataManager::VIBRATION, "VIBRATION1", [&] { data->ToggleVibration(); }},
      {TrelvoDataManager::SOUNDEFFECT, "SOUNDEFFECT1", [&] { data->ToggleSoundEffect(); }},
      {TrelvoDataManager::SOUNDMUSIC, "SOUNDMUSIC1", [&] { data->ToggleSoundMusic(); }},
      {TrelvoDataManager::AB_PLAYER_SAMPLE, "TRELVO_PLAYER_SAMPLE1", [&] { data->SetPlayerSample("A"); }},
      {TrelvoDataManager::PELVAR_REVENUE, "PELVAR_REVENUE1",
       [&] {
         data->SetPelvarRevenue({{"x", 1.0}});
       }},
      {TrelvoDataManager::LANGUAGE, "LANGUAGE1", [&] { data->SetLanguage("FR"); }},
      {TrelvoDataManager::GDPR_ADS, "GDPR_ADS1", [&] { data->SetGdprAds(false); }},
      {TrelvoDataManager::GDPR_ANALYTICS, "GDPR_ANALYTICS1", [&] { data->SetGdprAnalytics(false); }},
      {TrelvoDataManager::INTERSTITIALS_NB, "INTERSTITIALS_NB1", [&] { data->IncrementInterstitialsNb(); }},
      {TrelvoDataManager::REWARDEDS_NB, "REWARDEDS_NB1", [&] { data->IncrementRewardedsNb(); }},
      {TrelvoDataManager::TIMESTAMP, "TIMESTAMP1", nullptr},
      {TrelvoDataManager::DEBUG_OPENED, "DEBUG_OPENED1", [&] { data->SetDebugWindowOpened(true); }},
      {TrelvoDataManager::MMP_EVENT, "MMP_EVENT_x1", [&] { data->SetMmpEventSent("x", true); }},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(k.stored);
    // The timestamp row has no writer, so only the name made from its constant is compared.
    if (!k.write) {
      EXPECT_EQ(ADataManager::GetKey(k.constant), k.stored);
      continue;
    }
    // Starting from an empty store lets the next check demand exactly one key. The two ad counters
    // go from 0 to 1, which is no milestone, so no event flag is added beside them.
    ADataManager::DeleteAll(true);
    k.write();
    ASSERT_EQ(Prefs::All().size(), 1u);
    EXPECT_TRUE(Prefs::HasKey(k.stored));
    // MMP_EVENT is only the front part of a key: the event name comes between it and the digit, as
    // in MMP_EVENT_x1, so GetKey on the bare constant would not match. Wrapping the constant in
    // std::string compares the text, not the pointers.
    if (std::string(k.constant) != TrelvoDataManager::MMP_EVENT) {
      EXPECT_EQ(ADataManager::GetKey(k.constant), k.stored);
    }
  }
  // The defaults are pinned as well, since changing one would alter what players who never touched
  // the setting get.
  EXPECT_STREQ(TrelvoDataManager::DEFAULT_LANGUAGE, "EN");
  EXPECT_EQ(TrelvoDataManager::DEFAULT_VIBRATION, 1);
  EXPECT_EQ(TrelvoDataManager::DEFAULT_SOUNDEFFECT, 1);
  EXPECT_EQ(TrelvoDataManager::DEFAULT_SOUNDMUSIC, 1);
}

// Milestones reached before the attribution service is up wait for it: they
// are delivered at Init, in order and once each, and only then flagged.
TEST_F(TrelvoDataManagerTest, MilestonesBeforeInitAreDeliveredAtInitOnceAndFlaggedOnlyThen) {
  MmpManager* mmp = hub->mmpManager().Get();
  // One below the milestone 2, so the increment that follows reaches it.
  Prefs::SetInt("REWARDEDS_NB1", 1);
  data->IncrementRewardedsNb();
  // Called twice while no flag is stored yet, so the waiting events themselves have to keep the
  // second one out.
  data->IncrementLevelPlayed(3, true);
  data->IncrementLevelPlayed(3, true);
  // An event without a milestone waits in the same queue and keeps its place behind the two before
  // it.
  mmp->SendEvent("custom");
  EXPECT_TRUE(RecordedAttributionEvents().empty());
  EXPECT_FALSE(data->IsMmpEventSent("2_rewardeds_watched")) << "not accepted yet";
  EXPECT_FALSE(data->IsMmpEventSent("3_level_reached"));

  mmp->Init();
  EXPECT_EQ(RecordedAttributionEvents(),
            (std::vector<std::string>{"2_rewardeds_watched", "3_level_reached", "custom"}));
  EXPECT_TRUE(data->IsMmpEventSent("2_rewardeds_watched"));
  EXPECT_TRUE(data->IsMmpEventSent("3_level_reached"));
  // A second Init must find nothing left to deliver, and the flag now blocks the milestone, so the
  // total stays at 3.
  mmp->Init();
  data->IncrementLevelPlayed(3, true);
  EXPECT_EQ(RecordedAttributionEvents().size(), 3u);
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
    // The first increment reaches INT_MAX and the second must leave it there. Adding 1 to INT_MAX
    // would overflow a signed int, which is undefined behaviour.
    Prefs::SetInt(c.key, INT_MAX - 1);
    c.increment();
    c.increment();
    EXPECT_EQ(Prefs::GetInt(c.key), INT_MAX);
  }
}

}  // namespace
