#include "Progression/BUpgrade.h"

#include "Core/Reflector.h"
#include "Data/ADataManager.h"

namespace InkDojo {

void BUpgrade::Reflect(Engine::Reflector& r) { r.Field("upgradeType", upgradeType); }

std::string BUpgrade::LevelKey(UpgradeType type) {
  for (const auto& [value, text] : Engine::ReflectEnum<UpgradeType>::names)
    if (value == type) return std::string(UPG_LEVEL) + std::string(text);
  return std::string(UPG_LEVEL) + std::to_string(static_cast<int>(type));
}

int BUpgrade::upgradeLevel() const { return Trelvo::Corvane::ADataManager::GetInt(LevelKey(upgradeType), 0); }

void BUpgrade::SetUpgradeLevel(int level) { Trelvo::Corvane::ADataManager::SetInt(LevelKey(upgradeType), level); }

}  // namespace InkDojo
