#include "Core/PlacementStamp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Core/GameObject.h"
#include "Core/PendingPose.h"
#include "Core/Transform.h"
#include "Support/EngineTest.h"

using namespace Engine;

namespace {

class PlacementStampTest : public EngineTesting::EngineTest {};

// A pose that moves its one target when it is settled.
class MovePose final : public PendingPose {
 public:
  MovePose(Transform* target, Vector3 to) : _target(target), _to(to) {
    _link->owner = this;
    target->MarkPosePending(_link);
  }
  ~MovePose() { _link->owner = nullptr; }
  void Settle() override { _target->SetLocalPosition(_to); }

 private:
  Transform* _target;
  Vector3 _to;
  std::shared_ptr<PoseLink> _link = std::make_shared<PoseLink>();
};

// Root / Mid / Leaf, and Other beside Root; a stamp of Leaf taken, then one
// change: whatever could move Leaf's world placement must break the match.
TEST_F(PlacementStampTest, AnyChangeUpTheChainBreaksTheMatch) {
  struct Case {
    std::string name;
    bool stillMatches;
    std::function<void(Transform* root, Transform* mid, Transform* leaf, Transform* other)> change;
  };
  const Case cases[] = {
      {"nothing", true, [](auto*, auto*, auto*, auto*) {}},
      {"a sibling written", true,
       [](auto*, auto*, auto*, Transform* other) {
         other->SetLocalPosition({1, 0, 0});
       }},
      {"leaf written", false,
       [](auto*, auto*, Transform* leaf, auto*) {
         leaf->SetLocalScale({2, 2, 2});
       }},
      {"root written with its own value", false,
       [](Transform* root, auto*, auto*, auto*) { root->SetLocalPosition(root->localPosition()); }},
      {"mid turned", false,
       [](auto*, Transform* mid, auto*, auto*) {
         mid->SetLocalEulerAngles({0, 0, 10});
       }},
      {"leaf moved under another parent", false,
       [](auto*, auto*, Transform* leaf, Transform* other) { leaf->SetParent(other, false); }},
      {"leaf moved away and back: the same chain, unwritten", true,
       [](auto*, Transform* mid, Transform* leaf, Transform* other) {
         leaf->SetParent(other, false);
         leaf->SetParent(mid, false);
       }},
      {"mid moved to the top", false, [](auto*, Transform* mid, auto*, auto*) { mid->SetParent(nullptr, false); }},
      {"root put under another", false,
       [](Transform* root, auto*, auto*, Transform* other) { root->SetParent(other, false); }},
  };
  for (const Case& c : cases) {
    Transform* root = GameObject::Create("Root")->transform();
    Transform* mid = GameObject::Create("Mid", root)->transform();
    Transform* leaf = GameObject::Create("Leaf", mid)->transform();
    Transform* other = GameObject::Create("Other")->transform();
    PlacementStamp stamp;
    EXPECT_FALSE(stamp.Matches(leaf)) << "never taken";
    stamp.Take(leaf);
    EXPECT_TRUE(stamp.Matches(leaf));
    c.change(root, mid, leaf, other);
    EXPECT_EQ(stamp.Matches(leaf), c.stillMatches) << c.name;
    stamp.Clear();
    EXPECT_FALSE(stamp.Matches(leaf)) << c.name << ": cleared";
  }
}

// A pose waiting for an ancestor has not been written yet: looking settles
// it, and the write it makes breaks the match.
TEST_F(PlacementStampTest, AWaitingPoseUpTheChainIsSettledAndCounts) {
  Transform* root = GameObject::Create("Root")->transform();
  Transform* leaf = GameObject::Create("Leaf", root)->transform();
  PlacementStamp stamp;
  stamp.Take(leaf);
  MovePose pose(root, {0, 5, 0});
  EXPECT_FALSE(stamp.Matches(leaf));
  EXPECT_EQ(root->localPosition().y, 5);
  stamp.Take(leaf);
  EXPECT_TRUE(stamp.Matches(leaf));
}

// Another object in the place of one that is gone, written as often (never
// here), is not the same chain, even where it reuses the old one's memory.
TEST_F(PlacementStampTest, ANewObjectNeverPassesForAGoneOne) {
  GameObject* first = GameObject::Create("Root");
  Transform* leaf = GameObject::Create("Leaf", first->transform())->transform();
  PlacementStamp stamp;
  stamp.Take(leaf);
  leaf->SetParent(nullptr, false);
  Object::DestroyImmediate(first);
  leaf->SetParent(GameObject::Create("Root")->transform(), false);
  EXPECT_FALSE(stamp.Matches(leaf));
  // The empty chain matches only itself.
  PlacementStamp none;
  none.Take(nullptr);
  EXPECT_TRUE(none.Matches(nullptr));
  EXPECT_FALSE(none.Matches(leaf));
  stamp.Take(leaf);
  EXPECT_FALSE(stamp.Matches(nullptr));
}

}  // namespace
