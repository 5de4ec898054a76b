#pragma once

#include "Core/Ref.h"
#include "Core/Vector2.h"
#include "Core/Vector3.h"
#include "Frame/TrelvoBehaviour.h"
#include "Render/Camera.h"
#include "Render/Ray.h"

namespace InkDojo {

// The game's camera component: the shared camera reference, the moves
// between the dojo view and the fight view, the screen/world conversions and
// a shake. Conversions go through trelvoCamera unless a camera is given.
class Cam : public TrelvoBehaviour {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::GAME_INSTANCE;
  static constexpr float MOVE_DURATION = 0.25f;
  static constexpr int SHAKE_VIBRATO = 30;
  static constexpr float SHAKE_RANDOMNESS = 90.0f;

  Engine::Ref<Engine::Camera> trelvoCamera;
  Engine::Vector3 cameraPositionOnDojo;
  Engine::Vector3 cameraPositionOnFight;

  // Tweens the shared camera's position to the dojo or the fight view.
  void SetCameraPosition(bool isDojo);
  void CamShake(float strength, float duration);

  Engine::Vector2 WorldToScreenPoint(Engine::Vector3 pos) const;
  static Engine::Vector2 WorldToScreenPoint(const Engine::Camera& camera, Engine::Vector3 pos);
  Engine::Vector3 ScreenToWorldPoint(Engine::Vector3 pos) const;
  static Engine::Vector3 ScreenToWorldPoint(const Engine::Camera& camera, Engine::Vector3 pos);
  Engine::Ray ScreenPointToRay(Engine::Vector3 pos) const;
  static Engine::Ray ScreenPointToRay(const Engine::Camera& camera, Engine::Vector3 pos);

  int HookOrder() const override { return HOOK_ORDER; }
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;

 private:
  // trelvoCamera, or (logged once per call) the main camera when it is unset.
  const Engine::Camera* Camera() const;
};

}  // namespace InkDojo
