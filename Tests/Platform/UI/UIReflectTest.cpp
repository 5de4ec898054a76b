// Loading and cloning UI objects through the engine's reflection.
#include <gtest/gtest.h>

#include "App/Debug.h"
#include "Core/Instantiator.h"
#include "Core/Prefab.h"
#include "Platform/UI/UITestSupport.h"
#include "UI/Button.h"
#include "UI/CanvasScaler.h"
#include "UI/Dropdown.h"
#include "UI/Slider.h"
#include "UI/Text.h"

using namespace Engine;

namespace EngineTesting {
namespace {

// The engine registers the UI types itself.
class UIReflectTest : public UITest {
 protected:
  // Messages of the captured log entries above Info level. The base fixture clears the capture
  // before each test, so an empty list means that nothing in this test, loading included, logged a
  // warning or an error.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& e : Debug::Captured())
      if (e.level != LogLevel::Info) out.push_back(e.message);
    return out;
  }
};

// Loads a small menu from JSON and checks that rectangles, enums, nested colours and references
// arrive in the live components.
TEST_F(UIReflectTest, APrefabOfWidgetsLoadsItsRectanglesAndReferences) {
  // References are paths of object names, with a component name where a component is meant. The
  // slider names its Fill child, which is declared after it, so the reference can only be resolved
  // once the children exist.
  Prefab prefab(Json::parse(R"({ "name": "MenuWin",
    "rectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40] },
    "components": [ { "type": "Image", "color": [0, 0, 0, 0.5], "raycastTarget": false } ],
    "children": [
      { "name": "bNext",
        "rectTransform": { "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                           "anchoredPosition": [0, 10], "sizeDelta": [120, 40] },
        "components": [ { "type": "Image", "imageType": "Filled", "fillAmount": 0.5 },
                        { "type": "Button", "interactable": false, "targetGraphic": { "ref": "bNext", "component": "Image" },
                          "colors": { "pressedColor": [0.5, 0.5, 0.5, 1] } } ] },
      { "name": "tResults",
        "rectTransform": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 60] },
        "components": [ { "type": "Text", "text": "<color=#FFFF00>12</color> GOLD", "fontSize": 30,
                          "alignment": "MiddleCenter", "horizontalOverflow": "Overflow" } ] },
      { "name": "sGauge",
        "rectTransform": { "anchoredPosition": [0, 0], "sizeDelta": [200, 20] },
        "components": [ { "type": "Slider", "fillRect": { "ref": "sGauge/Fill" }, "maxValue": 4, "value": 9 } ],
        "children": [ { "name": "Fill", "rectTransform": { "sizeDelta": [0, 0] } } ] } ] })"),
                "MenuWin.prefab.json");
  GameObject* menu = Instantiate(prefab, canvasRect());
  ASSERT_NE(menu, nullptr);
  // The message is only evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Errors().empty()) << Errors().front();

  auto* menuRect = dynamic_cast<RectTransform*>(menu->transform());
  ASSERT_NE(menuRect, nullptr);
  Rect r = menuRect->worldRect();
  // The anchors stretch over the 400 by 300 canvas and the size delta takes 40 off each axis: 360
  // by 260, with 20 left on every side.
  EXPECT_EQ(r, (Rect{20, 20, 360, 260}));
  EXPECT_FALSE(menu->GetComponent<Image>()->raycastTarget);

  GameObject* next = menu->transform()->Find("bNext")->gameObject();
  auto* button = next->GetComponent<Button>();
  // The anchor is the middle of the menu's lower edge, (200, 20). Ten units up gives y = 30, and
  // the centred pivot puts the left edge at 200 - 60 = 140.
  EXPECT_EQ(static_cast<RectTransform*>(next->transform())->worldRect(), (Rect{140, 30, 120, 40}));
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(next->GetComponent<Image>()->type, Image::Type::Filled);
  EXPECT_EQ(next->GetComponent<Image>()->fillAmount, 0.5f);
  // The reference must lead to the live Image on the same object.
  EXPECT_EQ(button->targetGraphic.Get(), next->GetComponent<Image>());
  EXPECT_EQ(button->colors.pressedColor, (Color{0.5f, 0.5f, 0.5f, 1}));

  auto* label = menu->transform()->Find("tResults")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(label->horizontalOverflow, Text::HorizontalWrapMode::Overflow);
  // One run for the coloured "12" and one for " GOLD".
  EXPECT_EQ(label->Layout().runs.size(), 2u);

  auto* slider = menu->transform()->Find("sGauge")->gameObject()->GetComponent<Slider>();
  EXPECT_EQ(slider->maxValue(), 4);
  // The 9 in the prefab is limited by the loaded maximum of 4, not by the slider's default maximum
  // of 1.
  EXPECT_EQ(slider->value(), 4);  // clamped as it loads
  // The value equals the maximum, so the fill reaches the full width.
  EXPECT_EQ(slider->fillRect->anchorMax(), (Vector2{1, 1}));
}

