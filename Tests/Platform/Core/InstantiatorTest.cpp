/*
 * Turns prefabs and live objects into new object trees and checks what the copies hold and which
 * hooks run. Prefabs are written as JSON, loaded and then instantiated; live trees are built in
 * code and cloned. The probes write their hooks to a shared journal, with the target's name at
 * Awake if there is one, so the journal shows both the hook order and whether references were
 * resolved in time. It has to be cleared between steps, or hooks from the setup would mix with
 * those under test.
 */
#include "Core/Instantiator.h"

#include <gtest/gtest.h>

#include "Core/Prefab.h"
#include "ReflectFixtures.h"

using namespace Engine;
using namespace ReflectTesting;

namespace {

using InstantiatorTest = ResourceTest;

// The label is set only after AddComponent returns, so a hook that runs inside that call does not
// see it. A clone's hooks do, because the label is copied before they run.
template <class T>
T* AddProbe(GameObject* go, std::string label) {
  T* p = go->AddComponent<T>();
  p->label = std::move(label);
  return p;
}

TEST_F(InstantiatorTest, PrefabHooksRunInsideInstantiateAsOneBatchInHookOrder) {
  Write("Squad.prefab.json", R"({ "name": "Squad", "components": [
      { "type": "LateProbe", "label": "late" }, { "type": "Probe", "label": "mid", "target": { "ref": "Scout" } } ],
    "children": [
      { "name": "Scout", "components": [ { "type": "EarlyProbe", "label": "early", "target": { "ref": "" } } ] },
      { "name": "Sleeper", "active": false, "components": [ { "type": "EarlyProbe", "label": "asleep" } ] },
      { "name": "Off", "components": [ { "type": "Probe", "label": "off", "enabled": false } ] } ] })");
  auto prefab = Resources::Load<Prefab>("Squad");
  ASSERT_NE(prefab, nullptr);
  // The root lists its LateProbe first, yet its hooks come last: the whole tree is one batch,
  // sorted by hook order across objects. Every Awake of the batch comes before the first OnEnable.
  GameObject* go = Instantiate(*prefab);
  ASSERT_NE(go, nullptr);
  // Awake of a disabled behaviour still runs; nothing of an inactive object does.
  EXPECT_EQ(journal, (std::vector<std::string>{"early.Awake->Squad", "mid.Awake->Scout", "off.Awake", "late.Awake",
                                               "early.OnEnable", "mid.OnEnable", "late.OnEnable"}));
  journal.clear();
  // Start is not part of Instantiate; it waits for the next frame and keeps the same order. The
  // disabled probe gets none.
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"early.Start", "mid.Start", "late.Start"}));
  journal.clear();
  // Activation runs the hooks that were held back inside the SetActive call, without waiting for a
  // frame.
  go->transform()->Find("Sleeper")->gameObject()->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"asleep.Awake", "asleep.OnEnable"}));

  // A second instance refers into its own tree.
  GameObject* again = Instantiate(*prefab);
  ASSERT_NE(again, nullptr);
  auto mid = [](GameObject* g) { return g->GetComponents<Probe>()[1]; };  // [0] is the LateProbe
  EXPECT_EQ(mid(again)->target.Get(), again->transform()->Find("Scout")->gameObject());
  // Checked again after the second instance is built, since a target shared through the prefab
  // would now point into the newer tree.
  EXPECT_EQ(mid(go)->target.Get(), go->transform()->Find("Scout")->gameObject());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(InstantiatorTest, LiveCloneRemapsReferencesIntoTheTreeAndKeepsOuterOnes) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* root = GameObject::Create("Root");
  root->transform()->SetLocalPosition({1, 2, 3});
  GameObject* inner = GameObject::Create("Inner", root->transform());
  inner->transform()->SetLocalScale({2, 2, 2});
  auto* a = AddProbe<Probe>(root, "a");
  auto* b = AddProbe<EarlyProbe>(inner, "b");
  a->target = inner;
  a->peer = b;
  b->target = outside;
  // The two probes refer to each other, so whichever is copied first refers to a counterpart that
  // is copied later.
  b->peer = a;
  b->SetEnabled(false);
  auto* k = root->AddComponent<Kitchen>();
  k->count = 42;
  k->ranges = {{5, 6}};
  // One entry for each case: root becomes the clone, outside stays as it is, and the null entry
  // stays empty without shortening the list.
  k->targets = {root, outside, nullptr};
  k->probe = b;
  k->note = "n";
  journal.clear();

  GameObject* clone = Instantiate(root);
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(clone, root);
  GameObject* cloneInner = clone->transform()->Find("Inner")->gameObject();
  auto* ca = clone->GetComponent<Probe>();
  auto* cb = cloneInner->GetComponent<EarlyProbe>();
  auto* ck = clone->GetComponent<Kitchen>();
  ASSERT_TRUE(ca && cb && ck);
  // References resolved before the hooks: Awake already sees the clone's Inner.
  EXPECT_EQ(journal, (std::vector<std::string>{"b.Awake->Outside", "a.Awake->Inner", "a.OnEnable"}));
  EXPECT_EQ(ca->target.Get(), cloneInner);
  EXPECT_EQ(ca->peer.Get(), cb);
  EXPECT_EQ(cb->target.Get(), outside);
  EXPECT_EQ(cb->peer.Get(), ca);
  EXPECT_FALSE(cb->enabled());
  EXPECT_EQ(ck->count, 42);
  EXPECT_EQ(ck->ranges, (std::vector<HitRange>{{5, 6}}));
  ASSERT_EQ(ck->targets.size(), 3u);
  EXPECT_EQ(ck->targets[0].Get(), clone);
  EXPECT_EQ(ck->targets[1].Get(), outside);
  EXPECT_TRUE(ck->targets[2].IsEmpty());
  EXPECT_EQ(ck->probe.Get(), cb);
  EXPECT_EQ(ck->note, "n");
  EXPECT_EQ(clone->transform()->position(), Vector3(1, 2, 3));
  EXPECT_EQ(cloneInner->transform()->localScale(), Vector3(2, 2, 2));
  // The original is untouched.
  EXPECT_EQ(a->target.Get(), inner);
  EXPECT_EQ(b->peer.Get(), a);
}

