#pragma once

#include "Core/Event.h"
#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "Progression/CurrencyType.h"
#include "UI/Image.h"
#include "UI/Text.h"

namespace InkDojo {

// Shows one balance: a plain label at once ("00", "07", "1,234"), a rich
// label counting from the number it shows to the new balance. It follows
// the wallet's change event from its creation to its destruction, and
// enabling it asks the wallet to announce that currency again.
class CurrencyDisplay : public TrelvoBehaviour {
 public:
  static constexpr float TIME_ANIM_COUNTER = 0.15f;

  CurrencyType currencyType = CurrencyType::None;
  // Either label may be left empty.
  Engine::Ref<Engine::Text> textDisplay;
  Engine::Ref<Engine::Text> tmpDisplay;
  Engine::Ref<Engine::Image> currencyIcon;
  float timeAnimCounter = TIME_ANIM_COUNTER;

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void OnCurrencyValueChange(CurrencyType changed);

  Engine::Connection _change;
};

}  // namespace InkDojo
