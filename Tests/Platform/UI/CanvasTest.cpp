/*
 * Checks that an overlay canvas recomputes its size, scale and position whenever something it
 * depends on changes. The fixture hangs the canvas and its scaler below a hub that is offset and
 * scaled, so a rectangle that merely inherited from its parent would miss the screen. Each test
 * changes an input, runs one frame or enables the canvas, and then compares the rectangle with the
 * screen's size at that moment. The cases of the table test build on each other, so their order
 * matters.
 */
#include "UI/Canvas.h"

#include <gtest/gtest.h>

#include <functional>

#include "Core/JsonReader.h"
#include "Core/PendingPose.h"
#include "Platform/UI/UITestSupport.h"
#include "UI/CanvasScaler.h"

using namespace Engine;

namespace EngineTesting {
namespace {

// A pose that moves a transform by `by` once something reads or writes it,
// as an animator's pose in a frame nobody draws.
struct WaitingMove final : PendingPose {
  Engine::Transform* target = nullptr;
  Vector3 by;
  // Built from this object's own address: a copied pose would share a link that still leads to the
  // first one.
  std::shared_ptr<PoseLink> link = std::make_shared<PoseLink>(PoseLink{this});
  // Only records the move and hands over the link. The target's position stays as it was until
  // Settle runs.
  void Mark(Engine::Transform* t, Vector3 move) {
    target = t;
    by = move;
    t->MarkPosePending(link);
  }
  // Adds to whatever the position is by then: the hub at {157, -40, 0} with a move of {0, 55, 0}
  // ends at {157, 15, 0}.
  void Settle() override { target->SetLocalPosition(target->localPosition() + by); }
};

// An overlay canvas with a scaler, below a plain object that is moved,
// scaled and swapped: a canvas skips the refreshes that would change
// nothing, so each of these must still reach its rectangle.
class CanvasRefreshTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    hub = GameObject::CreateWith<RectTransform>("Hub");
    hub->transform()->SetLocalPosition({120, -40, 0});
    hub->transform()->SetLocalScale({2, 2, 1});
    overlayObject = GameObject::CreateWith<RectTransform>("Overlay", hub->transform());
    overlay = overlayObject->AddComponent<Canvas>();
    scaler = overlayObject->AddComponent<CanvasScaler>();
    // Gives a scale of 400 / 200 = 2 by width but 300 / 100 = 3 by height, so the two ways of
    // matching can be told apart.
    scaler->referenceResolution = {200, 100};
    Frames(1);
  }
  RectTransform* rect() const { return static_cast<RectTransform*>(overlayObject->transform()); }

  // What a refresh makes of the canvas on the screen of now.
  void ExpectCoversScreen(const std::string& what) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Taken from the canvas itself, so this helper proves that size and scale agree with each
    // other, not that the scale is the right one. At scale 2 a 400 × 300 screen needs a size of
    // 200 × 150.
    const float s = overlay->scaleFactor();
    EXPECT_FLOAT_EQ(rect()->sizeDelta().x, w / s) << what;
    EXPECT_FLOAT_EQ(rect()->sizeDelta().y, h / s) << what;
    // The local scale is the factor itself even below a hub scaled by 2 or 3; the parent's scale
    // is not divided out of it.
    EXPECT_FLOAT_EQ(rect()->localScale().x, s) << what;
    EXPECT_NEAR(rect()->position().x, w / 2, 1e-3f) << what;
    EXPECT_NEAR(rect()->position().y, h / 2, 1e-3f) << what;
  }

  GameObject* hub = nullptr;
  GameObject* overlayObject = nullptr;
  Canvas* overlay = nullptr;
  CanvasScaler* scaler = nullptr;
};