TEST_F(InstantiatorTest, TypedCloneReturnsTheCounterpartAndPlacesIt) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", root->transform());
  auto* p = AddProbe<Probe>(child, "p");
  GameObject* holder = GameObject::Create("Holder");
  holder->transform()->SetLocalPosition({10, 0, 0});

  // Given a component, Instantiate clones the whole object it sits on and returns the matching
  // component of the copy.
  Probe* clone = Instantiate(p, Vector3(1, 1, 0), Quaternion::Identity(), holder->transform());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, p);
  EXPECT_EQ(clone->label, "p");
  EXPECT_EQ(clone->gameObject()->parent(), holder);
  EXPECT_EQ(clone->transform()->position(), Vector3(1, 1, 0));
  // The position passed in is a world position: under a holder at x = 10, world x = 1 becomes
  // local 1 - 10 = -9.
  EXPECT_EQ(clone->transform()->localPosition(), Vector3(-9, 1, 0));

  // With only a parent, local values are kept under it.
  child->transform()->SetLocalPosition({0, 5, 0});
  GameObject* under = Instantiate(child, holder->transform());
  // The child's world position is also (0, 5, 0) here, so keeping the world placement would have
  // given a local x of -10 under the holder.
  EXPECT_EQ(under->transform()->localPosition(), Vector3(0, 5, 0));
  // Without one, the world placement is kept.
  root->transform()->SetLocalPosition({3, 0, 0});
  GameObject* free = Instantiate(child);
  EXPECT_EQ(free->parent(), nullptr);
  // The root's (3, 0, 0) plus the child's local (0, 5, 0); copying the local values alone would
  // give x = 0.
  EXPECT_EQ(free->transform()->position(), Vector3(3, 5, 0));
}

