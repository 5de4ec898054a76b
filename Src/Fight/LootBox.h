#pragma once

#include <memory>

#include "Core/Prefab.h"
#include "Core/Vector3.h"
#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

class Map;

// What a defeated enemy pays: coins flying to the gold icon, or, for a boss,
// a chest that hops, shrinks and then sends the coins.
class LootBox : public TrelvoBehaviour {
 public:
  static constexpr float CHEST_JUMP_POWER = 1.0f;
  static constexpr int CHEST_JUMPS = 2;
  static constexpr float CHEST_JUMP_DURATION = 1.0f;
  static constexpr float CHEST_SHRINK_DURATION = 0.15f;

  // Coins that fly, and the base of the gold credited.
  int goldGain = 0;

  void SpawnGolds();
  void SpawnChest();
  bool hasChest() const { return static_cast<bool>(_chest); }

  void Reflect(Engine::Reflector& r) override;

 private:
  Map* CurrentMap() const;
  // The coin drop from `from` with this loot's coins and the stage's payout.
  void DropGold(Engine::Vector3 from);

  std::shared_ptr<Engine::Prefab> _chest;
};

}  // namespace InkDojo
