/*
 * Paints a stroke as a row of small textured images. AddBrushPoint turns a screen point into the
 * container's space and decides how many dabs the distance from the last point needs; PlaceDab
 * works out the size and angle of each, and SpawnBrushAt builds the object. The travelled length,
 * the angle and the last point carry over from call to call, so ClearBrushInstances has to run
 * between strokes, or the next one is joined to the old.
 */
#include "MiniGame/UILineRendererPaint.h"

#include <algorithm>
#include <cmath>

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Render/Texture2D.h"
#include "Time/Time.h"
#include "UI/RectTransformUtility.h"

namespace InkDojo {

void UILineRendererPaint::Reflect(Engine::Reflector& r) {
  r.Field("brushTexture", brushTexture);
  r.Field("brushColor", brushColor);
  r.Field("baseBrushSize", baseBrushSize);
  r.Field("rotationSpeed", rotationSpeed);
  r.Field("brushSizeOverStroke", brushSizeOverStroke);
  r.Field("sizePatternLength", sizePatternLength);
  r.Field("sizeMultiplier", sizeMultiplier);
  r.Field("maxStepDistance", maxStepDistance);
  r.Field("minStepDistance", minStepDistance);
  r.Field("brushContainer", brushContainer);
}

void UILineRendererPaint::Awake() {
  TrelvoBehaviour::Awake();
  if (!brushContainer)
    Engine::Debug::LogError(fmt::format("{}: no brushContainer; the stroke is not painted", gameObject()->Path()),
                            this);
  // Written as a negated test so that NaN is reported too; AddBrushPoint uses the same form.
  if (!(maxStepDistance > 0))
    Engine::Debug::LogError(fmt::format("{}: maxStepDistance {} is not above 0; gaps are not filled",
                                        gameObject()->Path(), maxStepDistance),
                            this);
}

void UILineRendererPaint::AddBrushPoint(Engine::Vector2 screenSpacePoint) {
  if (!brushContainer) return;
  Engine::Vector2 local;
  if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(brushContainer.Get(), screenSpacePoint, nullptr,
                                                                        local))
    return;
  // Clamping comes before the distance is measured, so a finger outside the area paints along its
  // edge: a local x of 620 becomes 500, and moving further out adds no length.
  const Engine::Vector2 p{std::clamp(local.x, -CLAMP_X, CLAMP_X), std::clamp(local.y, -CLAMP_Y, CLAMP_Y)};
  if (!_lastDrawnPoint) {
    PlaceDab(p);
  } else {
    const Engine::Vector2 q = *_lastDrawnPoint;
    const float d = Engine::Vector2::Distance(q, p);
    // The last point is deliberately not updated here, so slow movement adds up. With a minimum of
    // 1, points 0.4, 0.8 and 1.2 away from the last dab give two skips and then a dab.
    if (d < minStepDistance) return;
    // A step bound of 0 or less cannot fill a gap; such a gap gets one dab.
    if (d <= maxStepDistance || !(maxStepDistance > 0)) {
      _strokeProgress += d;
      PlaceDab(p);
    } else {
      // Rounding up keeps each step within the bound: a distance of 25 with a maximum of 10 gives
      // 3 steps of about 8.33.
      const int n = static_cast<int>(std::ceil(d / maxStepDistance));
      const float step = d / static_cast<float>(n);
      for (int i = 1; i <= n; ++i) {
        _strokeProgress += step;
        // The last dab takes p itself, so rounding in the interpolation cannot leave the trail
        // short of the sample point.
        PlaceDab(i == n ? p : q + (p - q) * (static_cast<float>(i) / static_cast<float>(n)));
      }
    }
  }
  _lastDrawnPoint = p;
}

float UILineRendererPaint::GetLoopedStrokeRatio() const {
  if (sizePatternLength <= 0) return 0;
  const float x = _strokeProgress / sizePatternLength;
  return std::clamp(x - std::floor(x), 0.0f, 1.0f);
}

void UILineRendererPaint::PlaceDab(Engine::Vector2 localPosition) {
  // At ratio 0.25 the default curve gives 0.15625, so a base size of 32 makes a dab 5 units wide.
  const float size = brushSizeOverStroke.Evaluate(GetLoopedStrokeRatio()) * sizeMultiplier;
  // The angle advances once per dab, not once per frame: at 90 degrees per second and a 0.02
  // second frame, three dabs filling one gap turn 1.8 degrees each.
  _rotationAngle += rotationSpeed * Engine::Time::deltaTime();
  SpawnBrushAt(localPosition, _rotationAngle, size);
}

void UILineRendererPaint::SpawnBrushAt(Engine::Vector2 localPosition, float angleDeg, float sizeFactor) {
  auto* dot = Engine::GameObject::CreateWith<Engine::RectTransform>("BrushDot", brushContainer.Get());
  auto* rect = static_cast<Engine::RectTransform*>(dot->transform());
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetAnchoredPosition(localPosition);
  rect->SetLocalEulerAngles({0, 0, angleDeg});
  const float side = baseBrushSize * sizeFactor;
  rect->SetSizeDelta({side, side});
  auto* image = dot->AddComponent<Engine::RawImage>();
  image->texture = brushTexture;
  image->color = brushColor;
  // Dabs lie over the panel's buttons; they must not take their presses.
  image->raycastTarget = false;
  // Appending keeps the list oldest first, which the backward walk in ClearBrushInstances depends
  // on.
  _brushInstances.emplace_back(image);
}

void UILineRendererPaint::ClearBrushInstances() {
  // Last dab first: each then leaves the end of its container's child list,
  // instead of the whole trail moving up once per dab.
  for (auto it = _brushInstances.rbegin(); it != _brushInstances.rend(); ++it)
    if (*it) Engine::Object::Destroy((*it)->gameObject());
  _brushInstances.clear();
  _rotationAngle = 0;
  // With no last point, the next sample places a single dab instead of filling a line from the old
  // stroke's end.
  _lastDrawnPoint.reset();
  _strokeProgress = 0;
}

void UILineRendererPaint::SetBrush(std::shared_ptr<Engine::Texture2D> texture) {
  brushTexture = std::move(texture);
  for (const Engine::Ref<Engine::RawImage>& dab : _brushInstances)
    if (dab) dab->texture = brushTexture;
}

}  // namespace InkDojo
