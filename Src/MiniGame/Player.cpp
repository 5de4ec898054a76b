#include "MiniGame/Player.h"

namespace InkDojo {

void Player::Awake() {
  TrelvoBehaviour::Awake();
  SetPlayer(this);
}

void Player::ResetPlayer() { ++resetCount; }

}  // namespace InkDojo
