#include "UI/Slider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/UI/UITestSupport.h"

using namespace Engine;

namespace EngineTesting {
namespace {

class SliderTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    auto* rt = UITest::Box("sTimer", 100, 100, 200, 20);
    Add<Image>(rt);  // the background takes the presses
    slider = Add<Slider>(rt);
    auto* area = GameObject::CreateWith<RectTransform>("Fill Area", rt);
    auto* areaRect = static_cast<RectTransform*>(area->transform());
    areaRect->SetAnchors({0, 0}, {1, 1});
    areaRect->SetSizeDelta({0, 0});
    auto* fill = GameObject::CreateWith<RectTransform>("Fill", areaRect);
    fillRect = static_cast<RectTransform*>(fill->transform());
    fillRect->SetSizeDelta({0, 0});
    Add<Image>(fillRect);
    slider->fillRect = fillRect;
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
  }
  Slider* slider = nullptr;
  RectTransform* fillRect = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, ValueStaysWithinItsBounds) {
  slider->SetMaxValue(5);
  struct Case {
    float set, expected;
  } cases[] = {{2.5f, 2.5f}, {7, 5}, {-1, 0}, {NAN, 0}, {5, 5}};
  for (const auto& c : cases) {
    slider->SetValue(c.set);
    EXPECT_EQ(slider->value(), c.expected) << c.set;
  }
  // Lowering the maximum below the value pulls the value down with it.
  slider->SetMaxValue(4);
  EXPECT_EQ(slider->value(), 4);
  slider->SetWholeNumbers(true);
  slider->SetValue(2.5f);  // halves go to the even neighbour
  EXPECT_EQ(slider->value(), 2);
  EXPECT_EQ(changes, (std::vector<float>{2.5f, 5, 0, 5, 4, 2}));
  slider->SetValueWithoutNotify(3);
  EXPECT_EQ(changes.size(), 6u);
}

TEST_F(SliderTest, TheFillFollowsTheValue) {
  slider->SetMaxValue(4);
  slider->SetValue(1);
  EXPECT_EQ(fillRect->anchorMax(), (Vector2{0.25f, 1}));
  EXPECT_NEAR(fillRect->worldRect().width, 50, 1e-3f);
  auto* image = fillRect->GetComponent<Image>();
  image->type = Image::Type::Filled;
  slider->SetValue(3);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.75f);
  slider->SetMaxValue(0);  // an empty range shows an empty bar
  EXPECT_FLOAT_EQ(image->fillAmount, 0);
}

// What the slider finds on its fill and its own object is looked up again
// whenever it can have changed: a fill gaining, losing or swapping its Image,
// another fill, a graphic added after the widget.
TEST_F(SliderTest, AFillImageOrGraphicAddedLaterIsFound) {
  auto* bare =
      static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Bare", fillRect->parent())->transform());
  slider->fillRect = bare;
  slider->SetValue(0.5f);
  Frames(1);
  EXPECT_EQ(bare->anchorMax(), (Vector2{0.5f, 1}));
  auto* first = Add<Image>(bare);
  first->type = Image::Type::Filled;
  slider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(first->fillAmount, 0.25f);
  Object::DestroyImmediate(first);
  auto* second = Add<Image>(bare);
  second->type = Image::Type::Filled;
  slider->SetValue(0.75f);
  EXPECT_FLOAT_EQ(second->fillAmount, 0.75f);
  slider->fillRect = fillRect;
  fillRect->GetComponent<Image>()->type = Image::Type::Filled;
  slider->SetValue(0.5f);
  EXPECT_FLOAT_EQ(fillRect->GetComponent<Image>()->fillAmount, 0.5f);

  auto* gauge = Add<Slider>(UITest::Box("sGauge", 100, 300, 200, 20));
  gauge->colors.disabledColor = {1, 0, 0, 1};  // a gauge is not interactable
  Frames(2);
  auto* late = Add<Image>(static_cast<RectTransform*>(gauge->transform()));
  Frames(1);
  EXPECT_EQ(late->tint, (Color{1, 0, 0, 1}));
}

TEST_F(SliderTest, DragsMoveItOnlyWhenInteractable) {
  Press({250, 110});
  Release({250, 110});
  EXPECT_EQ(slider->value(), 0);  // a gauge by default
  slider->interactable = true;
  Press({250, 110});
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  engine->input().QueueMove({150, 110});
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  engine->input().QueueMove({900, 110});  // beyond the end: clamped
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 1);
  Release({900, 110});
}

}  // namespace
}  // namespace EngineTesting
