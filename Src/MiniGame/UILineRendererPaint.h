#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Anim/AnimationCurve.h"
#include "Core/Color.h"
#include "Core/Ref.h"
#include "Core/Vector2.h"
#include "Frame/TrelvoBehaviour.h"
#include "UI/RawImage.h"
#include "UI/RectTransform.h"

namespace Engine {
class Texture2D;
}

namespace InkDojo {

// The painted stroke: a trail of rotated brush dabs laid along the finger's
// path inside `brushContainer`. Gaps between sample points are filled with
// evenly spaced dabs (never more than maxStepDistance apart), sample points
// closer than minStepDistance to the last dab are ignored, and the dab size
// follows brushSizeOverStroke over every sizePatternLength units of trail.
// Each dab is a UI object of its own ("BrushDot"), kept until the next
// ClearBrushInstances.
//
// Sample points are screen pixels; the trail lives in the container's local
// space, clamped to +-CLAMP_X by +-CLAMP_Y around its pivot. With a container
// of zero size each dab is centred on its point.
class UILineRendererPaint : public TrelvoBehaviour {
 public:
  static constexpr float CLAMP_X = 500;
  static constexpr float CLAMP_Y = 800;

  std::shared_ptr<Engine::Texture2D> brushTexture;
  Engine::Color brushColor = Engine::Color::White();
  float baseBrushSize = 32;
  // Degrees per second of game time by which each new dab turns further.
  float rotationSpeed = 90;
  // From nothing to full size over each pattern, with flat ends: 3t^2 - 2t^3.
  Engine::AnimationCurve brushSizeOverStroke = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float sizePatternLength = 200;
  float sizeMultiplier = 1;
  float maxStepDistance = 10;
  float minStepDistance = 1;
  Engine::Ref<Engine::RectTransform> brushContainer;

  // Extends the trail to a screen point.
  void AddBrushPoint(Engine::Vector2 screenSpacePoint);
  // Removes the trail (its dabs go at the end of the frame) and starts afresh.
  void ClearBrushInstances();
  // The brush of the trail's dabs and of every later one.
  void SetBrush(std::shared_ptr<Engine::Texture2D> texture);

  // The dabs of the current trail, oldest first.
  const std::vector<Engine::Ref<Engine::RawImage>>& brushInstances() const { return _brushInstances; }
  float strokeProgress() const { return _strokeProgress; }

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;

 private:
  float GetLoopedStrokeRatio() const;
  void PlaceDab(Engine::Vector2 localPosition);
  void SpawnBrushAt(Engine::Vector2 localPosition, float angleDeg, float sizeFactor);

  float _rotationAngle = 0;
  std::vector<Engine::Ref<Engine::RawImage>> _brushInstances;
  std::optional<Engine::Vector2> _lastDrawnPoint;
  float _strokeProgress = 0;
};

}  // namespace InkDojo
