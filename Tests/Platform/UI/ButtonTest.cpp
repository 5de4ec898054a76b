#include "UI/Button.h"

#include <gtest/gtest.h>

#include "Core/Scene.h"
#include "Input/InputScript.h"
#include "Platform/UI/UITestSupport.h"
#include "UI/RectTransformUtility.h"

using namespace Engine;

namespace EngineTesting {
namespace {

class ButtonTest : public UITest {
 protected:
  Button* MakeButton(const std::string& name, float x, float y, float w, float h, Transform* parent = nullptr) {
    auto* rt = UITest::Box(name, parent ? parent : canvasRect(), x, y, w, h);
    Add<Image>(rt);
    auto* b = Add<Button>(rt);
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  std::vector<std::string> clicks;
};

TEST_F(ButtonTest, AClickIsAPressAndAReleaseOverTheSameButton) {
  MakeButton("bPlay", 100, 100, 100, 50);
  Tap({150, 125});
  EXPECT_EQ(clicks, (std::vector<std::string>{"bPlay"}));

  clicks.clear();
  Press({10, 10});  // outside
  Release({150, 125});
  Press({150, 125});
  Release({10, 10});  // dragged off before letting go
  EXPECT_TRUE(clicks.empty());

  // Leaving and coming back before the release still clicks.
  Press({150, 125});
  engine->input().QueueMove({10, 10});
  Frames(1);
  Release({110, 110});
  EXPECT_EQ(clicks, (std::vector<std::string>{"bPlay"}));
}

TEST_F(ButtonTest, ADisabledButtonNeverClicksAndShowsTheDisabledTint) {
  Button* b = MakeButton("bPlay", 100, 100, 100, 50);
  b->interactable = false;
  Tap({150, 125});
  auto* image = b->GetComponent<Image>();
  EXPECT_EQ(image->tint, b->colors.disabledColor);
  // Pressed while disabled, enabled before the release.
  Press({150, 125});
  b->interactable = true;
  Release({150, 125});
  // Pressed while enabled, disabled before the release.
  Press({150, 125});
  EXPECT_EQ(image->tint, b->colors.pressedColor);
  b->interactable = false;
  Release({150, 125});
  EXPECT_TRUE(clicks.empty());
  b->interactable = true;
  Frames(1);
  EXPECT_EQ(image->tint, Color::White());
  // The tint multiplies the colour game code sets.
  image->color = Color(0.7f, 0.7f, 0.7f, 1);
  EXPECT_EQ(image->drawColor(), (Color{0.7f, 0.7f, 0.7f, 1}));
}

TEST_F(ButtonTest, TheTopmostRaycastTargetGetsThePress) {
  MakeButton("below", 100, 100, 100, 50);
  MakeButton("above", 150, 100, 100, 50);  // a later sibling: drawn on top
  Tap({175, 125});
  Tap({110, 125});
  EXPECT_EQ(clicks, (std::vector<std::string>{"above", "below"}));

  // An image that is not a raycast target lets presses through; one that is
  // blocks them although it has no handler.
  clicks.clear();
  auto* glass = UITest::Box("glass", 0, 0, 400, 300);
  Add<Image>(glass)->raycastTarget = false;
  Tap({110, 125});
  Add<Image>(UITest::Box("wall", 0, 0, 400, 300));
  Tap({110, 125});
  EXPECT_EQ(clicks, (std::vector<std::string>{"below"}));

  // A canvas with a higher sorting order is above, whatever the scene order.
  clicks.clear();
  auto* popupObject = GameObject::CreateWith<RectTransform>("Popup");
  popupObject->AddComponent<Canvas>()->sortingOrder = 5;
  canvas->sortingOrder = 1;
  MakeButton("popup", 100, 100, 50, 50, popupObject->transform());
  Tap({110, 125});
  EXPECT_EQ(clicks, (std::vector<std::string>{"popup"}));
  // An inactive object takes nothing.
  popupObject->SetActive(false);
  Tap({110, 125});
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ButtonTest, PressesOnAnIconReachTheButtonBelowIt) {
  Button* b = MakeButton("bSetting", 100, 100, 100, 50);
  Add<Image>(UITest::Box("Icon", b->transform(), 10, 10, 20, 20));
  Tap({115, 115});
  EXPECT_EQ(clicks, (std::vector<std::string>{"bSetting"}));
  EXPECT_TRUE(canvasObject->GetComponent<EventSystem>()->IsPointerOverUI());
  Tap({5, 5});
  EXPECT_FALSE(canvasObject->GetComponent<EventSystem>()->IsPointerOverUI());
}

TEST_F(ButtonTest, ListenersRunInOrderAndCanBeRemoved) {
  Button* b = MakeButton("bNext", 0, 0, 50, 50);
  std::vector<int> order;
  auto first = b->onClick.AddListener([&] { order.push_back(1); });
  b->onClick.AddListener([&] { order.push_back(2); });
  Tap({25, 25});
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(b->onClick.RemoveListener(first));
  EXPECT_FALSE(b->onClick.RemoveListener(first));
  Tap({25, 25});
  EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
  b->onClick.RemoveAllListeners();
  Tap({25, 25});
  EXPECT_EQ(order.size(), 3u);
  EXPECT_EQ(clicks.size(), 2u);  // the fixture's listener went with them

  // A listener that destroys the button at once: the later ones still run.
  b->onClick.AddListener([b] { Object::DestroyImmediate(b->gameObject()); });
  b->onClick.AddListener([&] { order.push_back(4); });
  Tap({25, 25});
  EXPECT_EQ(order.back(), 4);
}

TEST_F(ButtonTest, AScriptedTapOnAScenePathClicksThatButton) {
  auto* menu = UITest::Box("MenuHome", 0, 0, 400, 300);
  MakeButton("bPlay", 200, 20, 100, 40, menu);
  auto script = InputScript::Parse("f1 tap Canvas/MenuHome/bPlay\n");
  script.SetResolver(RectTransformUtility::ScreenCenterOf);
  engine->beforeInput = [&](int64_t frame, int64_t us) { script.Feed(engine->input(), frame, us); };
  Frames(2);
  EXPECT_EQ(clicks, (std::vector<std::string>{"bPlay"}));
}

TEST_F(ButtonTest, AClickThatLoadsASceneFinishesItsFrameInTheOldOne) {
  Button* b = MakeButton("bPlay", 100, 100, 100, 50);
  Ref<Button> button(b);
  engine->scenes().SetBuilder(
      [](const std::string& name, Scene&) { return GameObject::Create(name + "Root") != nullptr; });
  bool aliveAfterTheCall = false;
  b->onClick.AddListener([&] {
    engine->scenes().LoadScene("Next");
    aliveAfterTheCall = static_cast<bool>(button);
  });
  Tap({150, 125});
  EXPECT_EQ(clicks, (std::vector<std::string>{"bPlay"}));
  EXPECT_TRUE(aliveAfterTheCall) << "the load waits for the end of the frame";
  EXPECT_FALSE(button);
  EXPECT_EQ(engine->scenes().activeScene()->name, "Next");
  EXPECT_NE(engine->scenes().activeScene()->Find("NextRoot"), nullptr);
}

}  // namespace
}  // namespace EngineTesting
