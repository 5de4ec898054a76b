/*
 * Runs the asset sweep over content files written by the test and checks the problems it lists,
 * the pointers it gives and the state it leaves behind. Run hands built trees to a callback while
 * their objects exist, and BuildDormant does the same for one prefab. PointerOf needs such a tree,
 * since it relates live objects to the entries they came from. Attribute is plain text work that
 * turns a log line into file, pointer and message. The journal shows whether hooks ran, so it has
 * to stay empty.
 */
#include "Resources/AssetSweep.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "App/EngineLoop.h"
#include "Core/Prefab.h"
#include "Core/Scene.h"
#include "Core/SceneManager.h"
#include "Platform/Core/ReflectFixtures.h"
#include "Resources/Resources.h"

using namespace Engine;
using namespace ReflectTesting;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using AssetSweepTest = ResourceTest;

TEST_F(AssetSweepTest, EveryMistakeIsOneLineNamingFileAndPointerAndNoHookRuns) {
  Write("Prefabs/A.prefab.json", R"({ "name": "A",
    "components": [ { "type": "Probe", "label": "a", "target": { "ref": "Missing" } } ],
    "children": [ { "name": "B", "components": [ { "type": "Nope" } ] },
                  { "prefab": "Prefabs/Gone" } ] })");
  // A reference across the scene's trees resolves as in a load.
  Write("Scenes/S.scene.json", R"({ "objects": [
    { "name": "Root", "components": [ { "type": "Probe", "label": "root", "target": { "ref": "/Other" } } ] },
    { "name": "Other", "components": [ { "type": "Probe", "label": "other" } ] } ] })");
  // Cut off in mid-value: the sweep reports the file and goes on, and no object from it turns up
  // in visited.
  Write("Texts/Broken.json", "{ \"a\": ");
  Write("Data/Thing.asset.json", "[1,");
  Write("Notes/README.md", "not content");

  std::vector<std::string> visited;
  AssetSweep sweep;
  const auto problems = sweep.Run([&](const AssetSweep::Tree& tree) {
    // The dash stands in for a null root, which then shows up in the list instead of being
    // dereferenced.
    for (GameObject* root : tree.roots) visited.push_back(tree.file + " " + (root ? root->name : "-"));
    if (tree.isScene) {
      auto* probe = tree.roots[0]->GetComponent<Probe>();
      // Both roots are built by the time the callback runs, and the reference to /Other already
      // leads to the second.
      EXPECT_EQ(probe->target.Get(), tree.roots[1]);
    }
  });

  // In the order the build finds them.
  ASSERT_EQ(problems.size(), 5u) << testing::PrintToString(problems);
  EXPECT_THAT(problems[0], HasSubstr("Data/Thing.asset.json: "));
  EXPECT_EQ(problems[1], "Prefabs/A.prefab.json: /children/0/components/0: unknown component type 'Nope'");
  EXPECT_EQ(problems[2], "Prefabs/A.prefab.json: /children/1/prefab: prefab 'Prefabs/Gone' not found");
  // Listed last although the root's components come first in the file: the unresolved reference is
  // reported after the faults met in the children.
  EXPECT_EQ(problems[3], "Prefabs/A.prefab.json: /components/0/target: reference 'Missing' not found");
  EXPECT_THAT(problems[4], HasSubstr("Texts/Broken.json: "));
  EXPECT_EQ(sweep.filesChecked(), 4u);  // the read-me is no content
  EXPECT_THAT(visited, ElementsAre("Prefabs/A.prefab.json A", "Scenes/S.scene.json Root", "Scenes/S.scene.json Other"));
  // Nothing woke, nothing stayed behind.
  EXPECT_TRUE(journal.empty()) << testing::PrintToString(journal);
  // A hook put off to a later frame would show up now.
  Frames(2);
  EXPECT_TRUE(journal.empty()) << testing::PrintToString(journal);
  EXPECT_TRUE(engine->scenes().activeScene()->Roots().empty());
}

