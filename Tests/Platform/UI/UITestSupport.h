#pragma once

#include <string>

#include "Core/GameObject.h"
#include "Render/Screen.h"
#include "Support/EngineTest.h"
#include "UI/Canvas.h"
#include "UI/EventSystem.h"
#include "UI/Image.h"
#include "UI/RectTransform.h"

namespace EngineTesting {

// An engine with a screen of a known size, an overlay canvas without a
// scaler (one canvas unit is one pixel) and an event system.
class UITest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::Screen::SetResolution(400, 300);
    engine->scenes().NewScene("UITest");
    canvasObject = Engine::GameObject::CreateWith<Engine::RectTransform>("Canvas");
    canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvasObject->AddComponent<Engine::EventSystem>();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Engine::Screen::SetResolution(1080, 2340);
  }

  Engine::RectTransform* canvasRect() const { return static_cast<Engine::RectTransform*>(canvasObject->transform()); }

  // A rectangle under `parent` (the canvas when null) with point anchors at
  // the lower-left corner and a lower-left pivot: `x`, `y` are its corner's
  // offset from the parent's lower-left corner.
  static Engine::RectTransform* Box(const std::string& name, Engine::Transform* parent, float x, float y, float w,
                                    float h) {
    auto* go = Engine::GameObject::CreateWith<Engine::RectTransform>(name, parent);
    auto* rt = static_cast<Engine::RectTransform*>(go->transform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return rt;
  }
  Engine::RectTransform* Box(const std::string& name, float x, float y, float w, float h) {
    return Box(name, canvasRect(), x, y, w, h);
  }
  template <class T>
  static T* Add(Engine::RectTransform* rt) {
    return rt->gameObject()->AddComponent<T>();
  }

  void Press(Engine::Vector2 p) {
    engine->input().QueueDown(p);
    Frames(1);
  }
  void Release(Engine::Vector2 p) {
    engine->input().QueueUp(p);
    Frames(1);
  }
  void Tap(Engine::Vector2 p) {
    engine->input().QueueDown(p);
    engine->input().QueueUp(p);
    Frames(1);
  }

  Engine::GameObject* canvasObject = nullptr;
  Engine::Canvas* canvas = nullptr;
};

}  // namespace EngineTesting
