/*
 * Exercises the transform hierarchy: conversion between local and world space, reparenting,
 * sibling order, lookup and inherited activity. Expected values for small cases are worked out by
 * hand and compared within a tolerance. For deep chains, two recursive reference functions restate
 * the definition and the engine's results must match them bit for bit. A last test takes Euler
 * angles through a quaternion and back.
 */
#include "Core/Transform.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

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
  // Scale comes first, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns 90
  // degrees about z to (0,2,0), and moves by (10,0,0) to (10,2,0).
  ExpectNear(child->position(), {10, 2, 0});
  ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0});
  // This is the parent's own origin, so the local position becomes zero; the rotation stays and
  // the child still reads 90 degrees from its parent.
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
  // Keeping the world placement means recomputing the local one: (1 - 5) / 2 = -2 for x and y, and
  // scale 1 / 2 = 0.5.
  b->SetParent(a, true);
  ExpectNear(b->position(), {1, 1, 0});
  ExpectNear(b->localPosition(), {-2, -2, 0});
  ExpectNear(b->localScale(), {0.5f, 0.5f, 1});
  auto* c = GameObject::Create("C")->transform();
  c->SetLocalPosition({1, 1, 0});
  // Here the local values are kept and the world position moves instead: 5 + 1 * 2 = 7.
  c->SetParent(a, false);
  ExpectNear(c->localPosition(), {1, 1, 0});
  ExpectNear(c->position(), {7, 7, 0});
}

TEST_F(TransformTest, SetParentRefusesACycle) {
  auto* a = GameObject::Create("A")->transform();
  auto* b = GameObject::Create("B", a)->transform();
  // b is already a child of a, so this would close a loop; the call must log an error and leave
  // both parent links as they were.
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
  // Find takes a path relative to root and leaves out root's own name, while Path starts with it.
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
  // The object's own flag is untouched; only the combined state follows the parent.
  EXPECT_TRUE(go->activeSelf());
  EXPECT_FALSE(go->activeInHierarchy());
}

// The world placement as the hierarchy defines it, parent by parent.
Vector3 ReferenceTransformPoint(const Transform* t, Vector3 p) {
  // Goes from the child outwards, each level feeding its result to its parent. The order of
  // operations matters, as the results are compared by bits.
  p = t->localRotation() * Vector3::Scale(t->localScale(), p) + t->localPosition();
  return t->parent() ? ReferenceTransformPoint(t->parent(), p) : p;
}

// Undoes the levels from the root down, so the parent's inverse is applied before this one's. An
// axis with zero scale can't be undone and gives 0 instead of a division by zero.
Vector3 ReferenceInverseTransformPoint(const Transform* t, Vector3 world) {
  Vector3 p = t->parent() ? ReferenceInverseTransformPoint(t->parent(), world) : world;
  p = t->localRotation().Inverse() * (p - t->localPosition());
  auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {safeDiv(p.x, t->localScale().x), safeDiv(p.y, t->localScale().y), safeDiv(p.z, t->localScale().z)};
}

// Plain equality would accept 0.0 for -0.0 and reject a NaN that matches itself.
bool SameBits(Vector3 a, Vector3 b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

// Traces and scene dumps carry these values: the walks must give the same
// bits as the definition, signed zeros and a zero scale included, and past
// any depth a walk keeps on the stack.
TEST_F(TransformTest, PointWalksGiveTheBitsOfTheParentByParentDefinition) {
  std::vector<Transform*> chain;
  Transform* parent = nullptr;
  for (int i = 0; i < 45; ++i) {
    Transform* t = GameObject::Create("L" + std::to_string(i), parent)->transform();
    // The differing remainders mix the special values along the chain: negative zero in y at every
    // third level, and below, a zero x scale at levels 4, 13, 22, 31 and 40 and a mirrored y at
    // odd ones.
    t->SetLocalPosition(
        {0.37f * static_cast<float>(i % 7) - 1.1f, i % 3 == 0 ? -0.0f : 2.5f, i % 5 == 0 ? 0.0f : 0.2f});
    t->SetLocalEulerAngles({i % 4 == 1 ? 12.5f : 0.0f, i % 6 == 2 ? -33.0f : 0.0f, 17.0f * static_cast<float>(i)});
    t->SetLocalScale({i % 9 == 4 ? 0.0f : 1.0f + 0.01f * static_cast<float>(i), i % 2 ? -1.0f : 1.0f, 1.0f});
    chain.push_back(t);
    parent = t;
  }
  const Vector3 points[] = {{0, 0, 0}, {-0.0f, -0.0f, -0.0f}, {3.5f, -7.25f, 0}, {1e-3f, 250.0f, -4.0f}};
  // An index of n means n + 1 levels to walk, so these cover 1, 6, 32, 33, 34 and 45 levels.
  for (Transform* t : {chain[0], chain[5], chain[31], chain[32], chain[33], chain[44]})
    for (Vector3 p : points) {
      EXPECT_TRUE(SameBits(t->TransformPoint(p), ReferenceTransformPoint(t, p))) << t->gameObject()->name;
      EXPECT_TRUE(SameBits(t->InverseTransformPoint(p), ReferenceInverseTransformPoint(t, p))) << t->gameObject()->name;
    }
}

TEST(QuaternionTest, EulerRoundTrip) {
  // The angle 350 must come back as 350, not as the equal turn -10.
  for (Vector3 e : {Vector3{0, 0, 30}, Vector3{10, 20, 30}, Vector3{0, 0, 350}}) {
    Vector3 back = Quaternion::Euler(e).EulerAngles();
    EXPECT_NEAR(back.x, e.x, 1e-3);
    EXPECT_NEAR(back.y, e.y, 1e-3);
    EXPECT_NEAR(back.z, e.z, 1e-3);
  }
}

}  // namespace
