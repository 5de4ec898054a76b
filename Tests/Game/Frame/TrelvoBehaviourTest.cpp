/*
 * Checks the helpers that game components inherit: delayed and repeating callbacks, hiding, screen
 * scales, build-dependent logging, the destroy notice, keyboard input and the single-instance
 * rule. Most tests act on one Probe component, which is created after the hub is running. Time
 * passes only through Frames, at 0.01 s a frame, so a delay of 0.1 s is due after about ten
 * frames.
 */
#include "Frame/TrelvoBehaviour.h"

#include <gmock/gmock.h>

#include <vector>

#include "Frame/Singleton.h"
#include "Game/GameTest.h"
#include "Services/DesktopKeyboard.h"
#include "Time/Time.h"

namespace {

using Engine::Debug;
using Engine::LogLevel;
using InkDojo::TrelvoBehaviour;

class Probe : public TrelvoBehaviour {
 public:
  int enables = 0;
  // Points to a counter owned by the test, since the probe itself is gone when the count is read.
  // Null means the notice isn't counted.
  int* destroyedNotQuitting = nullptr;

 protected:
  void OnEnable() override { ++enables; }
  void OnDestroyNotQuitting() override {
    if (destroyedNotQuitting) ++*destroyedNotQuitting;
  }
};

class TrelvoBehaviourTest : public GameTesting::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The hub has to run before the probe is created, because the creation hook copies the hub
    // pointer into the component.
    StartRun();
    probe = Engine::GameObject::Create("Probe")->AddComponent<Probe>();
  }
  float Time() const { return Engine::Time::time(); }

  Probe* probe = nullptr;
};

TEST_F(TrelvoBehaviourTest, InvokeCallbackNeverRunsInsideTheCallAndRunsOnTheChosenClock) {
  int zero = 0, game = 0, real = 0;
  probe->InvokeCallback(0, [&] { ++zero; });
  EXPECT_EQ(zero, 0) << "not even a delay of 0 runs inside the call";
  Frames(1);
  EXPECT_EQ(zero, 1);

  Engine::Time::SetTimeScale(0);
  probe->InvokeCallback(0.1f, [&] { ++game; });
  // The last argument selects real time, so this callback comes due while the time scale is 0.
  probe->InvokeCallback(
      0.1f, [&] { ++real; }, true);
  Frames(20);
  EXPECT_EQ(game, 0) << "game time stands still at time scale 0";
  EXPECT_EQ(real, 1);
  Engine::Time::SetTimeScale(1);
  // Ten frames at scale 1 make up the full 0.1 s: none of the delay was used up while game time
  // stood still.
  Frames(10);
  EXPECT_EQ(game, 1);
  EXPECT_EQ(zero, 1);
}

TEST_F(TrelvoBehaviourTest, DeactivatingTheOwnerCancelsAPendingCallbackForGood) {
  int calls = 0;
  probe->InvokeCallback(0.1f, [&] { ++calls; });
  // Half of the delay has passed, so the callback is still pending when the object goes inactive.
  Frames(5);
  probe->gameObject()->SetActive(false);
  // Activating the object again doesn't bring the callback back, even after 0.5 s.
  probe->gameObject()->SetActive(true);
  Frames(50);
  EXPECT_EQ(calls, 0);

  auto handle = probe->InvokeCallback(0.1f, [&] { ++calls; });
  handle.Stop();
  probe->InvokeCallback(0.1f, nullptr);  // an empty callback ends without effect
  Frames(50);
  EXPECT_EQ(calls, 0);
}

TEST_F(TrelvoBehaviourTest, InvokeCallbackRepeatingRunsAtTheDelayThenEveryRepeatRate) {
  std::vector<float> times;
  auto handle = probe->InvokeCallbackRepeating(2, 1, [&] { times.push_back(Time()); });
  // 4.5 s of game time: the first call comes at 2, the next at 3 and 4, and the one at 5 is still
  // ahead.
  Frames(450);
  EXPECT_THAT(times, testing::ElementsAre(testing::FloatEq(2), testing::FloatEq(3), testing::FloatEq(4)));
  handle.Stop();
  // Runs on to 6.5 s, past the calls that would have come at 5 and 6.
  Frames(200);
  EXPECT_EQ(times.size(), 3u);
}

TEST_F(TrelvoBehaviourTest, HideThenDisplayLeavesTheObjectActiveAndDisplayOnActiveChangesNothing) {
  Frames(1);
  probe->Hide();
  EXPECT_FALSE(probe->gameObject()->activeSelf());
  probe->Display();
  EXPECT_TRUE(probe->gameObject()->activeSelf());
  // One enable from the creation and one from Display after Hide.
  EXPECT_EQ(probe->enables, 2);
  probe->Display();
  EXPECT_EQ(probe->enables, 2);
}

TEST_F(TrelvoBehaviourTest, ScreenScalesRelateTheScreenToTheReferencePortrait) {
  Engine::Screen::SetResolution(1080, 2340);
  // The expected values equal 1080 / 1248 and 2340 / 2688, screen size over reference size on each
  // axis.
  EXPECT_FLOAT_EQ(probe->ScreenScaleW(), 0.8653846f);
  EXPECT_FLOAT_EQ(probe->ScreenScaleH(), 0.8705357f);
}

