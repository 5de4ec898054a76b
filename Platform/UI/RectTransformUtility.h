#pragma once

#include <optional>
#include <string>

#include "Core/Vector2.h"
#include "Core/Vector3.h"

namespace Engine {

class Camera;
class RectTransform;

// Conversions between screen points and UI rectangles.
class RectTransformUtility {
 public:
  // The point of `rect`'s plane under `screenPoint`, in `rect`'s local space
  // (the pivot is the origin), also when it lies outside the rectangle.
  // `camera` is nullptr for screen-overlay canvases; for a rectangle in the
  // world, the camera's ray through the point is used. False when the
  // rectangle is seen edge-on or has a zero scale, and `localPoint` is then
  // left alone.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                                 Vector2& localPoint);
  // The same for any ray in world space (origin and direction).
  static bool RayToLocalPointInRectangle(const RectTransform* rect, Vector3 origin, Vector3 direction,
                                         Vector2& localPoint);
  // Whether the point falls inside the rectangle, edges included.
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                           const Camera* camera = nullptr);

  // The screen point at the centre of the UI object at a scene path
  // ("Canvas/MenuHome/bPlay"), looked up in the active scene and then the
  // persistent one; empty when there is no such object or it is not a UI
  // object. Install it as the input script's path resolver.
  static std::optional<Vector2> ScreenCenterOf(const std::string& path);
};

}  // namespace Engine
