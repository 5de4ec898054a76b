#pragma once

#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

// The player's fighter; the shared reference `player`.
//
// Partial: it registers itself and offers ResetPlayer, which restores
// nothing yet. The stroke input, hits, upgrade bonuses and animations come
// with the mini-game.
class Player : public TrelvoBehaviour {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::GAME_INSTANCE;

  // Called by the game root when a stage is prepared.
  void ResetPlayer();
  int resetCount = 0;

  int HookOrder() const override { return HOOK_ORDER; }

 protected:
  void Awake() override;
};

}  // namespace InkDojo
