/*
 * Shows the number of a hit as a label that tilts, pops, rises and fades, then destroys its own
 * object. SetHitNumber picks the text and colour and hands over to Animate, which starts the
 * tweens side by side. The object must already stand at its place by then, as the rise is measured
 * from its current height.
 */
#include "Fight/HitFloatingText.h"

#include <algorithm>

#include "App/Debug.h"
#include "App/Random.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Tween/Tweens.h"

namespace InkDojo {

void HitFloatingText::Reflect(Engine::Reflector& r) {
  r.Field("moveAmplitude", moveAmplitude);
  r.Field("spawnOffset", spawnOffset);
  r.Field("moveDuration", moveDuration);
  r.Field("angleAmplitude", angleAmplitude);
  r.Field("_tHit", _tHit);
  r.Field("_hitComboColors", _hitComboColors);
}

std::string HitFloatingText::HitText(int hitNumber) { return std::string(PREFIX) + std::to_string(hitNumber); }

void HitFloatingText::SetHitNumber(int hitNumber) {
  if (!_tHit) {
    Engine::Debug::LogError(fmt::format("HitFloatingText: '{}' has no _tHit label", gameObject()->name), this);
  } else {
    if (_hitComboColors.empty()) {
      Engine::Debug::LogError(
          fmt::format("HitFloatingText: '{}' has no _hitComboColors; the label keeps its colour", gameObject()->name),
          this);
    } else {
      const int last = static_cast<int>(_hitComboColors.size()) - 1;
      // With 3 colours, hits 1, 2 and 3 take entries 0, 1 and 2, and hit 7 is clamped to entry 2.
      _tHit->color = _hitComboColors[static_cast<size_t>(std::clamp(hitNumber - 1, 0, last))];
    }
    _tHit->text = HitText(hitNumber);
  }
  // Runs even without a label, since Animate also sets up the object's removal.
  Animate(static_cast<float>(hitNumber));
}

void HitFloatingText::Animate(float n) {
  Engine::Transform* t = transform();
  const float angle = Engine::Random::Current().Range(-angleAmplitude, angleAmplitude);
  t->SetLocalEulerAngles({0, 0, angle});
  // Longer combos start smaller and end bigger; without colours there is no
  // combo length to scale by.
  if (!_hitComboColors.empty()) {
    // Hit 2 with 4 colours gives a ratio of 0.5: the label starts at scale 0.5 and grows to 1.25.
    const float ratio = n / static_cast<float>(_hitComboColors.size());
    t->SetLocalScale(Engine::Vector3{1, 1, 1} * (1 - ratio));
    Engine::Tweens::Scale(t, 1 + 0.5f * ratio, POP_DURATION).SetEase(Engine::Ease::OutBounce);
  }
  Engine::Tweens::MoveY(t, t->position().y + moveAmplitude, moveDuration).SetEase(Engine::Ease::Linear);
  Engine::Ref<HitFloatingText> self = this;
  Engine::Ref<Engine::Text> label = _tHit;
  auto destroy = [self] {
    if (self) Engine::Object::Destroy(self->gameObject());
  };
  if (!label) {
    // Nothing to fade; the label still goes when its time is up.
    Engine::Tweens::To(
        this, [] { return 0.0f; }, [](float) {}, 1.0f, moveDuration)
        .OnComplete(destroy);
    return;
  }
  // The fade waits for three quarters of moveDuration and fills the last quarter, so it ends
  // together with the rise, and its end removes the object.
  Engine::Tweens::To(
      label.Get(), [label] { return label ? label->color.a : 0.0f; },
      [label](float a) {
        if (label) label->color.a = a;
      },
      0.0f, FADE_LENGTH * moveDuration)
      .SetEase(Engine::Ease::Linear)
      .SetDelay(FADE_START * moveDuration)
      .OnComplete(destroy);
}

}  // namespace InkDojo
