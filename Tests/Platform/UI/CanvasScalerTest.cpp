#include "UI/CanvasScaler.h"

#include <gtest/gtest.h>

#include "Platform/UI/UITestSupport.h"

using namespace Engine;

namespace EngineTesting {
namespace {

class CanvasScalerTest : public UITest {};

TEST_F(CanvasScalerTest, FactorsForPortraitAndLandscapeScreens) {
  CanvasScaler scaler;  // reference 1248 × 2688
  struct Case {
    Vector2 screen;
    float match, factor;
  } cases[] = {
      {{1080, 2340}, 0, 0.8653846f},                                        // portrait phone, match width
      {{1080, 2340}, 1, 2340 / 2688.0f},                                    // match height
      {{2340, 1080}, 0.69f, 0.6477189f},                                    // landscape, the settings panel's weight
      {{2340, 1080}, 0, 1.875f},         {{2496, 2688}, 0.5f, 1.4142136f},  // twice as wide: the logarithmic middle
      {{1248, 2688}, 0.3f, 1},
  };
  for (const auto& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.factor, 1e-5f) << c.screen.x << "x" << c.screen.y;
  }
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 2;
  EXPECT_EQ(scaler.ComputeScaleFactor({1080, 2340}), 2);
  scaler.scaleFactor = 0;  // never a zero scale
  EXPECT_EQ(scaler.ComputeScaleFactor({1080, 2340}), 1);
}

TEST_F(CanvasScalerTest, CanvasCoversTheScreenInReferenceUnits) {
  Screen::SetResolution(1080, 2340);
  canvasObject->AddComponent<CanvasScaler>();
  Frames(1);
  Rect r = canvasRect()->rect();
  EXPECT_NEAR(r.width, 1248, 1e-2f);
  EXPECT_NEAR(r.height, 2704, 1e-2f);
  // A child anchored at the upper-right corner sits at the screen's corner in pixels.
  auto* go = GameObject::CreateWith<RectTransform>("Corner", canvasRect());
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetAnchors({1, 1}, {1, 1});
  rt->SetPivot({1, 1});
  rt->SetSizeDelta({100, 100});
  rt->SetAnchoredPosition({0, 0});
  Rect w = rt->worldRect();
  EXPECT_NEAR(w.xMax(), 1080, 1e-2f);
  EXPECT_NEAR(w.yMax(), 2340, 1e-2f);
  EXPECT_NEAR(w.width, 86.538f, 1e-2f);

  // Turning the screen follows on the next frame.
  Screen::SetResolution(2340, 1080);
  canvasObject->GetComponent<CanvasScaler>()->matchWidthOrHeight = 0.69f;
  Frames(1);
  EXPECT_NEAR(canvas->scaleFactor(), 0.6477189f, 1e-5f);
  EXPECT_NEAR(rt->worldRect().xMax(), 2340, 1e-2f);
  EXPECT_NEAR(rt->worldRect().yMax(), 1080, 1e-2f);
}

}  // namespace
}  // namespace EngineTesting