TEST_F(TrelvoBehaviourTest, DebugLoggingIsSilentOutsideTestBuilds) {
  TrelvoBehaviour::DebugLog("dev info", probe);
  TrelvoBehaviour::DebugLogWarning("dev warning");
  TrelvoBehaviour::DebugLogError("dev error");
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Info, "dev info"));
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Warning, "dev warning"));
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "dev error"));

  // With a store install and the debug build flag off, IsTestBuild is false and the three log
  // helpers write nothing.
  Engine::Application::SetInstallMode(Engine::InstallMode::Store);
  Engine::Application::OverrideDebugBuild(false);
  EXPECT_FALSE(TrelvoBehaviour::IsTestBuild());
  // Drops the dev lines from above, so the capture can be empty at the end.
  Debug::ClearCaptured();
  TrelvoBehaviour::DebugLog("store info");
  TrelvoBehaviour::DebugLogWarning("store warning");
  TrelvoBehaviour::DebugLogError("store error");
  EXPECT_TRUE(Debug::Captured().empty());
}

TEST_F(TrelvoBehaviourTest, DestroyNotifiesUnlessTheApplicationIsQuitting) {
  int notified = 0;
  probe->destroyedNotQuitting = &notified;
  Frames(1);
  Engine::Object::Destroy(probe->gameObject());
  Frames(1);
  EXPECT_EQ(notified, 1);

  auto* quitting = Engine::GameObject::Create("Quitting")->AddComponent<Probe>();
  quitting->destroyedNotQuitting = &notified;
  // A hidden menu hears no quit notice, and still knows the application quits.
  auto* hidden = Engine::GameObject::Create("Hidden")->AddComponent<Probe>();
  hidden->destroyedNotQuitting = &notified;
  Frames(1);
  hidden->gameObject()->SetActive(false);
  // The quit comes before the teardown. Resetting the engine then destroys both remaining probes,
  // and the shared counter must stay at the 1 from the plain destroy.
  engine->Quit();
  EXPECT_TRUE(Engine::Application::isQuitting());
  engine.reset();
  EXPECT_EQ(notified, 1) << "torn down after the quit: no notification";
}

TEST_F(TrelvoBehaviourTest, OpenKeyboardHandsOverTheConfirmedTextOnly) {
  auto desktop = std::make_unique<Engine::DesktopKeyboard>();
  // Kept before the move, because Install takes over the ownership and the test still has to play
  // the user.
  Engine::DesktopKeyboard* keyboard = desktop.get();
  Engine::Keyboard::Install(std::move(desktop));
  std::vector<std::string> received;
  auto record = [&](const std::string& text) { received.push_back(text); };

  // The final 6 is the character limit: the eight characters of \"Ink Dojo\" arrive as \"Ink Do\".
  // The typed text replaces the initial \"Ink\".
  probe->OpenKeyboard(record, "Ink", Engine::KeyboardType::Default, false, false, false, false, "Name", 6);
  ASSERT_EQ(keyboard->requests().size(), 1u);
  EXPECT_EQ(keyboard->requests()[0].placeholder, "Name");
  Frames(3);
  keyboard->Type("Ink Dojo");
  Frames(3);
  EXPECT_TRUE(received.empty()) << "nothing while the keyboard is shown";
  keyboard->Confirm();
  Frames(1);
  EXPECT_THAT(received, testing::ElementsAre("Ink Do")) << "cut to the character limit";

  // Neither a cancelled keyboard nor an unavailable one calls back, so the single entry from the
  // confirmed text remains.
  probe->OpenKeyboard(record, "");
  keyboard->Cancel();
  Frames(3);
  keyboard->available = false;
  probe->OpenKeyboard(record, "");
  Frames(3);
  EXPECT_EQ(received.size(), 1u);
  // Empties the static keyboard slot, so the next test doesn't find this keyboard in it.
  Engine::Keyboard::Install(nullptr);
}

// A singleton component for the duplicate rule.
class Only : public InkDojo::Singleton<Only> {};

TEST_F(TrelvoBehaviourTest, ASecondSingletonDestroysItselfAndTheFirstKeepsTheSlot) {
  auto* first = Engine::GameObject::Create("First")->AddComponent<Only>();
  auto* secondObject = Engine::GameObject::Create("Second");
  // Held by a reference that can be tested after the component is destroyed; a raw pointer would
  // dangle.
  Engine::Ref<Only> second = secondObject->AddComponent<Only>();
  Frames(1);
  EXPECT_EQ(Only::Instance(), first);
  EXPECT_FALSE(second) << "the duplicate component is gone";
  EXPECT_TRUE(secondObject->IsAlive()) << "its object stays";
}

TEST_F(TrelvoBehaviourTest, TheBaseCreationHookCopiesTheHub) {
  EXPECT_EQ(probe->trelvoManager(), Trelvo::Corvane::TrelvoManager::instance());
  EXPECT_NE(probe->trelvoManager(), nullptr);
}

}  // namespace
