/*
 * Moves and shakes the camera with tweens and converts between screen and world space. Awake
 * registers this component through SetCam, and other behaviours reach it through cam(). The member
 * conversions choose a camera through Camera() on each call, while the static ones use the camera
 * they are handed and need no instance.
 */
#include "Fight/Cam.h"

#include "App/Debug.h"
#include "Core/Reflector.h"
#include "Tween/Tweens.h"

namespace InkDojo {

void Cam::Reflect(Engine::Reflector& r) {
  r.Field("trelvoCamera", trelvoCamera);
  r.Field("cameraPositionOnDojo", cameraPositionOnDojo);
  r.Field("cameraPositionOnFight", cameraPositionOnFight);
}

void Cam::Awake() {
  TrelvoBehaviour::Awake();
  SetCam(this);
}

void Cam::SetCameraPosition(bool isDojo) {
  // The move goes to the registered camera even when called on another Cam; this one is used only
  // if none is registered.
  Cam* shared = cam().Get();
  if (!shared) shared = this;
  Engine::Tweens::Move(shared->transform(), isDojo ? cameraPositionOnDojo : cameraPositionOnFight, MOVE_DURATION);
}

void Cam::CamShake(float strength, float duration) {
  // Unlike SetCameraPosition, this acts on its own transform, not on the one behind cam().
  Engine::Tweens::ShakePosition(transform(), duration, strength, SHAKE_VIBRATO, SHAKE_RANDOMNESS, false, true,
                                Engine::ShakeRandomnessMode::Full);
}

const Engine::Camera* Cam::Camera() const {
  if (trelvoCamera) return trelvoCamera.Get();
  Engine::Debug::LogError("Cam: trelvoCamera is not set; converting with the main camera", this);
  return Engine::Camera::main();
}

Engine::Vector2 Cam::WorldToScreenPoint(Engine::Vector3 pos) const {
  const Engine::Camera* camera = Camera();
  // With no camera at all the result is the zero vector, which a caller cannot tell from a real
  // point at the origin.
  return camera ? WorldToScreenPoint(*camera, pos) : Engine::Vector2{};
}

Engine::Vector2 Cam::WorldToScreenPoint(const Engine::Camera& camera, Engine::Vector3 pos) {
  // The depth in z is dropped, so the result alone is not enough to convert back to the same world
  // point.
  Engine::Vector3 p = camera.WorldToScreenPoint(pos);
  return {p.x, p.y};
}

Engine::Vector3 Cam::ScreenToWorldPoint(Engine::Vector3 pos) const {
  const Engine::Camera* camera = Camera();
  return camera ? camera->ScreenToWorldPoint(pos) : Engine::Vector3{};
}

Engine::Vector3 Cam::ScreenToWorldPoint(const Engine::Camera& camera, Engine::Vector3 pos) {
  return camera.ScreenToWorldPoint(pos);
}

Engine::Ray Cam::ScreenPointToRay(Engine::Vector3 pos) const {
  const Engine::Camera* camera = Camera();
  return camera ? camera->ScreenPointToRay(pos) : Engine::Ray{};
}

Engine::Ray Cam::ScreenPointToRay(const Engine::Camera& camera, Engine::Vector3 pos) {
  return camera.ScreenPointToRay(pos);
}

}  // namespace InkDojo