TEST_F(AssetSweepTest, APointerNamesTheEntryInTheFileOrTheNearestObjectTheFileWrites) {
  Write("Prefabs/Inner.prefab.json", R"({ "name": "Inner", "components": [ { "type": "Probe" } ] })");
  Write("Prefabs/Outer.prefab.json", R"({ "name": "Outer",
    "components": [ { "type": "Probe", "label": "first" }, { "type": "Probe", "label": "second" } ],
    "children": [ { "name": "Arm", "children": [ { "name": "Other" }, { "name": "Hand", "components": [
                      { "type": "Kitchen" }, { "type": "Probe" } ] } ] },
                  { "prefab": "Prefabs/Inner" } ] })");
  auto outer = Resources::Load<Prefab>("Prefabs/Outer");
  ASSERT_NE(outer, nullptr);
  AssetSweep::BuildDormant(*outer, [&](GameObject* root) {
    ASSERT_NE(root, nullptr);
    // The tree points into the loaded prefab, so outer has to outlive it.
    const AssetSweep::Tree tree{outer->file, &outer->root, {root}, false};
    auto probes = root->GetComponents<Probe>();
    GameObject* hand = root->transform()->Find("Arm/Hand")->gameObject();
    GameObject* inner = root->transform()->Find("Inner")->gameObject();
    EXPECT_EQ(AssetSweep::PointerOf(tree, probes[1], "label"), "/components/1/label");
    // Kitchen takes index 0 in Hand's list and the Probe index 1: entries of other types count
    // too.
    EXPECT_EQ(AssetSweep::PointerOf(tree, hand->GetComponent<Probe>()), "/children/0/children/1/components/1");
    EXPECT_EQ(AssetSweep::PointerOf(tree, hand), "/children/0/children/1");
    // The use of a prefab writes its object, not the prefab's components.
    EXPECT_EQ(AssetSweep::PointerOf(tree, inner->GetComponent<Probe>(), "label"), "/children/1");
    EXPECT_EQ(AssetSweep::PointerOf(tree, root), "/");
  });
  EXPECT_TRUE(journal.empty());
}

TEST(AssetSweep, ALogLineIsPutUnderTheFileUnlessItNamesItsOwn) {
  // The line opens with a file name of its own, which replaces the one passed in. It gives no
  // pointer, so / is put in for the root.
  EXPECT_EQ(AssetSweep::Attribute("Maps/Map0.prefab.json", "Sprites/X.svg: cannot be decoded"),
            "Sprites/X.svg: /: cannot be decoded");
  EXPECT_EQ(AssetSweep::Attribute("Maps/Map0.prefab.json", "Maps/Map0.prefab.json: /components/1: no type"),
            "Maps/Map0.prefab.json: /components/1: no type");
  // A dotted path after the file becomes a pointer.
  EXPECT_EQ(AssetSweep::Attribute("Anims/A.controller.json",
                                  "Anims/A.controller.json.states[0].transitions[1].to: no state named B"),
            "Anims/A.controller.json: /states/0/transitions/1/to: no state named B");
  EXPECT_EQ(AssetSweep::Attribute("Anims/A.controller.json", "Anims/A.controller.json.clips.Idle.curves[2]: bad key"),
            "Anims/A.controller.json: /clips/Idle/curves/2: bad key");
  // Resources is not a file name, so the whole line is kept as the message under the file passed
  // in.
  EXPECT_EQ(AssetSweep::Attribute("Maps/Map0.prefab.json", "Resources: no Sprite at 'Sprites/X'"),
            "Maps/Map0.prefab.json: /: Resources: no Sprite at 'Sprites/X'");
  // A path later in the text does not count; the line would have to open with it.
  EXPECT_EQ(AssetSweep::Attribute("I18n/FR.json", "Scene 'X' not found: no Scenes/X.scene.json"),
            "I18n/FR.json: /: Scene 'X' not found: no Scenes/X.scene.json");
}

}  // namespace
