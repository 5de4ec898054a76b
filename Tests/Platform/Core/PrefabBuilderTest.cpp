/*
 * Builds prefab trees from JSON text and checks the resulting objects, the error log and the order
 * of the hooks. Each test that goes through resources writes its files into the fixture's
 * temporary folder, loads one through Resources, instantiates it, and compares names, transforms,
 * Probe targets and Errors() with exact expectations. Probes carry the evidence: their labels
 * identify them, their references show what a path resolved to, and the shared journal shows which
 * hooks ran and what was set by then. The last test drives PrefabBuilder directly, because it must
 * step in between Build, which creates the objects, and ReadFields, which fills them.
 */
#include "Core/PrefabBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Core/Instantiator.h"
#include "Core/Prefab.h"
#include "ReflectFixtures.h"

using namespace Engine;
using namespace ReflectTesting;

namespace {

using PrefabBuilderTest = ResourceTest;

// Uses one prefab twice under the same parent, so that a change made to one copy would show up if
// it leaked into the other.
TEST_F(PrefabBuilderTest, NestedPrefabBuildsAsAChildWithOverridesAndItsOwnReferenceRoot) {
  Write("Fx/Shadow.prefab.json", R"({ "name": "Shadow", "transform": { "position": [0, -2, 0], "scale": [3, 3, 1] },
      "components": [ { "type": "Probe", "label": "shadow", "target": { "ref": "" } } ],
      "children": [ { "name": "Blob" } ] })");
  // The first use renames and moves its copy, the second only switches its copy off. The enemy's
  // own reference, "Shade/Blob", reaches through the new name into the nested copy, so it can
  // resolve only once that copy exists and is renamed.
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
  // The streamed text is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  ASSERT_EQ(go->Children().size(), 2u);
  GameObject* shade = go->Children()[0].get();
  GameObject* second = go->Children()[1].get();
  EXPECT_EQ(shade->name, "Shade");
  // A use that gives no name keeps the one the nested file gives its root.
  EXPECT_EQ(second->name, "Shadow");
  EXPECT_FALSE(second->activeSelf());
  // Only the named override changes; the nested file's scale stays.
  EXPECT_EQ(shade->transform()->localPosition(), Vector3(0, -1, 0));
  EXPECT_EQ(shade->transform()->localScale(), Vector3(3, 3, 1));
  // The second use names no transform, so the position comes from Shadow's own file, not from the
  // first copy's override.
  EXPECT_EQ(second->transform()->localPosition(), Vector3(0, -2, 0));
  // "" inside the nested file is the nested root, not the outer one.
  EXPECT_EQ(shade->GetComponent<Probe>()->target.Get(), shade);
  EXPECT_EQ(go->GetComponent<Probe>()->target.Get(), shade->transform()->Find("Blob")->gameObject());
  // Both Awakes come before either OnEnable, and the parent comes before its child. The second
  // Shadow is inactive, so its Probe adds no lines; an extra "shadow" entry here would mean hooks
  // ran on an inactive object.
  EXPECT_EQ(journal, (std::vector<std::string>{"enemy.Awake->Blob", "shadow.Awake->Shade", "enemy.OnEnable",
                                               "shadow.OnEnable"}));
}

TEST_F(PrefabBuilderTest, ContentErrorsAreLoggedOnceWithFileAndPathAndTheRestLoads) {
  // Self is a legal prefab apart from naming itself as a child. Used from Bad, it is built once
  // and only the inner repeat is refused, which is why that error is filed under Self.prefab.json
  // and not under Bad.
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
  // The whole list is compared, so the order counts as well as the wording. It follows the
  // builder's steps and not the text: Kid's "spin" is reported before its "active", although
  // "active" is written first.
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
  // A refused "enabled" costs only that one field; the component stays and its label is still
  // read.
  EXPECT_EQ(go->GetComponent<Probe>()->label, "ok");
  GameObject* kid = go->transform()->Find("Kid")->gameObject();
  EXPECT_EQ(kid->transform()->localPosition(), Vector3(1, 2, 3));
  // The number 1 is not taken as true. The field is refused and the object keeps its default,
  // which is active.
  EXPECT_TRUE(kid->activeSelf());
  EXPECT_NE(go->transform()->Find("Self"), nullptr);
}

