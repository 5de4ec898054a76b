#pragma once

#include <vector>

#include "Core/Event.h"
#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "Progression/IncompatibleSkin.h"
#include "Progression/SkinSet.h"
#include "Progression/UpgradeType.h"
#include "Render/SpriteRenderer.h"

namespace InkDojo {

// The fighter's look follows its HealthUp, GoldEarningsUp and AttackUp
// levels: every `...UpdateStep` levels the next set of that upgrade's list is
// worn, the last one for every level beyond. Nothing is stored here; the
// sets always follow the stored upgrade levels.
//
// Only the changed upgrade's set is taken off and put on again, so where
// pieces are incompatible the set put on last decides.
class SkinSetter : public TrelvoBehaviour {
 public:
  static constexpr int UPDATE_STEP = 5;

  int healthUpdateStep = UPDATE_STEP;
  std::vector<SkinSet> health;
  int goldUpdateStep = UPDATE_STEP;
  std::vector<SkinSet> gold;
  int attackUpdateStep = UPDATE_STEP;
  std::vector<SkinSet> attack;
  Engine::Ref<Engine::SpriteRenderer> handsSprite;
  std::vector<IncompatibleSkin> incompatibleSkins;
  SkinSet currentHealthSkin;
  SkinSet currentGoldSkin;
  SkinSet currentAttackSkin;

  // Stored level / step; -1 for a step below 1.
  int currentHealthIndex() const;
  int currentGoldIndex() const;
  int currentAttackIndex() const;

  // Exchanges the set of that upgrade; None and LongerTimer change nothing.
  void SetSkin(UpgradeType upgradeType);

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetSkin(const SkinSet& skinSet);
  static void UnsetSkin(const SkinSet& skinSet);
  void UnsetAll();
  bool CheckIncompatibleSkin(const Engine::SpriteRenderer& skin) const;
  static int Index(UpgradeType type, int step);

  Engine::Connection _upgrade;
};

}  // namespace InkDojo
