/*
 * Dresses the fighter according to the stored levels of three upgrades. Awake takes every set off,
 * Start puts on one set per upgrade, and the player's onUpgrade event later changes only the set
 * of the upgrade bought. For each change, SetSkin(UpgradeType) takes off the worn set, turns the
 * level into a set index and puts on the new one. The sets share the same renderers, whose enabled
 * flags are the state that CheckIncompatibleSkin reads, so the order of these calls matters.
 */
#include "Progression/SkinSetter.h"

#include <algorithm>

#include <fmt/format.h>

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Data/ADataManager.h"
#include "MiniGame/Player.h"
#include "Progression/BUpgrade.h"

namespace InkDojo {

void SkinSetter::Reflect(Engine::Reflector& r) {
  r.Field("healthUpdateStep", healthUpdateStep);
  r.Field("health", health);
  r.Field("goldUpdateStep", goldUpdateStep);
  r.Field("gold", gold);
  r.Field("attackUpdateStep", attackUpdateStep);
  r.Field("attack", attack);
  r.Field("handsSprite", handsSprite);
  r.Field("incompatibleSkins", incompatibleSkins);
  r.Field("currentHealthSkin", currentHealthSkin);
  r.Field("currentGoldSkin", currentGoldSkin);
  r.Field("currentAttackSkin", currentAttackSkin);
}

int SkinSetter::Index(UpgradeType type, int step) {
  // A step of 0 would divide by zero; -1 tells SetSkin that there is no set to choose.
  if (step < 1) return -1;
  // Whole division: with a step of 3, levels 0 to 2 give set 0 and level 7 gives set 2. An upgrade
  // with no stored level counts as level 0.
  return Trelvo::Corvane::ADataManager::GetInt(BUpgrade::LevelKey(type), 0) / step;
}

int SkinSetter::currentHealthIndex() const { return Index(UpgradeType::HealthUp, healthUpdateStep); }
int SkinSetter::currentGoldIndex() const { return Index(UpgradeType::GoldEarningsUp, goldUpdateStep); }
int SkinSetter::currentAttackIndex() const { return Index(UpgradeType::AttackUp, attackUpdateStep); }

void SkinSetter::Awake() {
  TrelvoBehaviour::Awake();
  // Clears pieces the scene left enabled, so that the incompatibility checks in Start see only
  // what has been put on.
  UnsetAll();
}

void SkinSetter::Start() {
  // Each call sees the pieces enabled by the ones before it, so changing this order can change
  // which incompatible pieces are shown.
  SetSkin(UpgradeType::HealthUp);
  SetSkin(UpgradeType::GoldEarningsUp);
  SetSkin(UpgradeType::AttackUp);
  // The handler reads the level from the store, so the new level must be stored before onUpgrade
  // is raised.
  if (Player* fighter = player().Get())
    _upgrade = fighter->onUpgrade.Connect([this](UpgradeType type) { SetSkin(type); });
  else
    Engine::Debug::LogError(gameObject()->Path() + ": no player; the skins will not follow purchases", this);
}

void SkinSetter::OnDestroy() {
  _upgrade.Disconnect();
  TrelvoBehaviour::OnDestroy();
}

void SkinSetter::SetSkin(UpgradeType upgradeType) {
  std::vector<SkinSet>* sets = nullptr;
  SkinSet* current = nullptr;
  int index = -1;
  const char* field = "";
  switch (upgradeType) {
    case UpgradeType::HealthUp:
      sets = &health, current = &currentHealthSkin, index = currentHealthIndex(), field = "health";
      break;
    case UpgradeType::GoldEarningsUp:
      sets = &gold, current = &currentGoldSkin, index = currentGoldIndex(), field = "gold";
      break;
    case UpgradeType::AttackUp:
      sets = &attack, current = &currentAttackSkin, index = currentAttackIndex(), field = "attack";
      break;
    // An upgrade type without skins leaves the look alone.
    default: return;
  }
  // Comes before the new set goes on: the other way round, pieces shared by both sets would end up
  // switched off.
  UnsetSkin(*current);
  if (sets->empty() || index < 0) {
    Engine::Debug::LogError(fmt::format("{}: no {} skin to wear ({} sets, step below 1 or none); the look stays plain",
                                        gameObject()->Path(), field, sets->size()),
                            this);
    return;
  }
  // Levels beyond the last set keep wearing it: with 3 sets, index 5 becomes 2.
  const size_t at = std::min(static_cast<size_t>(index), sets->size() - 1);
  *current = (*sets)[at];
  SetSkin(*current);
}

void SkinSetter::UnsetSkin(const SkinSet& skinSet) {
  for (const auto& piece : skinSet.display)
    if (piece) piece->SetEnabled(false);
  for (const auto& piece : skinSet.hide)
    if (piece) piece->SetEnabled(true);
}

void SkinSetter::UnsetAll() {
  // A piece named by several sets ends up as the last of them leaves it, in the order health,
  // gold, attack.
  for (const std::vector<SkinSet>* sets : {&health, &gold, &attack})
    for (const SkinSet& set : *sets) UnsetSkin(set);
}

void SkinSetter::SetSkin(const SkinSet& skinSet) {
  // Hiding comes first, so a replacement hidden by this set no longer counts as shown when the
  // displayed pieces are checked.
  for (const auto& piece : skinSet.hide)
    if (piece) piece->SetEnabled(false);
  for (const auto& piece : skinSet.display)
    if (piece) piece->SetEnabled(CheckIncompatibleSkin(*piece));
  // Taking a set off never puts the old hands back; a set without hands of
  // its own keeps the last ones.
  if (skinSet.replaceHandsSprite && handsSprite) handsSprite->sprite = skinSet.replaceHandsSprite;
}

bool SkinSetter::CheckIncompatibleSkin(const Engine::SpriteRenderer& skin) const {
  for (const IncompatibleSkin& entry : incompatibleSkins) {
    // Pieces are compared by address, so an entry matches only that very renderer.
    const bool listed = std::any_of(entry.incompatibles.begin(), entry.incompatibles.end(),
                                    [&](const auto& piece) { return piece.Get() == &skin; });
    // The first entry that lists the piece decides; later entries are not consulted.
    if (!listed) continue;
    if (!entry.replaceBy) {
      Engine::Debug::LogError(gameObject()->Path() + ": an incompatibility without replaceBy; the piece is shown",
                              this);
      return true;
    }
    const bool shown = entry.replaceBy->enabled();
    DebugLog(fmt::format("{} enabled? {}", shown ? "True" : "False", entry.replaceBy->gameObject()->name), this);
    return !shown;
  }
  return true;
}

}  // namespace InkDojo