TEST_F(PrefabBuilderTest, FileThatDoesNotParseIsOneErrorAndAnEmptyAsset) {
  Write("Broken.prefab.json", R"({ "name": "Broken", })");
  EXPECT_EQ(Resources::Load<Prefab>("Broken"), nullptr);
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  // The column can be counted by hand: the comma after "Broken" is character 19, the space 20, and
  // the brace that may not follow a comma is 21. Only the start of the message is compared, which
  // leaves the parser free to word the rest.
  EXPECT_TRUE(errors[0].starts_with("Broken.prefab.json: JSON does not parse: parse error at line 1, column 21"))
      << errors[0];
  // A nested reference to it fails the same way, once more, and the parent still builds.
  Write("Holder.prefab.json", R"({ "name": "Holder", "children": [ { "prefab": "Broken" } ] })");
  // Drops the error of the direct load above, so that the two counted below both come from loading
  // and building Holder.
  Debug::ClearCaptured();
  GameObject* go = Instantiate(Resources::Load<Prefab>("Holder"));
  ASSERT_NE(go, nullptr);
  errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "Holder.prefab.json: /children/0/prefab: prefab 'Broken' not found");
}

// The limit keeps a runaway file from nesting without end: the levels above the cut stay usable
// and everything below it costs one message, not one per lost object.
TEST_F(PrefabBuilderTest, AbsurdlyDeepTreeIsCutWithOneError) {
  std::string text = R"({ "name": "L" })";
  // Grows the text from the inside out. The starting string is the innermost object and each round
  // wraps one parent around it, so 300 rounds give 301 levels.
  for (int i = 0; i < 300; ++i) text = R"({ "name": "L", "children": [ )" + text + " ] }";
  Write("Deep.prefab.json", text);
  GameObject* go = Instantiate(Resources::Load<Prefab>("Deep"));
  ASSERT_NE(go, nullptr);
  int depth = 1;
  // No object in the chain has more than one child, so following the first child visits the whole
  // tree. Counting starts at 1 for the root, so 200 means the root and 199 descendants were kept,
  // and 101 of the 301 levels were cut.
  for (GameObject* g = go; !g->Children().empty(); g = g->Children()[0].get()) ++depth;
  EXPECT_EQ(depth, 200);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_TRUE(Errors()[0].ends_with(": objects nested deeper than 200 levels are skipped")) << Errors()[0];
}

}  // namespace

