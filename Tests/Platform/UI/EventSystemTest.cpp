#include "UI/EventSystem.h"

#include <gtest/gtest.h>

#include "Platform/UI/UITestSupport.h"
#include "UI/Button.h"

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

}  // namespace
}  // namespace EngineTesting
