#include "MiniGame/TrackMouse.h"

#include <cstring>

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

namespace {
bool SameBits(Engine::Vector2 a, Engine::Vector2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

void TrackMouse::FollowPointer(Engine::Vector2 screenPoint) {
  Engine::Transform* self = transform();
  const Engine::Transform* canvasTransform = myCanvas->transform();
  // A screen overlay has no camera; a canvas in the world is seen through
  // the main one.
  const bool overlay = myCanvas->renderMode == Engine::Canvas::RenderMode::ScreenSpaceOverlay;
  // Nothing it reads has changed: the same local position is written again,
  // as SetPosition would, without climbing the hierarchy four times. Only
  // an overlay's point depends on nothing else (a camera's would).
  const Engine::Transform* parent = self->parent();
  if (overlay && SameBits(screenPoint, _followed.screenPoint) && _followed.canvas.Matches(canvasTransform) &&
      (parent == canvasTransform ? _followed.underCanvas : _followed.parent.Matches(parent))) {
    if (_followed.found) self->SetLocalPosition(_followed.local);
    return;
  }
  const Engine::Camera* camera = overlay ? nullptr : Engine::Camera::main();
  Engine::Vector2 local;
  const bool found = Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(myCanvas->rectTransform(),
                                                                                      screenPoint, camera, local);
  if (found) self->SetPosition(canvasTransform->TransformPoint({local.x, local.y, 0}));
  if (!overlay) return;
  _followed.screenPoint = screenPoint;
  _followed.found = found;
  _followed.local = self->localPosition();
  _followed.canvas.Take(canvasTransform);
  // Under the canvas itself (where Start puts it) the canvas's stamp covers the parent.
  _followed.underCanvas = parent == canvasTransform;
  if (_followed.underCanvas)
    _followed.parent.Clear();
  else
    _followed.parent.Take(parent);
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