TEST_F(CanvasRefreshTest, EveryInputOfTheRectangleIsFollowedOnTheNextFrame) {
  ExpectCoversScreen("first frame");
  EXPECT_FLOAT_EQ(overlay->scaleFactor(), 2);  // 400 × 300 against 200 × 100, matching the width

  GameObject* elsewhere = GameObject::CreateWith<RectTransform>("Elsewhere");
  elsewhere->transform()->SetLocalPosition({-300, 75, 0});
  // Declared outside the table because two cases mark it and the frame that settles it runs after
  // the case's function has returned.
  WaitingMove pose;
  const struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"screen resized", [] { Screen::SetResolution(640, 480); }},
      {"scaler's match changed", [&] { scaler->matchWidthOrHeight = 1; }},
      {"scaler disabled", [&] { scaler->SetEnabled(false); }},
      {"scaler enabled", [&] { scaler->SetEnabled(true); }},
      {"parent moved",
       [&] {
         Engine::Transform* t = hub->transform();
         t->SetLocalPosition(t->localPosition() + Engine::Vector3{37, 0, 0});
       }},
      {"parent scaled",
       [&] {
         hub->transform()->SetLocalScale({3, 3, 1});
       }},
      {"parent turned",
       [&] {
         hub->transform()->SetLocalEulerAngles({0, 0, 30});
       }},
      {"a pose waits on the parent",
       [&] {
         // No setter of the hub is called here, so the canvas has to notice the waiting pose
         // itself and place its rectangle after the move.
         pose.Mark(hub->transform(), {0, 55, 0});
       }},
      {"reparented", [&] { overlayObject->transform()->SetParent(elsewhere->transform(), false); }},
      {"grandparent added", [&] { elsewhere->transform()->SetParent(hub->transform(), false); }},
      {"grandparent moved",
       [&] {
         hub->transform()->SetLocalPosition({-10, 20, 0});
       }},
      {"a pose waits on the grandparent",
       [&] {
         // The hub is the grandparent by now: the canvas sits below "Elsewhere", which an earlier
         // case put under the hub.
         pose.Mark(hub->transform(), {15, 0, 0});
       }},
      {"parent read in by a reflector",
       [&] {
         JsonReader reader;
         // Writes the position through the reader instead of a call to a setter, which the canvas
         // must notice just the same.
         reader.ReadObject(Json{{"position", {5, 6, 0}}}, *elsewhere->transform());
       }},
      {"own size written",
       [&] {
         // From here on the canvas's own values are overwritten, and the refresh has to put back
         // what it computes.
         rect()->SetSizeDelta({5, 5});
       }},
      {"own position written",
       [&] {
         rect()->SetLocalPosition({1, 2, 3});
       }},
      {"own scale written",
       [&] {
         rect()->SetLocalScale({-0.0f, 1, 1});
       }},
      {"own anchors written",
       [&] {
         rect()->SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
       }},
      {"own pivot written",
       [&] {
         rect()->SetPivot({0, 1});
       }},
      {"scaler destroyed",
       [&] {
         Object::DestroyImmediate(scaler);
         // The fixture's pointer would dangle otherwise; the next case fills it again.
         scaler = nullptr;
       }},
      {"scaler added",
       [&] {
         scaler = overlayObject->AddComponent<CanvasScaler>();
         // The screen is still 640 × 480 from the first case, so a new scaler matching the width
         // gives 640 / 100 = 6.4 and a size of 100 × 75.
         scaler->referenceResolution = {100, 100};
       }},
      {"moved to the scene's roots", [&] { overlayObject->transform()->SetParent(nullptr, false); }},
  };
  for (const Case& c : cases) {
    c.change();
    Frames(1);
    ExpectCoversScreen(c.what);
  }
}

// No frame runs in this test: the refresh has to happen inside SetEnabled and SetActive, or the
// rectangle would still fit the old screen.
TEST_F(CanvasRefreshTest, EnablingRefreshesAtOnce) {
  overlay->SetEnabled(false);
  Screen::SetResolution(1000, 700);
  overlay->SetEnabled(true);
  ExpectCoversScreen("enabled after a resize");
  overlayObject->SetActive(false);
  Screen::SetResolution(500, 900);
  overlayObject->SetActive(true);
  ExpectCoversScreen("activated after a resize");
}

TEST_F(CanvasRefreshTest, ACanvasAboveTakesItOverAndGivesItBack) {
  auto* above = hub->AddComponent<Canvas>();
  // A marker value: a refresh would replace it with the screen's size, so finding it intact shows
  // that the overlay was left alone.
  rect()->SetSizeDelta({5, 5});
  Frames(1);
  EXPECT_FALSE(overlay->isRootCanvas());
  EXPECT_EQ(rect()->sizeDelta(), Vector2(5, 5)) << "part of the canvas above: left alone";
  // Nothing of the overlay itself changes here, yet it becomes a root canvas again and must
  // refresh.
  above->SetEnabled(false);
  Frames(1);
  ExpectCoversScreen("the canvas above disabled");
  // Waking the disabled canvas changes nothing else the overlay reads.
  above->SetEnabled(true);
  // Written after the canvas above is back, with no frame between, so the next frame must already
  // treat the overlay as nested.
  rect()->SetSizeDelta({5, 5});
  Frames(1);
  EXPECT_EQ(rect()->sizeDelta(), Vector2(5, 5)) << "the canvas above enabled again";
  Object::DestroyImmediate(above);
  Frames(1);
  ExpectCoversScreen("the canvas above destroyed");
}

}  // namespace
}  // namespace EngineTesting
