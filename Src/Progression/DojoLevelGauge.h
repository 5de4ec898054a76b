#pragma once

#include "Core/Event.h"
#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "UI/Slider.h"
#include "UI/Text.h"

namespace InkDojo {

// "DOJO LEVEL n" and the stages cleared towards the next boss.
class DojoLevelGauge : public TrelvoBehaviour {
 public:
  Engine::Ref<Engine::Slider> dojoSlider;
  Engine::Ref<Engine::Text> tDojoLevel;

  // Stages of the current boss cycle already cleared: (level - 1) modulo
  // the dojo's step, 0 on levels 1, 6, 11, ... with a step of 5. -1 when it
  // cannot be told (no dojo manager or progress store, a step below 1).
  int mapClearBeforeBoss() const;
  void UpdateGauge();

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  Engine::Connection _language;
};

}  // namespace InkDojo