namespace {

// Paths of the objects the Probes of a tree point at, by label.
std::map<std::string, std::string> Targets(GameObject* root) {
  // Labels are the keys, so they have to be unique within the tree; a second Probe with the same
  // label would replace the first entry.
  std::map<std::string, std::string> out;
  // The argument true takes in inactive objects too. Mega's Crown is switched off below, and its
  // two Probes still have to be listed. An empty target is tested first, so Path() is called only
  // on a reference that points at something.
  for (Probe* p : root->GetComponentsInChildren<Probe>(true)) out[p->label] = p->target ? p->target->Path() : "(none)";
  return out;
}

TEST_F(PrefabBuilderTest, VariantsAndUsesChangeOnlyWhatTheyNameAndAddWhatTheyList) {
  Write("Enemy.prefab.json", R"({ "name": "Enemy", "transform": { "position": [1, 0, 0] },
      "components": [ { "type": "Probe", "label": "enemy", "target": { "ref": "Shadow" } } ],
      "children": [ { "name": "Shadow", "components": [ { "type": "Probe", "label": "shadow" } ] } ] })");
  // "components" and "children" add to what Enemy already has, while "overrides" edits what is
  // there. The override without a "path" addresses the root's Probe, and the one with "Shadow"
  // addresses the child's.
  Write("Boss.prefab.json", R"({ "prefab": "Enemy", "transform": { "scale": [2, 2, 1] },
      "components": [ { "type": "LateProbe", "label": "crown", "target": { "ref": "Crown" } } ],
      "children": [ { "name": "Crown" } ],
      "overrides": [ { "type": "Probe", "label": "boss" },
                     { "path": "Shadow", "type": "Probe", "enabled": false } ] })");
  // A variant of a variant, which also edits an object it did not write.
  Write("Mega.prefab.json", R"({ "prefab": "Boss", "name": "Mega",
      "overrides": [ { "path": "Crown", "active": false,
                       "components": [ { "type": "Probe", "label": "jewel", "target": { "ref": "Shadow" } } ] } ] })");
  GameObject* enemy = Instantiate(Resources::Load<Prefab>("Enemy"));
  GameObject* boss = Instantiate(Resources::Load<Prefab>("Boss"));
  GameObject* mega = Instantiate(Resources::Load<Prefab>("Mega"));
  ASSERT_TRUE(enemy && boss && mega);
  EXPECT_TRUE(Errors().empty()) << Errors().front();

  // Boss.prefab.json gives no name, and the object does not inherit "Enemy" from its template; it
  // carries the name the variant was loaded under.
  EXPECT_EQ(boss->name, "Boss");
  EXPECT_EQ(boss->transform()->localPosition(), Vector3(1, 0, 0));
  EXPECT_EQ(boss->transform()->localScale(), Vector3(2, 2, 1));
  // There is no "enemy" key, because the override relabelled the inherited Probe instead of adding
  // another. Its target was not overridden, and it points at the Shadow of this copy.
  EXPECT_EQ(Targets(boss), (std::map<std::string, std::string>{
                               {"boss", "Boss/Shadow"}, {"crown", "Boss/Crown"}, {"shadow", "(none)"}}));
  EXPECT_FALSE(boss->transform()->Find("Shadow")->GetComponent<Probe>()->enabled());
  // Mega's edits land on top of Boss's, so the label "boss" survives a second level. The jewel
  // sits on Crown, which has no Shadow below it, so the lookup climbs to the root and finds
  // Mega/Shadow.
  EXPECT_EQ(Targets(mega),
            (std::map<std::string, std::string>{
                {"boss", "Mega/Shadow"}, {"crown", "Mega/Crown"}, {"jewel", "Mega/Shadow"}, {"shadow", "(none)"}}));
  EXPECT_FALSE(mega->transform()->Find("Crown")->gameObject()->activeSelf());
  // The template the variants start from is untouched by them.
  EXPECT_EQ(Targets(enemy), (std::map<std::string, std::string>{{"enemy", "Enemy/Shadow"}, {"shadow", "(none)"}}));
  EXPECT_EQ(enemy->transform()->localScale(), Vector3(1, 1, 1));
  EXPECT_TRUE(enemy->transform()->Find("Shadow")->GetComponent<Probe>()->enabled());
  // Overrides are read after the template's own values, in one batch: the
  // boss's Awake already sees its overridden label.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "boss.Awake->Shadow"), journal.end());
}

