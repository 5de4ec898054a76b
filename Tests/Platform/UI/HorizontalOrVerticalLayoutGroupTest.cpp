#include "UI/HorizontalOrVerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>

#include "Platform/UI/UITestSupport.h"
#include "UI/HorizontalLayoutGroup.h"
#include "UI/LayoutElement.h"
#include "UI/VerticalLayoutGroup.h"

using namespace Engine;

namespace EngineTesting {
namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

class LayoutGroupTest : public UITest {
 protected:
  std::vector<RectTransform*> Children(RectTransform* parent, int n, float w, float h) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < n; ++i) out.push_back(UITest::Box(fmt::format("c{}", i), parent, 0, 0, w, h));
    return out;
  }
};

TEST_F(LayoutGroupTest, SeparatorsKeepTheirSizeInEvenSlots) {
  auto* gauge = UITest::Box("separatorParent", 0, 100, 400, 20);
  auto* group = Add<HorizontalLayoutGroup>(gauge);
  group->childControlWidth = false;
  group->childControlHeight = false;
  group->childAlignment = TextAnchor::MiddleCenter;
  auto seps = Children(gauge, 4, 10, 20);
  Frames(1);
  for (int i = 0; i < 4; ++i) ExpectRect(seps[i]->worldRect(), 45 + 100.0f * i, 100, 10, 20);
  // One more separator next frame: the slots shrink to fit five.
  seps.push_back(UITest::Box("c4", gauge, 0, 0, 10, 20));
  Frames(1);
  ExpectRect(seps[0]->worldRect(), 35, 100, 10, 20);
  ExpectRect(seps[4]->worldRect(), 355, 100, 10, 20);
}

TEST_F(LayoutGroupTest, ControlledChildrenShareTheRowAfterPaddingAndSpacing) {
  auto* row = UITest::Box("row", 0, 0, 400, 100);
  auto* group = Add<HorizontalLayoutGroup>(row);
  group->padding = {10, 10, 5, 15};
  group->spacing = 5;
  auto kids = Children(row, 3, 1, 1);
  // A flexible weight of 2 takes twice the share of the others.
  Add<LayoutElement>(kids[1])->flexibleWidth = 2;
  group->ApplyLayout();
  // 380 wide less 10 of spacing: 370 by weights 1 : 2 : 1.
  ExpectRect(kids[0]->worldRect(), 10, 15, 92.5f, 80);
  ExpectRect(kids[1]->worldRect(), 107.5f, 15, 185, 80);
  ExpectRect(kids[2]->worldRect(), 297.5f, 15, 92.5f, 80);
  // Inactive and ignored children take no room.
  kids[1]->gameObject()->SetActive(false);
  Add<LayoutElement>(kids[2])->ignoreLayout = true;
  group->ApplyLayout();
  ExpectRect(kids[0]->worldRect(), 10, 15, 380, 80);
}

TEST_F(LayoutGroupTest, AColumnOfPreferredHeightsAlignedAndShrunk) {
  auto* column = UITest::Box("column", 0, 0, 200, 300);
  auto* group = Add<VerticalLayoutGroup>(column);
  group->childForceExpandHeight = false;
  group->childForceExpandWidth = false;
  group->childAlignment = TextAnchor::MiddleCenter;
  group->spacing = 10;
  auto kids = Children(column, 2, 1, 1);
  auto* a = Add<LayoutElement>(kids[0]);
  a->preferredWidth = 100;
  a->preferredHeight = 40;
  a->minHeight = 20;
  auto* b = Add<LayoutElement>(kids[1]);
  b->preferredWidth = 300;  // wider than the column: capped to it
  b->preferredHeight = 60;
  b->minHeight = 20;
  group->ApplyLayout();
  // 110 high block centred in 300: the top at 205.
  ExpectRect(kids[0]->worldRect(), 50, 165, 100, 40);
  ExpectRect(kids[1]->worldRect(), 0, 95, 200, 60);

  // Less room than preferred: sizes go towards their minimums.
  // 70 of room where the minimums need 50 and the preferred sizes 110: a
  // third of the way from each minimum to its preferred size.
  column->SetSizeDelta({200, 70});
  group->ApplyLayout();
  EXPECT_NEAR(kids[0]->worldRect().height, 20 + 20 / 3.0f, 1e-3f);
  EXPECT_NEAR(kids[1]->worldRect().height, 20 + 40 / 3.0f, 1e-3f);
  EXPECT_NEAR(kids[0]->worldRect().yMax(), 70, 1e-3f);
}

