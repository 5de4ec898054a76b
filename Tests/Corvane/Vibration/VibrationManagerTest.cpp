#include "Vibration/VibrationManager.h"

#include "Corvane/CorvaneTest.h"
#include "Data/TrelvoDataManager.h"
#include "Services/RecordingHaptics.h"
#include "Time/Time.h"

using namespace Trelvo::Corvane;
using Engine::HapticPattern;

namespace {

class VibrationManagerTest : public CorvaneTesting::CorvaneTest {
 protected:
  void SetUp() override {
    CorvaneTest::SetUp();
    auto fake = std::make_unique<Engine::RecordingHaptics>();
    // The raw pointer is taken before the move, since Haptics owns the recorder afterwards and the
    // tests merely borrow it until TearDown.
    haptics = fake.get();
    Engine::Haptics::Install(std::move(fake));
    StartRun();
    Frames(1);
    vibration = hub->vibrationManager().Get();
    ASSERT_NE(vibration, nullptr);
  }
  void TearDown() override {
    Engine::Haptics::Install(nullptr);
    CorvaneTest::TearDown();
  }
  Engine::RecordingHaptics* haptics = nullptr;
  VibrationManager* vibration = nullptr;
};

TEST_F(VibrationManagerTest, RepeatsAreSwallowedPerPresetAndKey) {
  vibration->LightImpact();
  Frames(1);
  vibration->LightImpact();            // 0.01 s later: swallowed
  vibration->LightImpact(0.03f, "b");  // another key
  vibration->MediumImpact();           // another preset, same moment
  Frames(2);
  // The swallowed call at 0.01 s did not restart the interval; had it done so, just 0.02 s would
  // have passed here.
  vibration->LightImpact();  // exactly 0.03 s after the first
  EXPECT_EQ(haptics->played(), (std::vector<HapticPattern>{HapticPattern::LightImpact, HapticPattern::LightImpact,
                                                           HapticPattern::MediumImpact, HapticPattern::LightImpact}));
}

TEST_F(VibrationManagerTest, EveryOperationPlaysItsPreset) {
  VibrationManager& v = *vibration;
  const std::pair<std::function<void()>, HapticPattern> ops[] = {
      {[&] { v.SoftImpact(); }, HapticPattern::SoftImpact},     {[&] { v.LightImpact(); }, HapticPattern::LightImpact},
      {[&] { v.MediumImpact(); }, HapticPattern::MediumImpact}, {[&] { v.HeavyImpact(); }, HapticPattern::HeavyImpact},
      {[&] { v.RigidImpact(); }, HapticPattern::RigidImpact},   {[&] { v.Failure(); }, HapticPattern::Failure},
      {[&] { v.Selection(); }, HapticPattern::Selection},       {[&] { v.Success(); }, HapticPattern::Success},
      {[&] { v.Warning(); }, HapticPattern::Warning},
  };
  std::vector<HapticPattern> expected;
  for (const auto& [op, preset] : ops) {
    // All nine run in the same frame, which works because each preset has its own interval.
    op();
    expected.push_back(preset);
  }
  EXPECT_EQ(haptics->played(), expected);
}

TEST_F(VibrationManagerTest, SmartImpactThresholds) {
  const std::pair<float, HapticPattern> cases[] = {
      {0.0f, HapticPattern::LightImpact},   {0.33f, HapticPattern::LightImpact}, {0.34f, HapticPattern::MediumImpact},
      {0.66f, HapticPattern::MediumImpact}, {0.67f, HapticPattern::HeavyImpact}, {1.0f, HapticPattern::HeavyImpact},
  };
  for (const auto& [impact, preset] : cases) {
    haptics->Clear();
    // A zero interval and a key made from the value keep one case from swallowing the next.
    vibration->SmartImpact(impact, 0.0f, std::to_string(impact));
    EXPECT_EQ(haptics->played(), std::vector<HapticPattern>{preset}) << impact;
  }
}

TEST_F(VibrationManagerTest, SwitchedOffNothingVibratesNorIsRemembered) {
  hub->dataManager()->SetVibration(false);
  vibration->HeavyImpact();
  // The config goes off before the stored setting comes back on, so the second call is stopped by
  // the config alone.
  config->Vibration = false;
  hub->dataManager()->SetVibration(true);
  vibration->HeavyImpact();
  EXPECT_TRUE(haptics->played().empty());
  config->Vibration = true;
  vibration->HeavyImpact();  // at once: the swallowed calls left no interval behind
  EXPECT_EQ(haptics->played(), std::vector<HapticPattern>{HapticPattern::HeavyImpact});
}

TEST_F(VibrationManagerTest, IntervalStandsStillWhileTheTimeScaleIsZero) {
  vibration->Success(0.05f);
  Engine::Time::SetTimeScale(0);
  // Thirty frames would be 0.3 s at normal speed, far past the 0.05 s interval, yet none of it
  // counts. After the scale returns, four frames give 0.04 s and the fifth reaches 0.05 s, where
  // the call plays.
  Frames(30);
  vibration->Success(0.05f);
  EXPECT_EQ(haptics->played().size(), 1u);
  Engine::Time::SetTimeScale(1);
  Frames(4);
  vibration->Success(0.05f);
  EXPECT_EQ(haptics->played().size(), 1u);
  Frames(1);
  vibration->Success(0.05f);
  EXPECT_EQ(haptics->played().size(), 2u);
}

}  // namespace
