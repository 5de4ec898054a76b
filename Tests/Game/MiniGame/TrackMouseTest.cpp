/*
 * Checks that an object with TrackMouse is put back on the pointer within one frame, whatever
 * happened to its transform or its parents. The fixture builds a canvas with a finger and an
 * offset object as siblings, and the test then changes the hierarchy step by step and compares
 * world positions.
 */
#include "MiniGame/TrackMouse.h"

#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Input/Input.h"
#include "Support/EngineTest.h"
#include "UI/Canvas.h"
#include "UI/RectTransform.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;

class TrackMouseTest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::GameObject* canvasObject = Engine::GameObject::CreateWith<Engine::RectTransform>("Canvas");
    canvas = canvasObject->AddComponent<Engine::Canvas>();
    offset = Engine::GameObject::CreateWith<Engine::RectTransform>("Offset", canvasObject->transform())->transform();
    // The shift makes the offset object differ from the canvas, so hanging the finger under it
    // matters.
    offset->SetLocalPosition({50, 0, 0});
    finger = Engine::GameObject::CreateWith<Engine::RectTransform>("Finger", canvasObject->transform())->transform();
    finger->gameObject()->AddComponent<InkDojo::TrackMouse>()->myCanvas = canvas;
  }

  void ExpectOnPointer(Vector2 p, const char* when) {
    const Vector3 at = finger->position();
    EXPECT_NEAR(at.x, p.x, 1e-3) << when;
    EXPECT_NEAR(at.y, p.y, 1e-3) << when;
  }

  Engine::Canvas* canvas = nullptr;
  Engine::Transform* offset = nullptr;
  Engine::Transform* finger = nullptr;
};

// The finger sits on the pointer every frame, also while the pointer rests
// and what the finger hangs from is moved, turned, scaled or changed.
TEST_F(TrackMouseTest, TheFingerStaysOnARestingPointerWhateverItHangsFrom) {
  const Vector2 p{300, 400};
  // The press is only queued here; the next frame delivers it. No further pointer event is queued
  // until the move to q, so the checks in between pass only if the position is renewed without
  // pointer input.
  engine->input().QueueDown(p);
  Frames(1);
  ExpectOnPointer(p, "pressed");
  Frames(2);
  ExpectOnPointer(p, "resting");
  finger->SetParent(offset, false);
  Frames(1);
  ExpectOnPointer(p, "under another parent");
  offset->SetLocalPosition({120, -30, 0});
  Frames(1);
  ExpectOnPointer(p, "its parent moved");
  offset->SetLocalEulerAngles({0, 0, 30});
  offset->SetLocalScale({2, 2, 1});
  Frames(1);
  ExpectOnPointer(p, "its parent turned and scaled");
  finger->SetParent(canvas->transform(), false);
  Frames(1);
  ExpectOnPointer(p, "back under the canvas");
  // The finger itself moved by someone else is put back on the pointer.
  finger->SetLocalPosition({0, 0, 0});
  Frames(1);
  ExpectOnPointer(p, "moved away");
  const Vector2 q{310, 380};
  engine->input().QueueMove(q);
  Frames(1);
  ExpectOnPointer(q, "pointer moved");
}

}  // namespace
