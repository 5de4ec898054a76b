/*
 * Starts tweens on graphics, sliders and labels and steps the engine by hand at 10 ms a frame, so
 * a frame count is a time and values can be checked part of the way through.
 */
#include "UI/UITweens.h"

#include <gtest/gtest.h>

#include "Platform/UI/UITestSupport.h"
#include "Tween/Tweens.h"
#include "UI/RawImage.h"
#include "UI/Slider.h"
#include "UI/Text.h"

using namespace Engine;

namespace EngineTesting {
namespace {

class UITweensTest : public UITest {};

TEST_F(UITweensTest, ColourAndAlphaOfGraphics) {
  auto* filter = Add<Image>(UITest::Box("_filter", 0, 0, 400, 300));
  filter->color = Color(0.75f, 0, 0, 1);
  filter->color.a = 0;
  // Up to 0.3 and back in two yoyo loops of 0.25 s, as a panel flash does.
  UITweens::Fade(filter, 0.3f, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  Frames(10);
  // Ten frames are 0.1 s of 0.25 s, which is 0.4 of the way to 0.3.
  EXPECT_NEAR(filter->color.a, 0.12f, 1e-4f);
  Frames(15);
  EXPECT_NEAR(filter->color.a, 0.3f, 1e-4f);
  Frames(25);
  EXPECT_FLOAT_EQ(filter->color.a, 0);
  EXPECT_FALSE(Tweens::IsTweening(filter));
  // Fade writes the alpha alone and leaves the other channels as they were.
  EXPECT_EQ(filter->color.r, 0.75f);

  auto* dab = Add<RawImage>(UITest::Box("BrushDot", 0, 0, 10, 10));
  UITweens::Color(dab, Color(0, 0, 1, 0.5f), 0.1f).SetEase(Ease::Linear);
  Frames(5);
  // Halfway from opaque white to (0, 0, 1, 0.5).
  EXPECT_EQ(dab->color, (Color{0.5f, 0.5f, 1, 0.75f}));
  Object::Destroy(dab->gameObject());
  Frames(10);  // the tween dies with its target
}

TEST_F(UITweensTest, SliderValueIsClampedAndCanBeStopped) {
  auto* slider = Add<Slider>(UITest::Box("progressionGauge", 0, 0, 100, 10));
  slider->SetMaxValue(4);
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  UITweens::Value(slider, 1, 0.25f).SetEase(Ease::Linear);
  Frames(10);
  EXPECT_NEAR(slider->value(), 0.4f, 1e-5f);
  // A new step stops the running fill where it is and adds one.
  Tweens::Kill(slider);
  UITweens::Value(slider, slider->value() + 1, 0.25f);
  Frames(25);
  // The fill was stopped at 0.4, and one more makes 1.4.
  EXPECT_NEAR(slider->value(), 1.4f, 1e-5f);
  UITweens::Value(slider, 10, 0.1f);
  Frames(10);
  // The target of 10 lies above the maximum, so the slider ends at 4.
  EXPECT_EQ(slider->value(), 4);
  EXPECT_FALSE(seen.empty());
}

TEST_F(UITweensTest, CounterWritesThousandsSeparators) {
  auto* label = Add<Text>(UITest::Box("tGold", 0, 0, 100, 30));
  UITweens::Counter(label, 0, 12345, 0.5f);
  Frames(50);
  EXPECT_EQ(label->text, "12,345");
  // A null target gives a handle that tests false and logs an error.
  EXPECT_FALSE(UITweens::Counter(nullptr, 0, 1, 1));
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "UITweens::Counter: the target is missing"));
}

}  // namespace
}  // namespace EngineTesting
