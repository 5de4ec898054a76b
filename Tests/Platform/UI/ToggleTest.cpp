/*
 * Taps a toggle through the input queue and checks that its state, its check mark and its listener
 * stay in step, and that a toggle which is not interactable ignores taps.
 */
#include "UI/Toggle.h"

#include <gtest/gtest.h>

#include "Platform/UI/UITestSupport.h"

using namespace Engine;

namespace EngineTesting {
namespace {

class ToggleTest : public UITest {};

TEST_F(ToggleTest, ClicksFlipItAndTheCheckMarkFollows) {
  auto* rt = UITest::Box("tgVibration", 0, 0, 50, 50);
  auto* toggle = Add<Toggle>(rt);  // the background comes second: still the tinted graphic
  auto* background = Add<Image>(rt);
  auto* check = Add<Image>(UITest::Box("Checkmark", rt, 10, 10, 30, 30));
  // The mark covers the tapped point (25, 25), so it is kept out of hit testing.
  check->raycastTarget = false;
  toggle->graphic = check;
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  Tap({25, 25});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->enabled());
  Tap({25, 25});
  EXPECT_TRUE(check->enabled());
  toggle->interactable = false;
  Tap({25, 25});
  EXPECT_TRUE(toggle->isOn());
  // The third tap adds no entry.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_EQ(background->tint, toggle->colors.disabledColor);
}

}  // namespace
}  // namespace EngineTesting
