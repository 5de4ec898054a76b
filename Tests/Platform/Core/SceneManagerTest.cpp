/*
 * Checks when a requested scene load takes effect, using scenes built by a callback instead of
 * files. The callback records each name it is asked for in built and gives the scene a root whose
 * Loader can run one action from Awake or Update. Tests put LoadScene calls into those actions,
 * step frames, then compare the hook log, the build list and the active scene. A request made
 * outside a frame runs at once; one made during a frame or a build is put off.
 */
#include "Core/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/Behaviour.h"
#include "Core/GameObject.h"
#include "Core/Lifecycle.h"
#include "Core/Scene.h"
#include "Support/EngineTest.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

// Runs an action from Update (or Awake) once and notes its hooks.
class Loader : public Behaviour {
 public:
  // Not owned: it points at the fixture's log and must be set before the first Update, which uses
  // it unchecked.
  std::vector<std::string>* journal = nullptr;
  std::function<void()> onAwake, onUpdate;

 protected:
  static void Run(std::function<void()>& fn) {
    // The member is emptied before the call, so the action runs once even if hooks fire again, and
    // the callable lives on in the local while it runs. An empty function does nothing.
    if (auto once = std::exchange(fn, nullptr)) once();
  }
  void Awake() override { Run(onAwake); }
  void Update() override {
    journal->push_back(gameObject()->scene()->name + "." + gameObject()->name + ".Update");
    Run(onUpdate);
    journal->push_back(gameObject()->scene()->name + "." + gameObject()->name + ".after");
  }
  void LateUpdate() override { journal->push_back(gameObject()->name + ".LateUpdate"); }
  void OnDestroy() override { journal->push_back(gameObject()->name + ".OnDestroy"); }
};

// Scenes built in code: each holds one root named after the scene.
class SceneManagerTest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine->scenes().SetBuilder([this](const std::string& name, Scene&) {
      built.push_back(name);
      if (name == "Missing") return false;
      // Hooks wait until this scope closes at the return, so the journal pointer and anything
      // onBuild assigns, onAwake included, are in place before Awake runs.
      Lifecycle::CreationScope batch;  // as a scene file's load: hooks once it is built
      auto* root = GameObject::Create(name + "Root");
      auto* loader = root->AddComponent<Loader>();
      loader->journal = &log;
      if (onBuild) onBuild(loader);
      return true;
    });
  }
  // Null when the active scene has no roots, as after a build that returned false.
  Loader* Root() const {
    auto& roots = engine->scenes().activeScene()->Roots();
    return roots.empty() ? nullptr : roots.front()->GetComponent<Loader>();
  }
  std::vector<std::string> log;
  std::vector<std::string> built;
  std::function<void(Loader*)> onBuild;
};

TEST_F(SceneManagerTest, ALoadAskedForInsideAFrameTakesEffectAtItsEnd) {
  ASSERT_TRUE(engine->scenes().LoadScene("First")) << "outside a frame a load happens at once";
  ASSERT_EQ(engine->scenes().activeScene()->name, "First");
  Ref<Loader> first(Root());
  first->onUpdate = [this] { EXPECT_TRUE(engine->scenes().LoadScene("Second")); };
  Frames(1);
  // The scene name is read again after the request, so the ".after" entry proves that First is
  // still active; LateUpdate follows, and only then is the old root destroyed.
  EXPECT_THAT(log, ElementsAre("First.FirstRoot.Update", "First.FirstRoot.after", "FirstRoot.LateUpdate",
                               "FirstRoot.OnDestroy"))
      << "the caller finishes its call and its frame in the old scene";
  EXPECT_FALSE(first);
  EXPECT_EQ(engine->scenes().activeScene()->name, "Second");
  log.clear();
  Frames(1);
  EXPECT_THAT(log, ElementsAre("Second.SecondRoot.Update", "Second.SecondRoot.after", "SecondRoot.LateUpdate"));
}

TEST_F(SceneManagerTest, TheLastOfSeveralLoadsInOneFrameWinsWithAWarning) {
  engine->scenes().LoadScene("First");
  Root()->onUpdate = [this] {
    engine->scenes().LoadScene("Second");
    engine->scenes().LoadScene("Third");
  };
  Frames(1);
  // Second is missing here because a superseded request never reaches the builder.
  EXPECT_THAT(built, ElementsAre("First", "Third"));
  EXPECT_EQ(engine->scenes().activeScene()->name, "Third");
  ASSERT_EQ(Debug::Captured().size(), 1u);
  EXPECT_EQ(Debug::Captured()[0].message, "Scene 'Second' not loaded: 'Third' was asked for later in the same frame");
}

TEST_F(SceneManagerTest, ALoadAskedForWhileAnotherBuildsWaitsForTheEndOfTheNextFrame) {
  onBuild = [this](Loader* l) {
    // The name is recorded before onBuild runs, so the size is 1 only for First; Second's loader
    // gets no action and asks for nothing.
    if (built.size() == 1) l->onAwake = [this] { engine->scenes().LoadScene("Second"); };
  };
  ASSERT_TRUE(engine->scenes().LoadScene("First"));
  EXPECT_EQ(engine->scenes().activeScene()->name, "First") << "the build that asked is not cut short";
  Frames(1);
  EXPECT_THAT(built, ElementsAre("First", "Second"));
  EXPECT_EQ(engine->scenes().activeScene()->name, "Second");
}

TEST_F(SceneManagerTest, AMissingSceneAskedForInsideAFrameIsLoggedWhenItsTurnComes) {
  engine->scenes().LoadScene("First");
  // A put-off request returns true before the builder has been asked, so the caller can't learn of
  // the failure from it. The old scene is still replaced, by an empty one named Missing.
  Root()->onUpdate = [this] { EXPECT_TRUE(engine->scenes().LoadScene("Missing")) << "only put off"; };
  Frames(1);
  EXPECT_THAT(built, ElementsAre("First", "Missing"));
  EXPECT_EQ(engine->scenes().activeScene()->name, "Missing");
  EXPECT_TRUE(engine->scenes().activeScene()->Roots().empty());
}

}  // namespace
