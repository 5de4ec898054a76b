#include "MiniGame/TrackMouse.h"

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Frame/Game.h"
#include "Frame/MenuGame.h"
#include "Input/Input.h"
#include "Render/Camera.h"
#include "Tween/Tweens.h"
#include "UI/RectTransformUtility.h"

namespace InkDojo {

void TrackMouse::Reflect(Engine::Reflector& r) {
  r.Field("myCanvas", myCanvas);
  r.Field("iFinger", iFinger);
}

void TrackMouse::Start() {
  if (myCanvas) return;
  MenuGame* menu = game() ? game()->menuGame.Get() : nullptr;
  Engine::Transform* parent = menu ? menu->transform()->parent() : nullptr;
  Engine::Canvas* canvas = parent ? parent->gameObject()->GetComponent<Engine::Canvas>() : nullptr;
  if (!canvas) {
    Engine::Debug::LogError(gameObject()->Path() + ": no canvas beside the in-game menu; the finger is not shown",
                            this);
    return;
  }
  myCanvas = canvas;
  transform()->SetParent(parent, true);
}

void TrackMouse::FollowPointer(Engine::Vector2 screenPoint) {
  // A screen overlay has no camera; a canvas in the world is seen through
  // the main one.
  const Engine::Camera* camera =
      myCanvas->renderMode == Engine::Canvas::RenderMode::ScreenSpaceOverlay ? nullptr : Engine::Camera::main();
  Engine::Vector2 local;
  if (Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(myCanvas->rectTransform(), screenPoint, camera,
                                                                       local))
    transform()->SetPosition(myCanvas->transform()->TransformPoint({local.x, local.y, 0}));
}

void TrackMouse::Update() {
  if (!myCanvas) return;
  const Engine::Input& input = Engine::Input::Current();
  FollowPointer(input.pointerPosition());
  Engine::Transform* self = transform();
  // Each edge's scale replaces the other's: a press soon after a release
  // must not be hidden by the release's pending end.
  if (input.GetPointerDown()) {
    Engine::Tweens::Kill(self);
    if (iFinger) iFinger->SetEnabled(true);
    Engine::Tweens::Scale(self, PRESSED_SCALE, SCALE_DURATION);
  }
  if (input.GetPointerUp()) {
    Engine::Tweens::Kill(self);
    Engine::Ref<Engine::Image> finger = iFinger;
    Engine::Tweens::Scale(self, RELEASED_SCALE, SCALE_DURATION).OnComplete([finger] {
      if (finger) finger->SetEnabled(false);
    });
  }
}

}  // namespace InkDojo