TEST_F(UIReflectTest, ACanvasWithItsScalerAndADropDownFromContent) {
  // Replaces the fixture's 400 by 300 before the canvas is created, because the scaler works from
  // the screen size. TearDown sets the resolution again, so this one does not leak into later
  // tests.
  Screen::SetResolution(2340, 1080);
  Prefab prefab(Json::parse(R"({ "name": "SettingCanvas",
    "rectTransform": {},
    "components": [ { "type": "Canvas", "sortingOrder": 20 },
                    { "type": "CanvasScaler", "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0.69 } ],
    "children": [
      { "name": "abDropdown", "rectTransform": { "sizeDelta": [300, 40] },
        "components": [ { "type": "Image" },
                        { "type": "Dropdown", "captionText": { "ref": "abDropdown/Label" }, "value": 1,
                          "options": [ { "text": "control" }, { "text": "B" } ] } ],
        "children": [ { "name": "Label", "rectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                        "components": [ { "type": "Text", "fontSize": 28 } ] } ] } ] })"),
                "SettingCanvas.prefab.json");
  // Instantiated without a parent: this prefab brings its own canvas and is not placed under the
  // fixture's.
  GameObject* root = Instantiate(prefab);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  auto* c = root->GetComponent<Canvas>();
  EXPECT_EQ(c->sortingOrder, 20);
  EXPECT_NEAR(c->scaleFactor(), 0.6477189f, 1e-5f);
  // The canvas rectangle is measured in canvas units, which are screen pixels divided by the scale
  // factor: about 3613 units across 2340 pixels.
  EXPECT_NEAR(c->rectTransform()->rect().width, 2340 / 0.6477189f, 0.05f);
  auto* dd = root->transform()->Find("abDropdown")->gameObject()->GetComponent<Dropdown>();
  ASSERT_EQ(dd->options.size(), 2u);
  EXPECT_EQ(dd->value(), 1);
  // Options count from zero, so value 1 picks "B". The caption must show it straight after
  // loading, without a click.
  EXPECT_EQ(dd->captionText->text, "B");
  // The drop-down sits at the screen's centre, in pixels.
  Rect r = dd->rectTransform()->worldRect();
  EXPECT_NEAR(r.center().x, 1170, 1e-2f);
  // World rectangles are in pixels, so 300 canvas units come out about 194 wide.
  EXPECT_NEAR(r.width, 300 * 0.6477189f, 1e-2f);
}

// A clone given a new parent keeps its offset from the anchor, not its place on the screen, so it
// moves along with the parent.
TEST_F(UIReflectTest, AClonedDabKeepsItsAnchoredPlacementUnderANewParent) {
  auto* container = UITest::Box("brushContainer", 100, 100, 0, 0);
  auto* dab = UITest::Box("BrushDot", container, 0, 0, 30, 30);
  // Box() sets a lower-left pivot; with a centred one the dab's middle lies on its anchored
  // position.
  dab->SetPivot({0.5f, 0.5f});
  dab->SetAnchoredPosition({12, 34});
  Add<Button>(dab);
  auto* image = Add<Image>(dab);
  dab->GetComponent<Button>()->targetGraphic = image;

  auto* other = UITest::Box("other", 300, 200, 50, 50);
  GameObject* clone = Instantiate(dab->gameObject(), other);
  ASSERT_NE(clone, nullptr);
  auto* rt = static_cast<RectTransform*>(clone->transform());
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{12, 34}));
  // The new parent's corner (300, 200) plus the offset (12, 34) is the dab's centre. Half its size
  // of 30 comes off each axis: 312 - 15 = 297 and 234 - 15 = 219.
  EXPECT_EQ(rt->worldRect(), (Rect{297, 219, 30, 30}));
  // The clone's button tints the clone's image.
  EXPECT_EQ(clone->GetComponent<Button>()->targetGraphic.Get(), clone->GetComponent<Image>());
}

}  // namespace
}  // namespace EngineTesting
