#pragma once

#include <string>
#include <vector>

#include "Core/Color.h"
#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "UI/Text.h"

namespace InkDojo {

// The "HIT ×n" label over a struck enemy: coloured by the combo, tilted, it
// pops, rises, fades and destroys itself after moveDuration seconds.
class HitFloatingText : public TrelvoBehaviour {
 public:
  static constexpr float POP_DURATION = 0.5f;
  static constexpr float FADE_START = 0.75f;
  static constexpr float FADE_LENGTH = 0.25f;
  // "HIT " and the multiplication sign U+00D7.
  static constexpr const char* PREFIX = "HIT \u00D7";

  // Height above the struck enemy where the player places the label.
  float spawnOffset = 2.5f;

  void SetHitNumber(int hitNumber);
  static std::string HitText(int hitNumber);

  void Reflect(Engine::Reflector& r) override;

 private:
  void Animate(float hitNumber);

  float moveAmplitude = 1;
  float moveDuration = 1;
  float angleAmplitude = 15;
  Engine::Ref<Engine::Text> _tHit;
  // Colour of hit 1, 2, 3 ...; the last serves every higher number, and the
  // count scales the pop.
  std::vector<Engine::Color> _hitComboColors;
};

}  // namespace InkDojo
