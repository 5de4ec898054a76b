#include "Core/PrefabBuilder.h"

#include <gtest/gtest.h>

#include "Core/Instantiator.h"
#include "Core/Prefab.h"
#include "ReflectFixtures.h"

using namespace Engine;
using namespace ReflectTesting;

namespace {

using PrefabBuilderTest = ResourceTest;

TEST_F(PrefabBuilderTest, NestedPrefabBuildsAsAChildWithOverridesAndItsOwnReferenceRoot) {
  Write("Fx/Shadow.prefab.json", R"({ "name": "Shadow", "transform": { "position": [0, -2, 0], "scale": [3, 3, 1] },
      "components": [ { "type": "Probe", "label": "shadow", "target": { "ref": "" } } ],
      "children": [ { "name": "Blob" } ] })");
  Write("Enemy.prefab.json", R"({ "name": "Enemy",
      "transform": { "position": [5, 0, 0] },
      "components": [ { "type": "Probe", "label": "enemy", "target": { "ref": "Shade/Blob" } } ],
      "children": [
        { "prefab": "Fx/Shadow", "name": "Shade", "transform": { "position": [0, -1, 0] } },
        { "prefab": "Fx/Shadow", "active": false } ] })");
  auto prefab = Resources::Load<Prefab>("Enemy");
  ASSERT_NE(prefab, nullptr);
  GameObject* go = Instantiate(*prefab);
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  ASSERT_EQ(go->Children().size(), 2u);
  GameObject* shade = go->Children()[0].get();
  GameObject* second = go->Children()[1].get();
  EXPECT_EQ(shade->name, "Shade");
  EXPECT_EQ(second->name, "Shadow");
  EXPECT_FALSE(second->activeSelf());
  // Only the named override changes; the nested file's scale stays.
  EXPECT_EQ(shade->transform()->localPosition, Vector3(0, -1, 0));
  EXPECT_EQ(shade->transform()->localScale, Vector3(3, 3, 1));
  EXPECT_EQ(second->transform()->localPosition, Vector3(0, -2, 0));
  // "" inside the nested file is the nested root, not the outer one.
  EXPECT_EQ(shade->GetComponent<Probe>()->target.Get(), shade);
  EXPECT_EQ(go->GetComponent<Probe>()->target.Get(), shade->transform()->Find("Blob")->gameObject());
  EXPECT_EQ(journal, (std::vector<std::string>{"enemy.Awake->Blob", "shadow.Awake->Shade", "enemy.OnEnable",
                                               "shadow.OnEnable"}));
}

TEST_F(PrefabBuilderTest, ContentErrorsAreLoggedOnceWithFileAndPathAndTheRestLoads) {
  Write("Self.prefab.json", R"({ "name": "Self", "children": [ { "prefab": "Self" } ] })");
  Write("Bad.prefab.json", R"({ "name": "Bad", "colour": "red",
      "components": [ { "type": "Nope" }, { "label": "untyped" }, { "type": "Probe", "label": "ok", "enabled": "no" } ],
      "children": [
        { "prefab": "Missing/Thing" },
        { "name": "Kid", "active": 1, "transform": { "position": [1, 2, 3], "spin": 4 } },
        { "prefab": "Self" } ] })");
  auto prefab = Resources::Load<Prefab>("Bad");
  ASSERT_NE(prefab, nullptr);
  GameObject* go = Instantiate(*prefab);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Bad.prefab.json: /colour: unknown field 'colour' of an object",
                          "Bad.prefab.json: /components/0: unknown component type 'Nope'",
                          "Bad.prefab.json: /components/1: a component needs a \"type\" name",
                          "Bad.prefab.json: /components/2/enabled: expected a boolean, got string",
                          "Bad.prefab.json: /children/0/prefab: prefab 'Missing/Thing' not found",
                          "Bad.prefab.json: /children/1/transform/spin: unknown field 'spin' of Transform",
                          "Bad.prefab.json: /children/1/active: expected a boolean, got number",
                          "Self.prefab.json: /children/0/prefab: prefab 'Self' contains itself; not nested again",
                      }));
  EXPECT_EQ(go->GetComponent<Probe>()->label, "ok");
  GameObject* kid = go->transform()->Find("Kid")->gameObject();
  EXPECT_EQ(kid->transform()->localPosition, Vector3(1, 2, 3));
  EXPECT_TRUE(kid->activeSelf());
  EXPECT_NE(go->transform()->Find("Self"), nullptr);
}

TEST_F(PrefabBuilderTest, FileThatDoesNotParseIsOneErrorAndAnEmptyAsset) {
  Write("Broken.prefab.json", R"({ "name": "Broken", })");
  EXPECT_EQ(Resources::Load<Prefab>("Broken"), nullptr);
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("Broken.prefab.json: JSON does not parse: parse error at line 1, column 21"))
      << errors[0];
  // A nested reference to it fails the same way, once more, and the parent still builds.
  Write("Holder.prefab.json", R"({ "name": "Holder", "children": [ { "prefab": "Broken" } ] })");
  Debug::ClearCaptured();
  GameObject* go = Instantiate(Resources::Load<Prefab>("Holder"));
  ASSERT_NE(go, nullptr);
  errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "Holder.prefab.json: /children/0/prefab: prefab 'Broken' not found");
}

}  // namespace
