/*
 * Writes scene and prefab JSON through the fixture, loads scenes by name and checks two shared
 * records: the journal, where probe components note their hooks, and the captured errors. The
 * first test fixes the hook order and the replacement of one scene by the next, the second what a
 * missing, an unparsable and a partly wrong file do. Both records keep growing, so they are
 * emptied between stages.
 */
#include "Core/SceneLoader.h"

#include <gtest/gtest.h>

#include "App/EngineLoop.h"
#include "Core/Scene.h"
#include "Core/SceneManager.h"
#include "ReflectFixtures.h"

using namespace Engine;
using namespace ReflectTesting;

namespace {

using SceneLoaderTest = ResourceTest;

TEST_F(SceneLoaderTest, SceneLoadRunsAllAwakeInHookOrderThenAllOnEnableAfterEveryReferenceResolved) {
  Write("Fx/Spark.prefab.json", R"({ "name": "Spark", "components": [ { "type": "LateProbe", "label": "spark" } ] })");
  Write("Scenes/Order.scene.json", R"({ "name": "Order", "objects": [
      { "name": "Game", "components": [
          { "type": "LateProbe", "label": "game10", "target": { "ref": "/Menu/Button" } },
          { "type": "Probe", "label": "game0" } ],
        "children": [ { "name": "Data", "components": [ { "type": "EarlyProbe", "label": "data-5" } ] } ] },
      { "name": "Menu", "active": false, "components": [ { "type": "EarlyProbe", "label": "menu-5" } ],
        "children": [ { "name": "Button" } ] },
      { "name": "Hud", "components": [ { "type": "Probe", "label": "hud0", "enabled": false,
                                         "target": { "ref": "/Game/Data" } } ] },
      { "prefab": "Fx/Spark" } ] })");
  ASSERT_TRUE(engine->scenes().LoadScene("Order"));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  EXPECT_EQ(engine->scenes().activeScene()->name, "Order");
  EXPECT_EQ(engine->scenes().activeScene()->Roots().size(), 4u);
  // Order holds across the whole scene, not object by object: data-5 sits in a child listed after
  // game10 yet wakes first, while game0 and hud0 keep their file order. game10 already sees
  // Button, which the file declares later, so references are resolved before the first Awake. hud0
  // is disabled and gets Awake only; menu-5 is on an inactive object and gets no hook.
  EXPECT_EQ(journal, (std::vector<std::string>{"data-5.Awake", "game0.Awake", "hud0.Awake->Data",
                                               "game10.Awake->Button", "spark.Awake", "data-5.OnEnable",
                                               "game0.OnEnable", "game10.OnEnable", "spark.OnEnable"}));
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"data-5.Start", "game0.Start", "game10.Start", "spark.Start"}));

  // Loading again replaces the scene: the old objects go with their hooks.
  journal.clear();
  Write("Scenes/Empty.scene.json", R"({ "name": "Empty", "objects": [] })");
  ASSERT_TRUE(engine->scenes().LoadScene("Empty"));
  EXPECT_TRUE(engine->scenes().activeScene()->Roots().empty());
  // hud0 woke but was never enabled and menu-5 never woke, so neither adds an entry.
  EXPECT_EQ(journal.size(), 4u);  // the four enabled probes' OnDisable
}

TEST_F(SceneLoaderTest, MissingOrBrokenSceneFileFailsWithOneError) {
  EXPECT_FALSE(engine->scenes().LoadScene("Nowhere"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_TRUE(Errors()[0].starts_with("Scene 'Nowhere' not found: no Scenes/Nowhere.scene.json under ")) << Errors()[0];

  Debug::ClearCaptured();
  Write("Scenes/Broken.scene.json", R"({ "objects": [ )");
  EXPECT_FALSE(engine->scenes().LoadScene("Broken"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_TRUE(Errors()[0].starts_with("Scenes/Broken.scene.json: JSON does not parse: ")) << Errors()[0];

  Debug::ClearCaptured();
  // An unknown component type costs an error but not the load: object A is still created.
  Write("Scenes/Odd.scene.json", R"({ "objects": [ { "name": "A", "components": [ { "type": "Ghost" } ] } ] })");
  EXPECT_TRUE(engine->scenes().LoadScene("Odd"));
  EXPECT_EQ(
      Errors(),
      (std::vector<std::string>{"Scenes/Odd.scene.json: /objects/0/components/0: unknown component type 'Ghost'"}));
  EXPECT_NE(engine->scenes().activeScene()->Find("A"), nullptr);
}

}  // namespace
