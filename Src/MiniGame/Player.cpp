#include "MiniGame/Player.h"

#include <fmt/format.h>

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Tween/Tweens.h"

namespace InkDojo {

void Player::Reflect(Engine::Reflector& r) {
  r.Field("_visual", _visual);
  r.Field("_upgradeVFX", _upgradeVFX);
  r.Field("_upgradeRenderer", _upgradeRenderer);
  r.Field("_upgradeColors", _upgradeColors);
}

void Player::Awake() {
  TrelvoBehaviour::Awake();
  SetPlayer(this);
}

void Player::ResetPlayer() { ++resetCount; }

void Player::UpgradeAnimation(UpgradeType upgradeType) {
  if (_visual) {
    Engine::Transform* visual = _visual.Get();
    Engine::Tweens::Complete(visual);
    Engine::Tweens::Kill(visual, false);
    Engine::Ref<Engine::Transform> target = _visual;
    Engine::Tweens::Scale(visual, Engine::Vector3{1.1f, 0.9f, 1}, 0.05f)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([target] {
          if (!target) return;
          Engine::Tweens::Scale(target.Get(), 1.2f, 0.1f).SetEase(Engine::Ease::Linear).OnComplete([target] {
            if (target) Engine::Tweens::Scale(target.Get(), 1.0f, 0.05f).SetEase(Engine::Ease::Linear);
          });
        });
  }
  if (_upgradeVFX) {
    _upgradeVFX->gameObject()->SetActive(true);
    _upgradeVFX->SetTrigger("Upgrade");
  }
  const int index = static_cast<int>(upgradeType) - 1;
  if (index < 0 || index >= static_cast<int>(_upgradeColors.size())) {
    Engine::Debug::LogError(
        fmt::format("{}: no upgrade colour for upgrade {} ({} colours); the effect keeps its colour",
                    gameObject()->Path(), static_cast<int>(upgradeType), _upgradeColors.size()),
        this);
    return;
  }
  if (_upgradeRenderer) _upgradeRenderer->color = _upgradeColors[static_cast<size_t>(index)];
}

}  // namespace InkDojo