TEST_F(InstantiatorTest, CloningUnderItsOwnOriginalCopiesTheTreeOnce) {
  GameObject* root = GameObject::Create("Root");
  GameObject::Create("Child", root->transform());
  GameObject* clone = Instantiate(root, root->transform());
  ASSERT_NE(clone, nullptr);
  // The root now holds Child and the clone. The clone holds only its own Child, so the copy did
  // not pick itself up while being attached to the tree it was copying.
  EXPECT_EQ(root->Children().size(), 2u);
  EXPECT_EQ(clone->Children().size(), 1u);
}

TEST_F(InstantiatorTest, InactiveOriginalGivesAnInactiveCloneWithoutHooks) {
  GameObject* root = GameObject::Create("Root");
  AddProbe<Probe>(root, "p");
  root->SetActive(false);
  journal.clear();
  GameObject* clone = Instantiate(root);
  ASSERT_NE(clone, nullptr);
  EXPECT_FALSE(clone->activeSelf());
  EXPECT_TRUE(journal.empty());
  // The inactive state is copied with the object, so the clone's first Awake and OnEnable are
  // still due and run here.
  clone->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(InstantiatorTest, UnregisteredComponentIsSkippedWithALogAndMissingOriginalIsNull) {
  // A type local to this test and never registered, so the cloner cannot recreate it; the
  // components beside it must still be copied.
  struct Unlisted : Behaviour {};
  GameObject* root = GameObject::Create("Root");
  root->AddComponent<Unlisted>();
  AddProbe<Probe>(root, "p");
  GameObject* clone = Instantiate(root);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(clone->GetComponents<Component>().size(), 2u);  // transform and probe
  ASSERT_EQ(Errors().size(), 1u);
  // Only the two ends of the message are compared; how the component is named between them is left
  // open.
  EXPECT_TRUE(Errors()[0].starts_with("Instantiate: component ")) << Errors()[0];
  EXPECT_TRUE(Errors()[0].ends_with(" of 'Root' is not a registered type; not cloned")) << Errors()[0];

  Debug::ClearCaptured();
  // The cast picks the overload for live objects; a bare nullptr would not tell it from the prefab
  // one below.
  EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
  EXPECT_EQ(Instantiate(std::shared_ptr<Prefab>()), nullptr);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Instantiate: the original is missing or destroyed",
                                                "Instantiate: the prefab is missing"}));
}

TEST_F(InstantiatorTest, DerivedTransformComesFromItsKeyAndSurvivesCloning) {
  Write("Panel.prefab.json", R"({ "name": "Panel", "wideTransform": { "position": [1, 2, 0], "width": 5 } })");
  auto prefab = Resources::Load<Prefab>("Panel");
  ASSERT_NE(prefab, nullptr);
  GameObject* go = Instantiate(prefab);
  auto* wide = dynamic_cast<WideTransform*>(go->transform());
  // The key "wideTransform" selects the derived class. The cast checks the object's real type, so
  // a plain Transform holding the right position would still fail.
  ASSERT_NE(wide, nullptr);
  EXPECT_FLOAT_EQ(wide->width, 5);
  EXPECT_EQ(wide->localPosition(), Vector3(1, 2, 0));
  GameObject* copy = Instantiate(go);
  auto* copied = dynamic_cast<WideTransform*>(copy->transform());
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(copied->width, 5);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(InstantiatorTest, TypedPrefabInstantiateReturnsTheRootComponentAtThePlacement) {
  Write("One.prefab.json", R"({ "name": "One", "transform": { "scale": [2, 2, 2] },
                               "components": [ { "type": "Probe", "label": "one" } ] })");
  auto prefab = Resources::Load<Prefab>("One");
  // The type must be spelled out, as a prefab gives nothing to deduce it from. The placement
  // replaces position and rotation, while the scale of 2 still comes from the prefab.
  Probe* p = Instantiate<Probe>(*prefab, Vector3(4, 5, 0), Quaternion::Euler(0, 0, 90));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->label, "one");
  EXPECT_EQ(p->transform()->position(), Vector3(4, 5, 0));
  // The angle has gone through a quaternion and back, so it is compared with a tolerance.
  EXPECT_NEAR(p->transform()->eulerAngles().z, 90, 1e-3);
  EXPECT_EQ(p->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(p->gameObject()->name, "One");
}

}  // namespace