TEST_F(PrefabBuilderTest, BadOverridesAreLoggedWithTheirPathAndTheRestApplies) {
  Write("UI/Button.prefab.json", R"({ "name": "Button", "components": [ { "type": "Probe", "label": "button" } ],
      "children": [ { "name": "Label", "components": [ { "type": "Probe", "label": "label" } ] } ] })");
  // Nearly every override here is wrong in a different way, and several mix a bad field with a
  // good one, to show that the good part is still applied. The last one is valid: an empty path is
  // the root of the copy.
  Write("Menu.prefab.json", R"({ "name": "Menu", "children": [ { "prefab": "UI/Button", "name": "bPlay",
      "colour": "red",
      "overrides": [
        { "path": "Labl", "type": "Probe", "label": "lost" },
        { "path": "Label", "type": "Kitchen" },
        { "type": "Nope" },
        { "path": "Label", "type": "Probe", "lable": "typo", "label": "PLAY" },
        { "path": "Label", "colour": "red" },
        "Label",
        { "path": 3 },
        { "type": "Probe", "enabled": "yes", "label": "play" },
        { "path": "Label", "name": "Caption" },
        { "path": "", "name": "bStart" } ] } ] })");
  GameObject* menu = Instantiate(Resources::Load<Prefab>("Menu"));
  ASSERT_NE(menu, nullptr);
  const std::string at = "Menu.prefab.json: /children/0/";
  // Override 3 is reported last although it stands in the middle. Its misspelt field belongs to a
  // component, and component fields are read in the later pass, after the tree and the other
  // overrides have been dealt with.
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{
                at + "colour: unknown field 'colour' of a nested prefab",
                at + "overrides/0/path: prefab 'UI/Button' has no object 'Labl'",
                at + "overrides/1/type: object 'Label' of prefab 'UI/Button' has no Kitchen",
                at + "overrides/2/type: unknown component type 'Nope'",
                at + "overrides/4/colour: unknown field 'colour' of an override (without \"type\" it edits the object: "
                     "name, active, transform, components, children)",
                at + "overrides/5: expected an override object, got string",
                at + "overrides/6/path: expected an object path, got number",
                at + "overrides/7/enabled: expected a boolean, got string",
                at + "overrides/8/name: 'Label' is not renamed: the prefab's references find it by name (only the "
                     "copy's root takes a new name)",
                at + "overrides/3/lable: unknown field 'lable' of Probe",
            }));
  // The use itself asked for "bPlay", and the override with the empty path then renamed the root,
  // so the later name wins.
  GameObject* button = menu->transform()->Find("bStart")->gameObject();
  EXPECT_EQ(button->GetComponent<Probe>()->label, "play");
  // Still found as "Label", since the rename to "Caption" was refused. The correct label beside
  // the misspelt "lable" was read all the same.
  EXPECT_EQ(button->transform()->Find("Label")->GetComponent<Probe>()->label, "PLAY");
}

