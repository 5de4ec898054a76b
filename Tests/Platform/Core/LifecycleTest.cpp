/*
 * Checks when the engine calls component hooks by letting components append "label.Hook" entries
 * to one shared log and comparing that log after creations, destructions and frames. A frame shows
 * up as Start for newcomers, then Update, LateUpdate, pause and quit notices, and last the
 * deferred destroys. The first tests look at each rule from outside a frame. The later ones plant
 * actions inside hooks, so that components are added, destroyed, paused or quit while the engine
 * is still walking them. Creation writes to the log too, so tests clear it, directly or through
 * FrameLog, before looking at a frame alone.
 */
#include "Core/Lifecycle.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Core/Transform.h"
#include "Support/EngineTest.h"
#include "Support/Recorder.h"
#include "Time/Routine.h"
#include "Tween/Tweens.h"

using namespace Engine;
using EngineTesting::AddRecorder;
using EngineTesting::Recorder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class LifecycleTest : public EngineTesting::EngineTest {
 protected:
  std::vector<std::string> log;
  // Hooks of one frame only.
  std::vector<std::string> FrameLog() {
    // Drops what creation logged before the frame runs. The entries stay in log after the copy is
    // returned, so a test may go on reading it there.
    log.clear();
    Frames(1);
    return log;
  }
};

TEST_F(LifecycleTest, BatchRunsAllAwakeInHookOrderThenAllOnEnable) {
  {
    // Holds back the hooks of everything made while it lives. They run when it is destroyed at the
    // closing brace, which is why the log is checked once inside the block and once after it.
    Lifecycle::CreationScope scope;
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root->transform());
    AddRecorder(root, log, "zero", 0);
    AddRecorder(child, log, "minusSix", -6);
    AddRecorder(root, log, "minusTwo", -2);
    AddRecorder(child, log, "minusTwoLater", -2);
    EXPECT_TRUE(log.empty()) << "no hook runs while the batch is being built";
  }
  // Lower orders go first across both objects. The two at -2 tie and keep their creation order,
  // although they sit on different objects.
  EXPECT_THAT(log, ElementsAre("minusSix.Awake", "minusTwo.Awake", "minusTwoLater.Awake", "zero.Awake",
                               "minusSix.OnEnable", "minusTwo.OnEnable", "minusTwoLater.OnEnable", "zero.OnEnable"));
  EXPECT_THAT(FrameLog(),
              ElementsAre("minusSix.Start", "minusTwo.Start", "minusTwoLater.Start", "zero.Start", "minusSix.Update",
                          "minusTwo.Update", "minusTwoLater.Update", "zero.Update", "minusSix.LateUpdate",
                          "minusTwo.LateUpdate", "minusTwoLater.LateUpdate", "zero.LateUpdate"));
}

