/*
 * Converts between screen points and UI rectangles. A screen point becomes a ray, taken from the
 * camera or run straight along z when there is none, and the ray is then intersected with the
 * rectangle's plane in local space, where that plane is z = 0. The containment test builds on that
 * conversion, while the path lookup goes the other way, from a rectangle's centre to a point on
 * the screen.
 */
#include "UI/RectTransformUtility.h"

#include <cmath>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/Scene.h"
#include "UI/RectTransform.h"

// World-space rectangles are seen through the render layer's cameras.
#if __has_include("Render/Camera.h")
#include "Render/Camera.h"
#define INKDOJO_UI_HAS_CAMERA 1
#else
#define INKDOJO_UI_HAS_CAMERA 0
#endif

namespace Engine {

bool RectTransformUtility::RayToLocalPointInRectangle(const RectTransform* rect, Vector3 origin, Vector3 direction,
                                                      Vector2& localPoint) {
  if (!rect) return false;
  Vector3 a = rect->InverseTransformPoint(origin);
  // Transforming two points and subtracting gives a local direction that includes the rectangle's
  // rotation and scale. With a.z = -1 and d.z = 1, t is 1. A negative t is accepted too, so an
  // overlay rectangle lying in front of the ray's start is still found.
  Vector3 b = rect->InverseTransformPoint(origin + direction);
  Vector3 d = b - a;
  if (std::fabs(d.z) < 1e-7f) return false;
  float t = -a.z / d.z;
  localPoint = {a.x + d.x * t, a.y + d.y * t};
  return std::isfinite(localPoint.x) && std::isfinite(localPoint.y);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
  if (camera) {
#if INKDOJO_UI_HAS_CAMERA
    Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    return RayToLocalPointInRectangle(rect, ray.origin, ray.direction, localPoint);
#else
    Debug::LogError("ScreenPointToLocalPointInRectangle: no camera type in this build", rect);
    return false;
#endif
  }
  // Overlay canvases live in the screen's plane with z towards the viewer;
  // a ray straight into the screen finds the point on a tilted rectangle too.
  return RayToLocalPointInRectangle(rect, {screenPoint.x, screenPoint.y, -1}, {0, 0, 1}, localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  return rect->rect().Contains(local);
}

std::optional<Vector2> RectTransformUtility::ScreenCenterOf(const std::string& path) {
  EngineLoop* engine = EngineLoop::Current();
  if (!engine) return std::nullopt;
  GameObject* go = nullptr;
  if (Scene* s = engine->scenes().activeScene()) go = s->Find(path);
  if (!go)
    if (Scene* s = engine->scenes().persistentScene()) go = s->Find(path);
  auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
  if (!rt) return std::nullopt;
  Vector2 c = rt->rect().center();
  // World x and y are returned as they are, with no camera applied, which fits overlay canvases.
  Vector3 w = rt->TransformPoint({c.x, c.y, 0});
  return Vector2{w.x, w.y};
}

}  // namespace Engine
