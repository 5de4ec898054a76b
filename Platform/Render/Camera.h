#pragma once

#include <string>
#include <vector>

#include "Core/Behaviour.h"
#include "Core/Color.h"
#include "Core/Vector3.h"
#include "Render/Ray.h"

namespace Engine {

class Reflector;

// An orthographic camera over the world. It looks along its transform's
// forward axis (+z) from its position; orthographicSize is half the height of
// the view in world units and the width follows the screen's aspect. Screen
// points are pixels with the origin at the bottom-left, y up; their z is the
// distance in front of the camera.
class Camera final : public Behaviour {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  // The first enabled camera on an object named MAIN_NAME, else the first
  // enabled camera; nullptr when there is none.
  static Camera* main();
  static constexpr const char* MAIN_NAME = "Main Camera";
  static std::vector<Camera*> allCameras();

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Screen pixels per world unit.
  float pixelsPerUnit() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // Starts on the near plane under the screen point, along the view direction.
  Ray ScreenPointToRay(Vector3 screen) const;

  std::string TypeName() const override { return "Camera"; }
  void Reflect(Reflector& r) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
