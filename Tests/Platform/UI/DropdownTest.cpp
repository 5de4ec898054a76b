/*
 * Drives a drop-down by taps at screen points and checks its value, caption, change events and
 * pop-up list. The fixture builds a three-option drop-down and logs each reported value in a
 * vector, so a test can tell a real choice from a press that changed nothing. The points follow
 * from the box, which spans 100 to 300 across and 200 to 230 up.
 */
#include "UI/Dropdown.h"

#include <gtest/gtest.h>

#include "Platform/UI/UITestSupport.h"
#include "UI/Text.h"

using namespace Engine;

namespace EngineTesting {
namespace {

class DropdownTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    auto* rt = UITest::Box("ddLanguage", 100, 200, 200, 30);
    Add<Image>(rt);
    dropdown = Add<Dropdown>(rt);
    caption = Add<Text>(UITest::Box("Label", rt, 0, 0, 200, 30));
    caption->fontSize = 18;
    dropdown->captionText = caption;
    dropdown->AddOptions({"EN", "FR", "ES"});
    // Added after the options, so the log holds only what the tests cause.
    dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
  }
  Dropdown* dropdown = nullptr;
  Text* caption = nullptr;
  std::vector<int> changes;
};

TEST_F(DropdownTest, ChoosingFromThePopUpList) {
  EXPECT_EQ(caption->text, "EN");
  Tap({200, 215});
  ASSERT_TRUE(dropdown->IsExpanded());
  GameObject* list = dropdown->list();
  ASSERT_EQ(list->Children().size(), 3u);
  // The list hangs below the drop-down, one row per option, in its font.
  auto* item2 = static_cast<RectTransform*>(list->Children()[2]->transform());
  Rect row = item2->worldRect();
  EXPECT_NEAR(row.x, 100, 1e-3f);
  // Rows are 30 high and start under the drop-down's bottom edge at 200, so the third one spans
  // 110 to 140.
  EXPECT_NEAR(row.yMax(), 140, 1e-3f);
  EXPECT_NEAR(row.height, 30, 1e-3f);
  auto* label = list->Children()[2]->GetComponentInChildren<Text>();
  EXPECT_EQ(label->text, "ES");
  EXPECT_EQ(label->fontSize, 18);

  Tap(row.center());
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(caption->text, "ES");
  EXPECT_EQ(changes, (std::vector<int>{2}));
  EXPECT_FALSE(dropdown->IsExpanded());
  // The list counts as closed at once, but its objects are counted only after a frame; the one
  // child left is the drop-down.
  Frames(1);
  EXPECT_EQ(canvasObject->Children().size(), 1u);  // list and blocker are gone
}

TEST_F(DropdownTest, APressOutsideClosesTheListWithoutChoosing) {
  Tap({200, 215});
  ASSERT_TRUE(dropdown->IsExpanded());
  Tap({390, 10});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_TRUE(changes.empty());
  // Choosing the shown option again changes nothing.
  Tap({200, 215});
  // The middle of the first row, which spans 170 to 200: "EN", already the value.
  Tap({200, 185});
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownTest, ValuesAreClampedAndTheListOpensAboveWhenThereIsNoRoomBelow) {
  dropdown->SetValue(7);
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(caption->text, "ES");
  // The drop-down now spans 40 to 70. Three rows need 90 and only 40 is left below, so the list's
  // bottom edge sits at 70, the drop-down's top.
  dropdown->transform()->SetPosition({100, 40, 0});
  Tap({200, 55});
  ASSERT_TRUE(dropdown->IsExpanded());
  auto* listRect = static_cast<RectTransform*>(dropdown->list()->transform());
  EXPECT_NEAR(listRect->worldRect().y, 70, 1e-3f);
  dropdown->gameObject()->SetActive(false);  // hiding the drop-down closes its list
  EXPECT_FALSE(dropdown->IsExpanded());
}

}  // namespace
}  // namespace EngineTesting
