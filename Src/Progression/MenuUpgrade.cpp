/*
 * Finds an upgrade's level by walking the buttons in list order, skipping empty entries, and
 * asking the first one whose type matches.
 */
#include "Progression/MenuUpgrade.h"

#include "Core/Reflector.h"
#include "Progression/BUpgrade.h"

namespace InkDojo {

void MenuUpgrade::Reflect(Engine::Reflector& r) { r.Field("bUpgrades", bUpgrades); }

int MenuUpgrade::GetUpgradeLevel(UpgradeType upgradeType) const {
  for (const auto& button : bUpgrades)
    if (button && button->upgradeType == upgradeType) return button->upgradeLevel();
  return -1;
}

}  // namespace InkDojo