// A loader may give up on part of what it built before the batch closes.
TEST_F(LifecycleTest, AnObjectDestroyedInsideAnOpenBatchIsSkippedWhenTheBatchCloses) {
  {
    Lifecycle::CreationScope scope;
    auto* kept = GameObject::Create("Kept");
    auto* dropped = GameObject::Create("Dropped");
    AddRecorder(kept, log, "kept");
    AddRecorder(dropped, log, "dropped");
    Object::DestroyImmediate(dropped);
  }
  // The dropped object never awoke, so it logs no OnDisable or OnDestroy either.
  EXPECT_THAT(log, ElementsAre("kept.Awake", "kept.OnEnable"));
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
    // Set before the creation, so later updates return early and one recorder is made in all. Its
    // order of -100 puts it ahead of the spawner, yet it still has to wait for the next frame.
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
  // The child's own flag stays true; it is inactive only through its parent, and that is enough to
  // hold back Awake.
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
    // Has to happen while the batch is open. Once the batch has closed, OnEnable would already
    // have run.
    r->SetEnabled(false);
  }
  (void)go;
  EXPECT_THAT(log, ElementsAre("r.Awake"));
  EXPECT_TRUE(FrameLog().empty());
  // OnEnable runs inside this call, while Start waits for the next frame.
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
  // Gets Start out of the way, so the frame checked below holds ticks and destruction only.
  Frames(1);
  Object::Destroy(go);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  log.clear();
  Frames(1);
  // The doomed component still gets its full tick in the frame that ends with its removal.
  EXPECT_THAT(log, ElementsAre("r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef) << "children and components die with their object";
  EXPECT_EQ(engine->scenes().activeScene()->Find("Doomed"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  auto* go = GameObject::Create("Later");
  Ref<GameObject> ref(go);
  Object::Destroy(go, 0.5f);
  // 0.5 seconds run out in the fiftieth frame, at about 0.01 seconds a frame: 49 frames make 0.49,
  // which is still too early.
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
  // OnDisable and OnDestroy run inside this call. From here on the test asks ref, not go or r,
  // whether the target exists.
  Object::DestroyImmediate(go);
  EXPECT_THAT(log, ElementsAre("r.OnDisable", "r.OnDestroy"));
  EXPECT_FALSE(ref);
  EXPECT_TRUE(FrameLog().empty());
}

// A second single instance removes itself at once from its creation hook.
class SelfRemover : public Behaviour {
 public:
  // Static, because the component is gone by the time the test looks. It outlives the test as
  // well, so the test resets it first.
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
  // One more frame, so that an entry left behind in the engine's lists would be met here.
  Frames(1);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
  auto* go = GameObject::Create("Go");
  auto* r = AddRecorder(go, log, "r");
  // Deferred like the destruction of an object: the component leaves at the end of the next frame,
  // so the lookup comes after Frames(1).
  Object::Destroy(r);
  Frames(1);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(go->IsAlive());
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesASceneChange) {
  auto* kept = GameObject::Create("Kept");
  auto* lost = GameObject::Create("Lost");
  Ref<GameObject> keptRef(kept), lostRef(lost);
  // Must come before NewScene, which destroys the objects left in the old scene.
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
  // The recorders were added in the order B, A1, Root, so this result can only come from walking
  // the tree: parent first, then each child with its own children.
  EXPECT_THAT(root->GetComponentsInChildren<Recorder>(), ElementsAre(rr, ra1, rb));
  a->SetActive(false);
  // A1 is left out although only its parent was switched off; passing true brings it back.
  EXPECT_THAT(root->GetComponentsInChildren<Recorder>(), ElementsAre(rr, rb));
  EXPECT_THAT(root->GetComponentsInChildren<Recorder>(true), ElementsAre(rr, ra1, rb));
  EXPECT_EQ(a1->GetComponentInParent<Recorder>(), ra1);
  // The search begins at the object itself, so A1 finds its own recorder, while A has none and
  // goes up to Root.
  EXPECT_EQ(a->GetComponentInParent<Recorder>(), rr);
}

TEST_F(LifecycleTest, RefReadsEmptyOnceItsTargetIsDestroyed) {
  Ref<GameObject> empty;
  EXPECT_FALSE(empty);
  auto* go = GameObject::Create("Go");
  Ref<GameObject> ref(go);
  // A Ref to the base type made from another Ref follows the same target, so both read empty after
  // one destruction.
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
  // Asking for the state the engine is already in sends no notice; the second Quit below is
  // likewise silent.
  engine->SetPaused(true);
  engine->SetPaused(false);
  engine->Quit();
  engine->Quit();
  EXPECT_THAT(log, ElementsAre("pause", "resume", "quit"));
  EXPECT_TRUE(engine->quitRequested());
}

// ---- what the frame's walks survive ----

// A recorder that also notes pause and quit notices and runs one action from
// a chosen hook, once.
class Actor : public Recorder {
 public:
  std::function<void()> onStart, onUpdate, onLateUpdate, onDestroy, onPause;
  // fn is taken by value, so the coroutine keeps its own copy across the wait. A reference could
  // outlive what it refers to.
  Routine ActAfter(double seconds, std::function<void()> fn) {
    co_await Wait(seconds);
    fn();
  }

 protected:
  // Takes the action out of its slot before calling it. It therefore runs once, may put a new
  // action in the same slot, and lives on in the local even if it destroys the actor that held it.
  // An empty slot does nothing.
  static void Run(std::function<void()>& fn) {
    if (auto once = std::exchange(fn, nullptr)) once();
  }
  // Here and in the hooks below the entry is logged before the action runs, so whatever the action
  // causes comes after it in the log.
  void Start() override {
    Recorder::Start();
    Run(onStart);
  }
  void Update() override {
    Recorder::Update();
    Run(onUpdate);
  }
  void LateUpdate() override {
    Recorder::LateUpdate();
    Run(onLateUpdate);
  }
  void OnDestroy() override {
    Recorder::OnDestroy();
    Run(onDestroy);
  }
  void OnApplicationPause(bool paused) override {
    Note(paused ? "pause" : "resume");
    Run(onPause);
  }
  void OnApplicationQuit() override { Note("quit"); }
};

// The passes skip components whose class has no Update or LateUpdate of its
// own; every class that has one, however it got it, still ticks in order.
struct Journaled : Component {
  std::vector<std::string>* journal = nullptr;
  std::string label;
  // journal must be set before a noting hook can run. Attaching to an active object runs Awake at
  // once, so the tests fill in the fields first and attach afterwards.
  void Note(const char* hook) { journal->push_back(label + "." + hook); }
};
struct OnlyUpdate : Journaled {
  void Update() override { Note("Update"); }
};
// Declares nothing itself: a check that looked only at a class's own members would miss the Update
// it inherits.
struct InheritsUpdate : OnlyUpdate {};
struct OnlyLate : Journaled {
  void LateUpdate() override { Note("LateUpdate"); }
};
// Has no tick of its own, yet its Start must still run: being skipped by the Update and LateUpdate
// passes does not exempt it from the Start step.
struct NoTicks : Journaled {
  void Start() override { Note("Start"); }
};
struct Interface {
  virtual ~Interface() = default;
  virtual void Poke() {}
};
// The component part is not the first base: its hooks sit behind an
// adjusting entry in the object's table.
struct SecondBase : Interface, Journaled {
  void LateUpdate() override { Note("LateUpdate"); }
};

TEST_F(LifecycleTest, PassesReachEveryClassWithTheHookAndSkipThoseWithout) {
  auto add = [this](std::unique_ptr<Journaled> c, const std::string& label) {
    c->journal = &log;
    c->label = label;
    GameObject::Create(label)->AttachComponent(std::move(c));
  };
  add(std::make_unique<OnlyUpdate>(), "update");
  add(std::make_unique<NoTicks>(), "none");
  add(std::make_unique<InheritsUpdate>(), "inherited");
  add(std::make_unique<OnlyLate>(), "late");
  add(std::make_unique<SecondBase>(), "second");
  // The Start step is over before the first Update, so "none" comes first although it was added
  // second. Within each pass the equal orders follow creation.
  EXPECT_THAT(FrameLog(),
              ElementsAre("none.Start", "update.Update", "inherited.Update", "late.LateUpdate", "second.LateUpdate"));
  EXPECT_THAT(FrameLog(), ElementsAre("update.Update", "inherited.Update", "late.LateUpdate", "second.LateUpdate"));
}

// The hooks a class has reach it however it got them (its own, inherited,
// behind an adjusting entry when the component part is not its first base);
// a class without them is simply not called.
struct HookedSecondBase : Interface, Journaled {
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};
struct InheritsHooks : HookedSecondBase {};
struct NoHooks : Journaled {};

TEST_F(LifecycleTest, ObjectHooksReachEveryClassThatHasThemAndSkipThoseWithout) {
  auto add = [this](GameObject* go, std::unique_ptr<Journaled> c, const std::string& label) {
    c->journal = &log;
    c->label = label;
    return go->AttachComponent(std::move(c));
  };
  GameObject* go = GameObject::Create("go");
  add(go, std::make_unique<HookedSecondBase>(), "own");
  add(go, std::make_unique<NoHooks>(), "none");
  Component* inherited = add(go, std::make_unique<InheritsHooks>(), "inherited");
  go->SetActive(false);
  go->SetActive(true);
  Object::DestroyImmediate(inherited);
  // Both switching off and switching on go through the components in the order they were attached.
  // "none" leaves no entry anywhere, and destroying "inherited" alone does not touch "own".
  EXPECT_THAT(log, ElementsAre("own.Awake", "own.OnEnable", "inherited.Awake", "inherited.OnEnable", "own.OnDisable",
                               "inherited.OnDisable", "own.OnEnable", "inherited.OnEnable", "inherited.OnDisable",
                               "inherited.OnDestroy"));
  log.clear();
  Object::DestroyImmediate(go);
  EXPECT_THAT(log, ElementsAre("own.OnDisable", "own.OnDestroy"));
}

// Components no pass walks still get the notices, in hook order then
// creation order among the ticking ones, and only while enabled; those that
// leave in between (disabled, destroyed, in any order) get nothing.
struct Noticed : Journaled {
  int order = 0;
  int HookOrder() const override { return order; }
  void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
};
struct NoticedTicking : Noticed {
  // The empty body still counts as an Update of its own, which makes this a ticking component,
  // unlike its base.
  void Update() override {}
};

TEST_F(LifecycleTest, NoticesReachComponentsWithoutTicksInTickOrder) {
  std::map<std::string, Noticed*> made;
  auto add = [&](std::unique_ptr<Noticed> c, const std::string& label, int order) {
    c->journal = &log;
    c->label = label;
    c->order = order;
    made[label] = static_cast<Noticed*>(GameObject::Create(label)->AttachComponent(std::move(c)));
  };
  add(std::make_unique<Noticed>(), "q1", 0);
  add(std::make_unique<NoticedTicking>(), "t1", 0);
  add(std::make_unique<Noticed>(), "q2", -5);
  add(std::make_unique<Noticed>(), "q3", 0);
  add(std::make_unique<Noticed>(), "q4", 0);
  // Lets the components made so far join the passes; t2 and q5 come after it and are still waiting
  // when the notice goes out.
  Frames(1);
  add(std::make_unique<NoticedTicking>(), "t2", -5);  // not joined yet
  add(std::make_unique<Noticed>(), "q5", 0);
  Object::DestroyImmediate(made["q1"]->gameObject());  // the first of the list, then the one moved into its place
  Object::DestroyImmediate(made["q4"]->gameObject());
  made["q3"]->gameObject()->SetActive(false);
  log.clear();
  engine->SetPaused(true);
  // q2 and t2 share order -5 and t1 and q5 share 0, each pair in creation order, whether they tick
  // or not. q1 and q4 are dead and q3 is inactive.
  EXPECT_THAT(log, ElementsAre("q2.pause", "t2.pause", "t1.pause", "q5.pause"));
  made["q3"]->gameObject()->SetActive(true);
  log.clear();
  engine->SetPaused(false);
  // Back among the active, q3 returns to its place by creation, ahead of q5, not to the end.
  EXPECT_THAT(log, ElementsAre("q2.resume", "t2.resume", "t1.resume", "q3.resume", "q5.resume"));
}

class FrameWalkTest : public LifecycleTest {
 public:
  // The fields are filled in before attaching because Awake already writes to the journal, and
  // order decides the place among the others.
  Actor* AddActor(const std::string& label, int order = 0) {
    auto c = std::make_unique<Actor>();
    c->journal = &log;
    c->label = label;
    c->order = order;
    return static_cast<Actor*>(GameObject::Create(label)->AttachComponent(std::move(c)));
  }
  // Three started actors of order 0.
  void AddThree() {
    a = AddActor("a");
    b = AddActor("b");
    c = AddActor("c");
    // Puts the three Starts behind them. This is also the engine's first frame, which is why later
    // tests expect a frame count of 2 after one more.
    Frames(1);
  }
  Actor* a = nullptr;
  Actor* b = nullptr;
  Actor* c = nullptr;
};

TEST_F(FrameWalkTest, PauseFromUpdateAfterAddingALowerOrderComponentTicksEveryComponentOnce) {
  AddThree();
  a->onUpdate = [this] {
    // Order -5 belongs in front of a, the actor being ticked at this moment. If the insertion
    // shifted the list under the walk, a could tick twice.
    AddActor("early", -5);
    engine->SetPaused(true);
    EXPECT_TRUE(engine->paused()) << "the state changes at once, the notice waits";
  };
  EXPECT_THAT(FrameLog(),
              ElementsAre("a.Update", "early.Awake", "early.OnEnable", "b.Update", "c.Update", "a.LateUpdate",
                          "b.LateUpdate", "c.LateUpdate", "early.pause", "a.pause", "b.pause", "c.pause"));
  // The engine is still paused here, yet a frame that is stepped by hand ticks all four.
  EXPECT_THAT(FrameLog(), ElementsAre("early.Start", "early.Update", "a.Update", "b.Update", "c.Update",
                                      "early.LateUpdate", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"));
}

// Joins and leaves in the middle of the order, frame after frame: each
// component ticks once, in order, and a destroyed one never again.
TEST_F(FrameWalkTest, JoinsAndLeavesAnywhereInTheOrderKeepEveryTickInPlace) {
  AddThree();
  auto updates = [this] {
    std::vector<std::string> out;
    for (const std::string& e : FrameLog())
      if (e.ends_with(".Update")) out.push_back(e.substr(0, e.size() - 7));
    return out;
  };
  AddActor("late", 10);
  EXPECT_THAT(updates(), ElementsAre("a", "b", "c", "late"));
  AddActor("mid");  // after c, before late
  Object::DestroyImmediate(b->gameObject());
  EXPECT_THAT(updates(), ElementsAre("a", "c", "mid", "late"));
  AddActor("early", -5);
  Object::Destroy(c->gameObject());  // at the end of the next frame
  EXPECT_THAT(updates(), ElementsAre("early", "a", "c", "mid", "late"));
  EXPECT_THAT(updates(), ElementsAre("early", "a", "mid", "late"));
  AddActor("later", 10);
  Object::DestroyImmediate(a->gameObject());
  // "later" ties with "late" at order 10 and goes behind it. The same check follows once more to
  // show that the order holds in a frame without changes.
  EXPECT_THAT(updates(), ElementsAre("early", "mid", "late", "later"));
  EXPECT_THAT(updates(), ElementsAre("early", "mid", "late", "later"));
}

TEST_F(FrameWalkTest, DestroyImmediateThenQuitFromUpdateSkipsTheDeadAndEndsTheRun) {
  AddThree();
  a->onUpdate = [this] {
    // b is the next one the walk would reach, so the walk has to notice that it died after the
    // pass began.
    Object::DestroyImmediate(b->gameObject());
    engine->Quit();
    EXPECT_TRUE(engine->quitRequested());
  };
  log.clear();
  // Five frames are asked for but one runs. c still finishes that frame, and the quit notice goes
  // only to those alive at its end.
  engine->RunFrames(5, STEP);
  EXPECT_EQ(engine->clock.frameCount, 2) << "the run ends with the frame that asked to quit";
  EXPECT_THAT(log, ElementsAre("a.Update", "b.OnDisable", "b.OnDestroy", "c.Update", "a.LateUpdate", "c.LateUpdate",
                               "a.quit", "c.quit"));
}

TEST_F(FrameWalkTest, AdditionsAndPauseFromLateUpdateJoinTheNextFrame) {
  AddThree();
  a->onLateUpdate = [this] {
    AddActor("late", -5);
    engine->SetPaused(true);
  };
  // Even at order -5 the newcomer gets no LateUpdate in this frame, but it does get the pause
  // notice, and gets it first.
  EXPECT_THAT(FrameLog(), ElementsAre("a.Update", "b.Update", "c.Update", "a.LateUpdate", "late.Awake", "late.OnEnable",
                                      "b.LateUpdate", "c.LateUpdate", "late.pause", "a.pause", "b.pause", "c.pause"));
  EXPECT_THAT(FrameLog(), ElementsAre("late.Start", "late.Update", "a.Update", "b.Update", "c.Update",
                                      "late.LateUpdate", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"));
}

TEST_F(FrameWalkTest, AComponentAddedFromStartStartsInTheSameStepAndTicksThatFrame) {
  Actor* first = AddActor("first");
  first->onStart = [this] {
    AddActor("early", -5);
    engine->SetPaused(true);
  };
  // Unlike an addition from Update, this one comes while the Start step is still going on. early
  // therefore starts in that step and, by its order, updates ahead of first in the same frame.
  EXPECT_THAT(FrameLog(),
              ElementsAre("first.Start", "early.Awake", "early.OnEnable", "early.Start", "early.Update", "first.Update",
                          "early.LateUpdate", "first.LateUpdate", "early.pause", "first.pause"));
}

TEST_F(FrameWalkTest, NoticesAskedForInsideAFrameGoOutAfterLateUpdateBeforeDeferredDestroys) {
  // Wherever a frame's code asks, the notice reaches every enabled component
  // at the same step, also one destroyed (deferred) in the same frame.
  struct Case {
    const char* where;
    // Plants the given action where the case wants it. The action is stored and runs during the
    // next frame, after arrange has returned, so it is held by value.
    std::function<void(FrameWalkTest&, std::function<void()>)> arrange;
  };
  const Case cases[] = {
      {"Start",
       [](FrameWalkTest& t, std::function<void()> act) {
         Actor* fresh = t.AddActor("fresh", 10);
         fresh->recordTicks = false;
         fresh->onStart = std::move(act);
       }},
      {"Update", [](FrameWalkTest& t, std::function<void()> act) { t.c->onUpdate = std::move(act); }},
      {"tween completion",
       [](FrameWalkTest& t, std::function<void()> act) {
         // The tween is made during Update and has to complete within the same frame, or "asked"
         // is missing and the case stops at the assertion below.
         t.c->onUpdate = [act = std::move(act), c = t.c] {
           Tweens::To(
               c, [] { return 0.0f; }, [](float) {}, 1, 0)
               .OnComplete(act);
         };
       }},
      {"routine", [](FrameWalkTest& t, std::function<void()> act) { t.c->StartRoutine(t.c->ActAfter(0.01, act)); }},
      {"LateUpdate", [](FrameWalkTest& t, std::function<void()> act) { t.c->onLateUpdate = std::move(act); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.where);
    // Each case leaves the engine paused, asked to quit and without b, so the fixture is rebuilt
    // by hand. The test framework's own TearDown then closes the last round.
    TearDown();
    SetUp();
    AddThree();
    Actor* doomed = b;
    k.arrange(*this, [this, doomed] {
      log.push_back("asked");
      engine->SetPaused(true);
      // Asked for before the quit, yet b still gets its quit notice, because the destruction waits
      // until the notices have gone out.
      Object::Destroy(doomed->gameObject());
      engine->Quit();
    });
    FrameLog();
    std::vector<std::string> ours;  // the three actors' entries
    for (const auto& e : log)
      if (e == "asked" || e[0] == 'a' || e[0] == 'b' || e[0] == 'c') ours.push_back(e);
    // Gives the position of an entry, or the size of the list when it is absent. The check on
    // "asked" thus proves that the action ran, and a missing "a.pause" makes the range below empty
    // instead of invalid.
    auto at = [&](const std::string& entry) { return std::find(ours.begin(), ours.end(), entry) - ours.begin(); };
    ASSERT_LT(at("asked"), static_cast<long>(ours.size()));
    EXPECT_GT(at("a.pause"), at("c.LateUpdate"));
    EXPECT_THAT(std::vector<std::string>(ours.begin() + at("a.pause"), ours.end()),
                ElementsAreArray(
                    {"a.pause", "b.pause", "c.pause", "a.quit", "b.quit", "c.quit", "b.OnDisable", "b.OnDestroy"}));
  }
}

TEST_F(FrameWalkTest, NoticesAskedForByNoticesAndDestroysGoOutInTheSameFrame) {
  AddThree();
  a->onPause = [this] { engine->Quit(); };
  // Runs during the deferred destroys, after the notices have already gone out, so the engine has
  // to send notices again in the same frame. b is dead by then, and only a and c get the resume.
  b->onDestroy = [this] { engine->SetPaused(false); };
  a->onUpdate = [this] {
    engine->SetPaused(true);
    Object::Destroy(b->gameObject());
  };
  // The quit asked for inside a's pause notice waits until b and c have had theirs: one notice is
  // finished before the next begins.
  EXPECT_THAT(FrameLog(), ElementsAre("a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                      "c.LateUpdate", "a.pause", "b.pause", "c.pause", "a.quit", "b.quit", "c.quit",
                                      "b.OnDisable", "b.OnDestroy", "a.resume", "c.resume"));
  EXPECT_FALSE(engine->paused());
}

TEST_F(FrameWalkTest, NoticesAskedForOutsideAFrameGoOutAtOnce) {
  AddThree();
  log.clear();
  engine->SetPaused(true);
  EXPECT_THAT(log, ElementsAre("a.pause", "b.pause", "c.pause"));
}

TEST_F(FrameWalkTest, AFrameAskedForFromInsideAFrameIsRefused) {
  AddThree();
  a->onUpdate = [this] { engine->Step(STEP); };
  FrameLog();
  // One frame from AddThree and one from FrameLog; the nested call adds none.
  EXPECT_EQ(engine->clock.frameCount, 2);
  ASSERT_EQ(Debug::Captured().size(), 1u);
  EXPECT_EQ(Debug::Captured()[0].message, "EngineLoop::Step called from inside a frame; the call is ignored");
}

}  // namespace
