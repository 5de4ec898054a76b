/*
 * Tracks the running loop's enabled cameras and converts between world units and screen pixels for
 * an orthographic view. The enable and disable hooks maintain the list that main and allCameras
 * search. Both conversions use pixelsPerUnit and measure from the screen's centre, so one undoes
 * the other while camera and screen stay the same.
 */
#include "Render/Camera.h"

#include <algorithm>

#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Core/Transform.h"
#include "Render/Screen.h"

namespace Engine {

namespace {
// Enabled cameras of the running loop in the order they were enabled; the
// camera hooks keep it.
struct EnabledCameras {
  std::vector<Ref<Camera>> list;
};
std::vector<Ref<Camera>>& Enabled() { return EngineLoop::RunLocal<EnabledCameras>().list; }
}  // namespace

void Camera::OnEnable() { Enabled().emplace_back(this); }

void Camera::OnDisable() {
  auto& list = Enabled();
  // Empty references are dropped in the same pass as this camera's entry.
  std::erase_if(list, [this](const Ref<Camera>& c) { return c.IsEmpty() || c.Get() == this; });
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (auto& c : Enabled())
    if (c && c->IsActiveAndEnabled()) out.push_back(c.Get());
  return out;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (auto& c : Enabled()) {
    if (!c || !c->IsActiveAndEnabled()) continue;
    // A matching name beats list order, so the first active camera is only remembered until the
    // whole list has been searched.
    if (c->gameObject()->name == MAIN_NAME) return c.Get();
    if (!first) first = c.Get();
  }
  return first;
}

void Camera::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("orthographicSize", orthographicSize);
  r.Field("backgroundColor", backgroundColor);
  r.Field("nearClipPlane", nearClipPlane);
  r.Field("farClipPlane", farClipPlane);
}

float Camera::aspect() const { return Screen::aspect(); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::pixelsPerUnit() const {
  // The floor keeps the divisor above zero for a zero or negative size. With size 5 and a height
  // of 1000 pixels the result is 1000 / 10 = 100.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return static_cast<float>(Screen::height()) / (2 * size);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform* t = transform();
  Vector3 local = t->rotation().Inverse() * (world - t->position());
  float ppu = pixelsPerUnit();
  // At 100 pixels per unit on a screen 1920 wide, a point 2 units to the camera's right gets x =
  // 200 + 960 = 1160. The depth stays in world units.
  return {local.x * ppu + Screen::width() * 0.5f, local.y * ppu + Screen::height() * 0.5f, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Transform* t = transform();
  float ppu = pixelsPerUnit();
  Vector3 local{(screen.x - Screen::width() * 0.5f) / ppu, (screen.y - Screen::height() * 0.5f) / ppu, screen.z};
  return t->position() + t->rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  // The caller's z is ignored; the near plane's distance takes its place.
  Vector3 start = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  return {start, transform()->TransformDirection(Vector3::Forward()).Normalized()};
}

}  // namespace Engine
