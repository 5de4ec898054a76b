#include "Core/Lifecycle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Core/Transform.h"
#include "Support/EngineTest.h"
#include "Support/Recorder.h"

using namespace Engine;
using EngineTesting::AddRecorder;
using EngineTesting::Recorder;
using ::testing::ElementsAre;

namespace {

class LifecycleTest : public EngineTesting::EngineTest {
 protected:
  std::vector<std::string> log;
  // Hooks of one frame only.
  std::vector<std::string> FrameLog() {
    log.clear();
    Frames(1);
    return log;
  }
};

TEST_F(LifecycleTest, BatchRunsAllAwakeInHookOrderThenAllOnEnable) {
  {
    Lifecycle::CreationScope scope;
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root->transform());
    AddRecorder(root, log, "zero", 0);
    AddRecorder(child, log, "minusSix", -6);
    AddRecorder(root, log, "minusTwo", -2);
    AddRecorder(child, log, "minusTwoLater", -2);
    EXPECT_TRUE(log.empty()) << "no hook runs while the batch is being built";
  }
  EXPECT_THAT(log, ElementsAre("minusSix.Awake", "minusTwo.Awake", "minusTwoLater.Awake", "zero.Awake",
                               "minusSix.OnEnable", "minusTwo.OnEnable", "minusTwoLater.OnEnable", "zero.OnEnable"));
  EXPECT_THAT(FrameLog(),
              ElementsAre("minusSix.Start", "minusTwo.Start", "minusTwoLater.Start", "zero.Start", "minusSix.Update",
                          "minusTwo.Update", "minusTwoLater.Update", "zero.Update", "minusSix.LateUpdate",
                          "minusTwo.LateUpdate", "minusTwoLater.LateUpdate", "zero.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
  auto* go = GameObject::Create("Go");
  AddRecorder(go, log, "a");
  EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable"));
  EXPECT_THAT(FrameLog(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
  EXPECT_THAT(FrameLog(), ElementsAre("a.Update", "a.LateUpdate"));
}

// Spawns a recorder from its Update, once.
class Spawner : public Behaviour {
 public:
  std::vector<std::string>* journal = nullptr;
  bool spawned = false;

 protected:
  void Update() override {
    if (spawned) return;
    spawned = true;
    AddRecorder(GameObject::Create("Spawned"), *journal, "spawned", -100);
  }
};

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateTicksFromTheNextFrame) {
  auto* s = GameObject::Create("Spawner")->AddComponent<Spawner>();
  s->journal = &log;
  EXPECT_THAT(FrameLog(), ElementsAre("spawned.Awake", "spawned.OnEnable"))
      << "neither its Start nor its ticks run in the frame it was made in";
  EXPECT_THAT(FrameLog(), ElementsAre("spawned.Start", "spawned.Update", "spawned.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstActivatedAndDisableEnableFollowActivity) {
  auto* parent = GameObject::Create("Parent");
  auto* child = GameObject::Create("Child", parent->transform());
  parent->SetActive(false);
  AddRecorder(child, log, "c");
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  EXPECT_THAT(log, ElementsAre("c.Awake", "c.OnEnable"));
  log.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_THAT(log, ElementsAre("c.OnDisable", "c.OnEnable")) << "Awake runs once only";
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwakeButNotStartedUntilEnabled) {
  auto* go = GameObject::Create("Go");
  Recorder* r;
  {
    Lifecycle::CreationScope scope;
    r = AddRecorder(GameObject::Create("R"), log, "r");
    r->SetEnabled(false);
  }
  (void)go;
  EXPECT_THAT(log, ElementsAre("r.Awake"));
  EXPECT_TRUE(FrameLog().empty());
  r->SetEnabled(true);
  EXPECT_THAT(log, ElementsAre("r.OnEnable"));
  EXPECT_THAT(FrameLog(), ElementsAre("r.Start", "r.Update", "r.LateUpdate"));
}

TEST_F(LifecycleTest, DeferredDestroyTakesEffectAtTheEndOfTheFrame) {
  auto* go = GameObject::Create("Doomed");
  auto* child = GameObject::Create("Child", go->transform());
  auto* r = AddRecorder(child, log, "r");
  Ref<GameObject> ref(go);
  Ref<Recorder> childRef(r);
  Frames(1);
  Object::Destroy(go);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  log.clear();
  Frames(1);
  EXPECT_THAT(log, ElementsAre("r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef) << "children and components die with their object";
  EXPECT_EQ(engine->scenes().activeScene()->Find("Doomed"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  auto* go = GameObject::Create("Later");
  Ref<GameObject> ref(go);
  Object::Destroy(go, 0.5f);
  Frames(49);
  EXPECT_TRUE(ref);
  Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyImmediateEmptiesRefsAtOnceAndSkipsTheTick) {
  auto* go = GameObject::Create("Now");
  auto* r = AddRecorder(go, log, "r");
  Ref<Recorder> ref(r);
  Frames(1);
  log.clear();
  Object::DestroyImmediate(go);
  EXPECT_THAT(log, ElementsAre("r.OnDisable", "r.OnDestroy"));
  EXPECT_FALSE(ref);
  EXPECT_TRUE(FrameLog().empty());
}

// A second single instance removes itself at once from its creation hook.
class SelfRemover : public Behaviour {
 public:
  static inline int enabled = 0;

 protected:
  void Awake() override { Object::DestroyImmediate(gameObject()); }
  void OnEnable() override { ++enabled; }
};

TEST_F(LifecycleTest, AwakeThatDestroysItsOwnObjectEndsTheHooksThere) {
  SelfRemover::enabled = 0;
  auto* go = GameObject::Create("Twice");
  Ref<GameObject> ref(go);
  go->AddComponent<SelfRemover>();
  EXPECT_FALSE(ref);
  EXPECT_EQ(SelfRemover::enabled, 0);
  Frames(1);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
  auto* go = GameObject::Create("Go");
  auto* r = AddRecorder(go, log, "r");
  Object::Destroy(r);
  Frames(1);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(go->IsAlive());
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesASceneChange) {
  auto* kept = GameObject::Create("Kept");
  auto* lost = GameObject::Create("Lost");
  Ref<GameObject> keptRef(kept), lostRef(lost);
  engine->scenes().DontDestroyOnLoad(kept);
  engine->scenes().NewScene("Next");
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(lostRef);
  EXPECT_EQ(kept->scene(), engine->scenes().persistentScene());
}

TEST_F(LifecycleTest, GetComponentsInChildrenFollowHierarchyOrder) {
  auto* root = GameObject::Create("Root");
  auto* a = GameObject::Create("A", root->transform());
  auto* a1 = GameObject::Create("A1", a->transform());
  auto* b = GameObject::Create("B", root->transform());
  auto* rb = AddRecorder(b, log, "b");
  auto* ra1 = AddRecorder(a1, log, "a1");
  auto* rr = AddRecorder(root, log, "root");
  EXPECT_THAT(root->GetComponentsInChildren<Recorder>(), ElementsAre(rr, ra1, rb));
  a->SetActive(false);
  EXPECT_THAT(root->GetComponentsInChildren<Recorder>(), ElementsAre(rr, rb));
  EXPECT_THAT(root->GetComponentsInChildren<Recorder>(true), ElementsAre(rr, ra1, rb));
  EXPECT_EQ(a1->GetComponentInParent<Recorder>(), ra1);
  EXPECT_EQ(a->GetComponentInParent<Recorder>(), rr);
}

TEST_F(LifecycleTest, RefReadsEmptyOnceItsTargetIsDestroyed) {
  Ref<GameObject> empty;
  EXPECT_FALSE(empty);
  auto* go = GameObject::Create("Go");
  Ref<GameObject> ref(go);
  Ref<Object> base = ref;
  EXPECT_EQ(ref.Get(), go);
  EXPECT_EQ(base.Get(), go);
  Object::DestroyImmediate(go);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(base);
  EXPECT_EQ(ref, nullptr);
}

TEST_F(LifecycleTest, QuitAndPauseReachEnabledComponents) {
  struct Listener : Behaviour {
    std::vector<std::string>* out;
    void OnApplicationPause(bool p) override { out->push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { out->push_back("quit"); }
  };
  auto* l = GameObject::Create("L")->AddComponent<Listener>();
  l->out = &log;
  engine->SetPaused(true);
  engine->SetPaused(true);
  engine->SetPaused(false);
  engine->Quit();
  engine->Quit();
  EXPECT_THAT(log, ElementsAre("pause", "resume", "quit"));
  EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
