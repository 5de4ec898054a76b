#pragma once

#include <vector>

#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "Progression/UpgradeType.h"

namespace InkDojo {

class BUpgrade;

// The home screen's list of upgrade buttons, and the level each upgrade has
// reached: read by the panel's timer, the player's health and attack and the
// stage's gold payout. Buying is each button's own (BUpgrade).
class MenuUpgrade : public TrelvoBehaviour {
 public:
  std::vector<Engine::Ref<BUpgrade>> bUpgrades;

  // The level of the first button of that type, or -1 when the list has
  // none (callers take it as a level).
  int GetUpgradeLevel(UpgradeType upgradeType) const;

  void Reflect(Engine::Reflector& r) override;
};

}  // namespace InkDojo