// A frame that changes nothing the layout reads leaves it alone; each of
// these changes, made between two frames, is laid out in the next one.
TEST_F(LayoutGroupTest, EveryChangeItReadsIsLaidOutTheNextFrame) {
  using Group = HorizontalLayoutGroup;
  using Kids = std::vector<RectTransform*>;
  struct Case {
    const char* what;
    std::function<void(Group&, Kids&)> change;
    float firstWidth;  // of the first child, after the change
    float firstLeft = 0;
  };
  // Three controlled children share 300 by weights 2 : 1 : 1 until the change.
  const Case cases[] = {
      {"a layout element's wish changes",
       [](Group&, Kids& kids) { kids[0]->GetComponent<LayoutElement>()->flexibleWidth = 4; }, 200},
      {"a layout element is added", [](Group&, Kids& kids) { Add<LayoutElement>(kids[1])->flexibleWidth = 4; },
       600 / 7.0f},
      {"a layout element is disabled",
       [](Group&, Kids& kids) { kids[0]->GetComponent<LayoutElement>()->SetEnabled(false); }, 100},
      {"a child goes inactive", [](Group&, Kids& kids) { kids[2]->gameObject()->SetActive(false); }, 200},
      {"a child is added", [](Group&, Kids& kids) { kids.push_back(Box("c3", kids[0]->parent(), 0, 0, 1, 1)); }, 120},
      {"the group is resized",
       [](Group& g, Kids&) {
         static_cast<RectTransform*>(g.transform())->SetSizeDelta({600, 100});
       },
       300},
      {"a setting changes", [](Group& g, Kids&) { g.spacing = 30; }, 120},
      {"game code moves a child",
       [](Group&, Kids& kids) {
         kids[0]->SetSizeDelta({5, 5});
       },
       150},
      {"game code places a child",
       [](Group&, Kids& kids) {
         kids[0]->SetAnchoredPosition({40, 0});
       },
       150},
      {"a child is destroyed", [](Group&, Kids& kids) { Object::DestroyImmediate(kids[2]->gameObject()); }, 200},
      {"a child moves to another parent",
       [](Group&, Kids& kids) { kids[1]->SetParent(kids[1]->parent()->parent(), false); }, 200},
      {"a child moves to the end", [](Group&, Kids& kids) { kids[0]->SetAsLastSibling(); }, 150, 150},
      {"a layout element is destroyed",
       [](Group&, Kids& kids) { Object::DestroyImmediate(kids[0]->GetComponent<LayoutElement>()); }, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* row = Box("row", 0, 0, 300, 100);
    auto* group = Add<HorizontalLayoutGroup>(row);
    auto kids = Children(row, 3, 1, 1);
    Add<LayoutElement>(kids[0])->flexibleWidth = 2;
    Frames(2);
    ASSERT_NEAR(kids[0]->worldRect().width, 150, 1e-3f);
    c.change(*group, kids);
    Frames(1);
    EXPECT_NEAR(kids[0]->worldRect().width, c.firstWidth, 1e-3f);
    EXPECT_NEAR(kids[0]->worldRect().height, 100, 1e-3f);
    EXPECT_NEAR(kids[0]->worldRect().x, c.firstLeft, 1e-3f);
    Object::DestroyImmediate(row->gameObject());
  }
}

// The group's rectangle is made by the objects above it: a change there,
// however far up, reaches the children the next frame.
TEST_F(LayoutGroupTest, ChangesAboveTheGroupAreLaidOutTheNextFrame) {
  auto* outer = Box("outer", 0, 0, 300, 100);
  auto* holder = Box("holder", outer, 0, 0, 300, 100);
  holder->SetAnchors({0, 0}, {1, 1});
  holder->SetSizeDelta({0, 0});
  auto* row = Box("row", holder, 0, 0, 0, 0);
  row->SetAnchors({0, 0}, {1, 1});
  Add<HorizontalLayoutGroup>(row);
  auto kids = Children(row, 2, 1, 1);
  auto* other = Box("other", 0, 0, 80, 50);
  const struct {
    const char* what;
    std::function<void()> change;
    float width;  // of each child, after the change
  } cases[] = {
      {"the first frame", [] {}, 150},
      {"the parent resized",
       [&] {
         holder->SetSizeDelta({-100, 0});
       },
       100},
      {"the grandparent resized",
       [&] {
         outer->SetSizeDelta({500, 100});
       },
       200},
      {"moved under another parent", [&] { row->SetParent(other, false); }, 40},
      {"the new parent resized",
       [&] {
         other->SetSizeDelta({120, 50});
       },
       60},
      {"the old parent resized",
       [&] {
         holder->SetSizeDelta({0, 0});
       },
       60},
      {"back under a stretched parent", [&] { row->SetParent(holder, false); }, 250},
      {"the screen resized under a stretched parent",
       [&] {
         outer->SetAnchors({0, 0}, {1, 1});
         outer->SetSizeDelta({0, 0});
         Frames(1);
         Screen::SetResolution(600, 300);
       },
       300},
  };
  for (const auto& c : cases) {
    c.change();
    Frames(1);
    EXPECT_NEAR(kids[0]->worldRect().width, c.width, 1e-3f) << c.what;
    EXPECT_NEAR(kids[1]->worldRect().width, c.width, 1e-3f) << c.what;
  }
}

}  // namespace
}  // namespace EngineTesting
