/*
 * Pays out the gold of a loot, either straight from its own position or by way of a chest.
 * SpawnChest makes the chest hop to one side and calls DropGold from where it lands; without a
 * chest or stage it falls back to a direct drop. DropGold asks the stage for the amount to credit
 * and leaves the feedback to the game root.
 */
#include "Fight/LootBox.h"

#include "App/Debug.h"
#include "App/Random.h"
#include "Core/GameObject.h"
#include "Core/Instantiator.h"
#include "Core/Reflector.h"
#include "Fight/Map.h"
#include "Frame/Game.h"
#include "Frame/MenuGame.h"
#include "Tween/Tweens.h"

namespace InkDojo {

void LootBox::Reflect(Engine::Reflector& r) {
  r.Field("goldGain", goldGain);
  r.Field("_chest", _chest);
}

Map* LootBox::CurrentMap() const {
  // The stage this loot stands in comes first; the game's current one serves a loot placed outside
  // a stage.
  if (Map* map = gameObject()->GetComponentInParent<Map>()) return map;
  return game() ? game()->map.Get() : nullptr;
}

void LootBox::DropGold(Engine::Vector3 from) {
  Game* root = game().Get();
  const Map* map = CurrentMap();
  MenuGame* menu = root ? root->menuGame.Get() : nullptr;
  if (!root || !map || !menu || !menu->iGold) {
    Engine::Debug::LogError(
        fmt::format("LootBox: '{}': no game root, stage or gold icon; the gold drop is skipped", gameObject()->name),
        this);
    return;
  }
  // The plain goldGain sets the number of coins, while the credited sum includes the upgrade
  // bonus.
  root->GoldDropFeedback(from, menu->iGold->transform(), goldGain, map->GetTotalGoldGain(goldGain));
}

void LootBox::SpawnGolds() { DropGold(transform()->position()); }

void LootBox::SpawnChest() {
  Map* map = CurrentMap();
  // The chest is a child of the stage, not of this loot, so it does not move or vanish with the
  // loot's object.
  Engine::GameObject* chest = _chest && map ? Engine::Instantiate(_chest, transform()->position(),
                                                                  Engine::Quaternion::Identity(), map->transform())
                                            : nullptr;
  if (!chest) {
    Engine::Debug::LogError(
        fmt::format("LootBox: '{}' has no chest template or no stage; the gold is dropped without a chest",
                    gameObject()->name),
        this);
    DropGold(transform()->position());
    return;
  }
  const float r = Engine::Random::Current().Range(-1.0f, 1.0f);
  Engine::Transform* t = chest->transform();
  Engine::Ref<LootBox> self = this;
  Engine::Ref<Engine::GameObject> chestRef = chest;
  Engine::Tweens::Jump(t, t->position() + Engine::Vector3{r, 0, 0}, CHEST_JUMP_POWER, CHEST_JUMPS, CHEST_JUMP_DURATION)
      .SetEase(Engine::Ease::Linear)
      .OnComplete([self, chestRef] {
        if (!chestRef) return;
        Engine::Transform* ct = chestRef->transform();
        Engine::Tweens::Scale(ct, 0.0f, CHEST_SHRINK_DURATION).SetEase(Engine::Ease::Linear).OnComplete([chestRef] {
          if (chestRef) Engine::Object::Destroy(chestRef.Get());
        });
        // Called as the shrink starts, while the chest still exists to give its position.
        if (self) self->DropGold(ct->position());
      });
}

}  // namespace InkDojo
