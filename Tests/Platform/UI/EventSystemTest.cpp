#include "UI/EventSystem.h"

#include <gtest/gtest.h>

#include "Platform/UI/UITestSupport.h"
#include "UI/Button.h"
#include "UI/Text.h"

using namespace Engine;

namespace EngineTesting {
namespace {

using EventSystemTest = UITest;

// Of the enabled event systems, the one enabled first routes the pointer;
// when it is disabled or destroyed the next takes over, and a click is
// routed once whichever it is.
TEST_F(EventSystemTest, TheFirstEnabledSystemRoutesThePointerAndTheNextTakesOver) {
  auto* rt = Box("bPlay", 100, 100, 100, 50);
  Add<Image>(rt);
  int clicks = 0;
  Add<Button>(rt)->onClick.AddListener([&clicks] { ++clicks; });
  auto* first = canvasObject->GetComponent<EventSystem>();
  auto* secondObject = GameObject::Create("Second EventSystem");
  auto* second = secondObject->AddComponent<EventSystem>();
  EXPECT_EQ(EventSystem::Find(), first);
  Tap({150, 125});
  EXPECT_EQ(clicks, 1);

  first->SetEnabled(false);
  EXPECT_EQ(EventSystem::Find(), second);
  Tap({150, 125});
  EXPECT_EQ(clicks, 2);

  first->SetEnabled(true);  // now behind the second
  EXPECT_EQ(EventSystem::Find(), second);
  Object::Destroy(secondObject);
  Frames(1);
  EXPECT_EQ(EventSystem::Find(), first);
  Tap({150, 125});
  EXPECT_EQ(clicks, 3);

  canvasObject->SetActive(false);
  EXPECT_EQ(EventSystem::Find(), nullptr);
}

// The topmost target is the first of RaycastAll's list, at every point of
// a layered screen: two canvases out of hierarchy order, overlapping
// siblings and children, a text, and targets that are switched off,
// inactive, not raycast targets or beside a graphic that is.
TEST_F(EventSystemTest, TheTopmostTargetIsTheFirstOfAllHitsEverywhere) {
  Add<Image>(Box("Back", 0, 0, 400, 300));
  auto* panel = Box("Panel", 50, 50, 200, 150);
  Add<Image>(panel);
  Add<Image>(Box("Child", panel, 20, 20, 60, 60));
  Add<Image>(Box("Late", panel, 40, 40, 200, 40));
  Add<Text>(Box("Label", panel, 0, 100, 120, 30));
  Add<Image>(Box("Off", panel, 0, 0, 300, 300))->SetEnabled(false);
  Add<Image>(Box("Deaf", panel, 0, 0, 300, 300))->raycastTarget = false;
  auto* hidden = Box("Hidden", 150, 150, 100, 100);
  Add<Image>(hidden);
  hidden->gameObject()->SetActive(false);
  // A canvas made later but drawn below the first one.
  GameObject* lowObject = GameObject::CreateWith<RectTransform>("Low");
  lowObject->AddComponent<Canvas>()->sortingOrder = -1;
  Add<Image>(Box("LowBox", lowObject->transform(), 300, 200, 100, 100));
  // One above both.
  GameObject* highObject = GameObject::CreateWith<RectTransform>("High");
  highObject->AddComponent<Canvas>()->sortingOrder = 5;
  auto* high = Box("HighBox", highObject->transform(), 100, 0, 80, 80);
  Add<Image>(high)->raycastTarget = false;
  Add<Image>(Box("HighInner", high, 10, 10, 30, 30));
  Frames(1);
  int hits = 0;
  for (float x = 5; x < 400; x += 10)
    for (float y = 5; y < 300; y += 10) {
      const std::vector<Graphic*> all = EventSystem::RaycastAll({x, y});
      Graphic* topmost = EventSystem::RaycastTopmost({x, y});
      ASSERT_EQ(topmost, all.empty() ? nullptr : all.front()) << x << ", " << y;
      hits += topmost != nullptr;
    }
  EXPECT_GT(hits, 0);
}

}  // namespace
}  // namespace EngineTesting
