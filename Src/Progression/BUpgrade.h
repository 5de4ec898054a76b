#pragma once

#include <string>

#include "Frame/TrelvoBehaviour.h"
#include "Progression/UpgradeType.h"

namespace InkDojo {

// One upgrade button of the home screen.
//
// Least form: it knows its type and keeps its level in the store; the
// price, the lock, the buying and the feedback come with the economy.
class BUpgrade : public TrelvoBehaviour {
 public:
  static constexpr const char* UPG_LEVEL = "UPG_LEVEL_";

  UpgradeType upgradeType = UpgradeType::None;

  // "UPG_LEVEL_" and the type's name, read and written at the time of use.
  static std::string LevelKey(UpgradeType type);
  int upgradeLevel() const;
  void SetUpgradeLevel(int level);

  void Reflect(Engine::Reflector& r) override;
};

}  // namespace InkDojo
