#include "Core/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/Debug.h"
#include "Core/Behaviour.h"
#include "Core/GameObject.h"
#include "Support/EngineTest.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

class EventTest : public EngineTesting::EngineTest {};

TEST_F(EventTest, HandlersRunInTheOrderAddedWithTheirArguments) {
  Event<int, const std::string&> event;
  std::vector<std::string> calls;
  event.AddListener([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  Connection c = event.Connect([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
  event.AddListener([&](int n, const std::string& s) { calls.push_back("c" + std::to_string(n) + s); });
  event.Invoke(1, "x");
  EXPECT_THAT(calls, ElementsAre("a1x", "b1x", "c1x"));
  EXPECT_EQ(event.listenerCount(), 3);
}

// A handler removed by an earlier handler of the same call is not called,
// however it was removed; one added during a call waits for the next call.
TEST_F(EventTest, ChangesMadeDuringACallFollowTheRules) {
  Event<> event;
  std::vector<std::string> calls;
  Event<>::ListenerId second = 0;
  Connection third;
  bool added = false;
  event.AddListener([&] {
    calls.push_back("first");
    event.RemoveListener(second);
    third.Disconnect();
    if (!added) {
      added = true;
      event.AddListener([&] { calls.push_back("late"); });
    }
  });
  second = event.AddListener([&] { calls.push_back("second"); });
  third = event.Connect([&] { calls.push_back("third"); });
  event.AddListener([&] { calls.push_back("fourth"); });

  event.Invoke();
  EXPECT_THAT(calls, ElementsAre("first", "fourth"));
  calls.clear();
  event.Invoke();
  EXPECT_THAT(calls, ElementsAre("first", "fourth", "late"));
}

TEST_F(EventTest, AHandlerMayRemoveItselfOrClearTheEventWhileItRuns) {
  Event<> event;
  int selfCalls = 0, otherCalls = 0;
  Event<>::ListenerId self = 0;
  self = event.AddListener([&, capture = std::make_shared<int>(7)] {
    selfCalls += *capture;  // its captures must still be there after the removal
    event.RemoveListener(self);
    selfCalls += *capture;
  });
  event.AddListener([&] {
    ++otherCalls;
    event.RemoveAllListeners();
  });
  event.AddListener([&] { ADD_FAILURE() << "cleared by an earlier handler"; });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(selfCalls, 14);
  EXPECT_EQ(otherCalls, 1);
  EXPECT_EQ(event.listenerCount(), 0);
}

class Subscriber : public Behaviour {
 public:
  Event<>* source = nullptr;
  std::vector<std::string>* calls = nullptr;
  Connection connection;

  void Subscribe() {
    connection = source->Connect([this] { calls->push_back(name_ + ".scoped"); });
    source->AddListener(this, [this] { calls->push_back(name_ + ".owned"); });
  }
  std::string name_;
};

// The scenario the fight depends on: the first handler kills an enemy that
// also listens to the same event; the dead enemy is never called.
TEST_F(EventTest, AnOwnerDestroyedByAnEarlierHandlerIsNotCalled) {
  Event<> event;
  std::vector<std::string> calls;
  auto* victim = GameObject::Create("Victim")->AddComponent<Subscriber>();
  victim->source = &event;
  victim->calls = &calls;
  victim->name_ = "victim";
  Ref<GameObject> victimObject(victim->gameObject());
  event.AddListener([&] {
    calls.push_back("killer");
    if (victimObject) Object::DestroyImmediate(victimObject.Get());
  });
  victim->Subscribe();
  auto* bystander = GameObject::Create("Bystander")->AddComponent<Subscriber>();
  bystander->source = &event;
  bystander->calls = &calls;
  bystander->name_ = "bystander";
  bystander->Subscribe();

  event.Invoke();
  EXPECT_THAT(calls, ElementsAre("killer", "bystander.scoped", "bystander.owned"));
  EXPECT_EQ(event.listenerCount(), 3);
}

TEST_F(EventTest, ADeferredDestroyStopsTheOwnedHandlerAtTheEndOfTheFrame) {
  Event<> event;
  int calls = 0;
  auto* go = GameObject::Create("Owner");
  event.AddListener(go, [&] { ++calls; });
  Object::Destroy(go);
  event.Invoke();  // still alive until the frame ends
  Frames(1);
  event.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.listenerCount(), 0);
}

// A button whose click destroys the button itself (a menu closing): the
// handlers still due run, and nothing reads freed storage.
TEST_F(EventTest, AHandlerMayDestroyTheEventItRunsFrom) {
  auto event = std::make_unique<Event<>>();
  Connection survivor;
  int later = 0;
  event->AddListener([&] { event.reset(); });
  event->AddListener([&] { ++later; });
  survivor = event->Connect([] {});
  event->Invoke();
  EXPECT_EQ(later, 1);
  survivor.Disconnect();  // the event is gone: nothing to remove, no crash
  EXPECT_FALSE(survivor.connected());
}

TEST_F(EventTest, AConnectionRemovesItsHandlerWhenItGoesAndMovesWithoutDoubleRemoval) {
  Event<int> event;
  int sum = 0;
  {
    Connection a = event.Connect([&](int n) { sum += n; });
    Connection b = std::move(a);
    EXPECT_FALSE(a.connected());
    EXPECT_TRUE(b.connected());
    event.Invoke(1);
  }
  event.Invoke(10);
  EXPECT_EQ(sum, 1);
  EXPECT_EQ(event.listenerCount(), 0);
}

TEST_F(EventTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  Event<> event;
  int after = 0;
  event.AddListener([] { throw std::runtime_error("boom"); });
  event.AddListener([&] { ++after; });
  event.Invoke();
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "Event handler failed (boom); the other handlers still run"));
}

}  // namespace
