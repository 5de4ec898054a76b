#include "Core/Transform.h"

#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Support/EngineTest.h"

using namespace Engine;

namespace {

class TransformTest : public EngineTesting::EngineTest {};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldPlacementComposesParentTranslationRotationAndScale) {
  auto* parent = GameObject::Create("P")->transform();
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 2});
  auto* child = GameObject::Create("C", parent)->transform();
  child->SetLocalPosition({1, 0, 0});
  ExpectNear(child->position(), {10, 2, 0});
  ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0});
  child->SetPosition({10, 0, 0});
  ExpectNear(child->localPosition(), {0, 0, 0});
  EXPECT_NEAR(child->eulerAngles().z, 90, 1e-3);
}

TEST_F(TransformTest, SetParentKeepsOrDropsWorldPlacement) {
  auto* a = GameObject::Create("A")->transform();
  a->SetLocalPosition({5, 5, 0});
  a->SetLocalScale({2, 2, 1});
  auto* b = GameObject::Create("B")->transform();
  b->SetLocalPosition({1, 1, 0});
  b->SetParent(a, true);
  ExpectNear(b->position(), {1, 1, 0});
  ExpectNear(b->localPosition(), {-2, -2, 0});
  ExpectNear(b->localScale(), {0.5f, 0.5f, 1});
  auto* c = GameObject::Create("C")->transform();
  c->SetLocalPosition({1, 1, 0});
  c->SetParent(a, false);
  ExpectNear(c->localPosition(), {1, 1, 0});
  ExpectNear(c->position(), {7, 7, 0});
}

TEST_F(TransformTest, SetParentRefusesACycle) {
  auto* a = GameObject::Create("A")->transform();
  auto* b = GameObject::Create("B", a)->transform();
  a->SetParent(b);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Error, "own ancestor"));
}

TEST_F(TransformTest, SiblingOrderFindAndChildIndexErrors) {
  auto* root = GameObject::Create("Root")->transform();
  GameObject::Create("A", root);
  auto* b = GameObject::Create("B", root)->transform();
  GameObject::Create("Leaf", b);
  b->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), b);
  EXPECT_EQ(b->GetSiblingIndex(), 0);
  EXPECT_EQ(root->Find("B/Leaf")->gameObject()->Path(), "Root/B/Leaf");
  EXPECT_EQ(root->Find("B/Nope"), nullptr);
  EXPECT_EQ(root->GetChild(5), nullptr);
  EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Error, "out of range"));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
  auto* off = GameObject::Create("Off");
  off->SetActive(false);
  auto* go = GameObject::Create("Go");
  go->transform()->SetParent(off->transform());
  EXPECT_TRUE(go->activeSelf());
  EXPECT_FALSE(go->activeInHierarchy());
}

TEST(QuaternionTest, EulerRoundTrip) {
  for (Vector3 e : {Vector3{0, 0, 30}, Vector3{10, 20, 30}, Vector3{0, 0, 350}}) {
    Vector3 back = Quaternion::Euler(e).EulerAngles();
    EXPECT_NEAR(back.x, e.x, 1e-3);
    EXPECT_NEAR(back.y, e.y, 1e-3);
    EXPECT_NEAR(back.z, e.z, 1e-3);
  }
}

}  // namespace