// The reference rule, case by case: which object each Probe's target names.
TEST_F(PrefabBuilderTest, RelativeReferencesLookUpFromTheHolderOutToTheRootOfTheirFile) {
  // A copy of Inner sees only itself; overrides written for it in the outer
  // file look through it first, then through the outer file.
  Write("Inner.prefab.json", R"({ "name": "Inner",
      "components": [ { "type": "Probe", "label": "inner", "target": { "ref": "Core" } } ],
      "children": [ { "name": "Core" },
                    { "name": "Deep", "components": [ { "type": "Probe", "label": "deep", "target": { "ref": "" } },
                                                      { "type": "LateProbe", "label": "late" } ] } ] })");
  // Kept in a string because it serves twice, as a prefab file and pasted straight into Screen.
  // Its references must find the same objects in both places.
  const std::string menu = R"({ "name": "Menu",
      "components": [ { "type": "Probe", "label": "menu", "target": { "ref": "b" } } ],
      "children": [ { "name": "b", "components": [ { "type": "Probe", "label": "self", "target": { "ref": "." } } ],
                      "children": [ { "name": "Label",
                                      "components": [ { "type": "Probe", "label": "up", "target": { "ref": ".." } },
                                                      { "type": "EarlyProbe", "label": "sibling",
                                                        "target": { "ref": "../../Core" } } ] } ] },
                    { "name": "Core" } ] })";
  Write("Menu.prefab.json", menu);
  // Two objects are called "b", one inside Menu and one directly under the root. From Menu the
  // nearest is its own child; Other has no "b" below it, so the lookup moves out to Screen and
  // finds Screen/b.
  Write("Screen.prefab.json", R"({ "name": "Screen",
      "components": [ { "type": "Probe", "label": "screen", "target": { "ref": "Menu/b" } } ],
      "children": [ )" + menu + R"(,
        { "name": "b" },
        { "name": "Other", "components": [ { "type": "Probe", "label": "other", "target": { "ref": "b" } },
                                           { "type": "LateProbe", "label": "root", "target": { "ref": "" } },
                                           { "type": "EarlyProbe", "label": "explicit", "target": { "ref": "./b" } } ] },
        { "prefab": "Inner", "overrides": [
            { "path": "Deep", "type": "LateProbe", "target": { "ref": "Core" }, "peer": { "ref": "Menu/b", "component": "Probe" } } ] },
        { "name": "Moved", "children": [ { "prefab": "Menu" } ] } ] })");
  GameObject* screen = Instantiate(Resources::Load<Prefab>("Screen"));
  ASSERT_NE(screen, nullptr);
  // The failing component is the third one on Other, the third child, hence the indices 2 and 2. A
  // leading "./" pins the search to the holder's own children, so the "b" under the root does not
  // count.
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Screen.prefab.json: /children/2/components/2/target: reference "
                                                "'./b' not found"}));
  std::map<std::string, std::string> targets;
  // Menu occurs twice in this tree and its labels repeat, so the object's path is part of the key.
  for (Probe* p : screen->GetComponentsInChildren<Probe>(true))
    targets[p->gameObject()->Path() + " " + p->label] = p->target ? p->target->Path() : "(none)";
  EXPECT_EQ(targets, (std::map<std::string, std::string>{
                         {"Screen screen", "Screen/Menu/b"},                       // from the file's root
                         {"Screen/Menu menu", "Screen/Menu/b"},                    // nearest b, not Screen/b
                         {"Screen/Menu/b self", "Screen/Menu/b"},                  // "."
                         {"Screen/Menu/b/Label up", "Screen/Menu/b"},              // ".."
                         {"Screen/Menu/b/Label sibling", "Screen/Menu/Core"},      // "../../Core"
                         {"Screen/Other other", "Screen/b"},                       // climbs to the root
                         {"Screen/Other root", "Screen"},                          // ""
                         {"Screen/Other explicit", "(none)"},                      // "./" looks nowhere else
                         {"Screen/Inner inner", "Screen/Inner/Core"},              // the copy's own file
                         {"Screen/Inner/Deep deep", "Screen/Inner"},               // "" in Inner is Inner
                         {"Screen/Inner/Deep late", "Screen/Inner/Core"},          // override: the copy first
                         {"Screen/Moved/Menu menu", "Screen/Moved/Menu/b"},        // the menu, moved into a file
                         {"Screen/Moved/Menu/b self", "Screen/Moved/Menu/b"},      // keeps every reference
                         {"Screen/Moved/Menu/b/Label up", "Screen/Moved/Menu/b"},  //
                         {"Screen/Moved/Menu/b/Label sibling", "Screen/Moved/Menu/Core"},
                     }));
  // Deep also carries a plain Probe, so the lookup asks for the derived type to get the component
  // that was overridden. Inner contains no "Menu/b", which forces the peer reference out into
  // Screen's file.
  auto* late = screen->transform()->Find("Inner/Deep")->GetComponent<LateProbe>();
  EXPECT_EQ(late->peer.Get(), screen->transform()->Find("Menu/b")->GetComponent<Probe>());  // then the outer file
}

TEST_F(PrefabBuilderTest, AComponentDestroyedBetweenThePassesIsSkipped) {
  Json tree = Json::parse(R"({ "name": "Root", "components": [ { "type": "Probe", "label": "root" } ],
      "children": [ { "name": "Gone", "components": [ { "type": "Probe", "label": "gone" } ] } ] })");
  PrefabBuilder builder;
  GameObject* root = builder.Build(tree, "Tree.json", {}, nullptr);
  ASSERT_NE(root, nullptr);
  // The builder has created Gone's Probe by now but has not read its fields. ReadFields must
  // notice that the component no longer exists instead of writing into it.
  Object::DestroyImmediate(root->transform()->Find("Gone")->gameObject());
  builder.ReadFields();
  // Shows that the second pass went on to the surviving components and did not simply stop at the
  // missing one.
  EXPECT_EQ(root->GetComponent<Probe>()->label, "root");
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
