/*
 * Fills the level label and the boss-cycle slider from the dojo manager and the stored progress.
 * Start, each enable and a language change all lead to UpdateGauge, which recomputes everything
 * and keeps no copy of the numbers.
 */
#include "Progression/DojoLevelGauge.h"

#include <fmt/format.h>

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Frame/DataManager.h"
#include "Frame/GameTexts.h"
#include "Progression/DojoManager.h"

namespace InkDojo {

void DojoLevelGauge::Reflect(Engine::Reflector& r) {
  r.Field("dojoSlider", dojoSlider);
  r.Field("tDojoLevel", tDojoLevel);
}

void DojoLevelGauge::Start() {
  UpdateGauge();
  // An inactive gauge skips the language change, because OnEnable refreshes it when it comes back.
  _language = GameTexts::OnLanguageChange(*this, [this] {
    if (gameObject()->activeInHierarchy()) UpdateGauge();
  });
}

void DojoLevelGauge::OnEnable() { UpdateGauge(); }

int DojoLevelGauge::mapClearBeforeBoss() const {
  DojoManager* dojo = DojoManager::Instance();
  if (!dojo || !dataManager()) return -1;
  const int step = dojo->updateDojoLevelStep;
  if (step < 1) return -1;
  const int cleared = (dataManager()->GetLevel() - 1) % step;
  // The remainder keeps the sign of the dividend: with a step of 5, level 7 gives 6 % 5 = 1, while
  // level 0 gives -1, moved up to 4. This leaves -1 free to mean unknown.
  return cleared < 0 ? cleared + step : cleared;
}

void DojoLevelGauge::UpdateGauge() {
  DojoManager* dojo = DojoManager::Instance();
  if (!dojo) return;
  if (tDojoLevel) tDojoLevel->text = GameTexts::Format(*this, GameTexts::DOJO_LEVEL, dojo->dojoLevel());
  const int cleared = mapClearBeforeBoss();
  if (cleared < 0) {
    Engine::Debug::LogError(fmt::format("{}: no boss cycle to show (updateDojoLevelStep {}); gauge left as it was",
                                        gameObject()->Path(), dojo->updateDojoLevelStep),
                            this);
    return;
  }
  if (!dojoSlider) return;
  dojoSlider->SetMaxValue(static_cast<float>(dojo->updateDojoLevelStep));
  // The count is at most step - 1, so with a step of 5 the value runs from 0 to 4.
  dojoSlider->SetValue(static_cast<float>(cleared));
}

}  // namespace InkDojo
