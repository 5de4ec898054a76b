#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Anim/Animator.h"
#include "Anim/AnimatorController.h"
#include "Core/Instantiator.h"
#include "Fight/EnemyBehaviour.h"
#include "Fight/EntityDamageable.h"
#include "Fight/EntityDamager.h"
#include "Fight/LootBox.h"
#include "Fight/Map.h"
#include "Game/GameTest.h"

namespace GameTesting {

// Fighters built in code: a damageable and a damager on one object, with an
// animator whose states show which trigger fired last.
class FightTest : public GameTest {
 protected:
  static constexpr const char* CONTROLLER = R"({
    "parameters": [ {"name": "Attack", "type": "Trigger"}, {"name": "AttackType", "type": "Int"},
                    {"name": "Hurt", "type": "Trigger"}, {"name": "Death", "type": "Trigger"} ],
    "defaultState": "Idle",
    "states": [ {"name": "Idle"}, {"name": "AttackA"}, {"name": "AttackB"}, {"name": "Hurt"}, {"name": "Death"} ],
    "anyStateTransitions": [
      {"to": "Death", "conditions": [ {"parameter": "Death"} ]},
      {"to": "Hurt", "conditions": [ {"parameter": "Hurt"} ]},
      {"to": "AttackB", "conditions": [ {"parameter": "Attack"}, {"parameter": "AttackType", "mode": "Equals", "threshold": 1} ]},
      {"to": "AttackA", "conditions": [ {"parameter": "Attack"} ]} ]
  })";

  static std::shared_ptr<Engine::AnimatorController> Controller() {
    return Engine::AnimatorController::FromJson(nlohmann::json::parse(CONTROLLER), "Test", "FightTest");
  }

  struct Fighter {
    Engine::GameObject* go = nullptr;
    InkDojo::EntityDamageable* damageable = nullptr;
    InkDojo::EntityDamager* damager = nullptr;
    Engine::Animator* animator = nullptr;
  };

  // Built from a template as content would be, so private fields are set
  // through their reflected names. `effects` attack effect objects (inactive,
  // each with an animator) are listed in _attackVFXAnimators.
  static Fighter MakeFighter(const std::string& name, int maxHP, int lives = 1, bool withAnimator = true,
                             int attack = 10, int effects = 2) {
    using Json = nlohmann::json;
    Json vfx = Json::array(), children = Json::array();
    if (withAnimator) children.push_back({{"name", "Rig"}, {"components", {{{"type", "Animator"}}}}});
    for (int i = 0; i < effects; ++i) {
      std::string fx = "Fx" + std::to_string(i);
      children.push_back({{"name", fx}, {"active", false}, {"components", {{{"type", "Animator"}}}}});
      vfx.push_back({{"ref", fx}, {"component", "Animator"}});
    }
    Json tree = {{"name", name},
                 {"components",
                  {{{"type", "EntityDamageable"}, {"maxHPBase", maxHP}, {"lifeCount", lives}},
                   {{"type", "EntityDamager"}, {"baseAttack", attack}, {"_attackVFXAnimators", vfx}}}},
                 {"children", children}};
    Engine::Prefab prefab(tree, name + ".prefab.json");
    Fighter f;
    f.go = Engine::Instantiate(prefab);
    f.damageable = f.go->GetComponent<InkDojo::EntityDamageable>();
    f.damager = f.go->GetComponent<InkDojo::EntityDamager>();
    if (withAnimator) {
      f.animator = f.go->transform()->Find("Rig")->gameObject()->GetComponent<Engine::Animator>();
      f.animator->controller = Controller();
    }
    for (int i = 0; i < effects; ++i)
      f.go->transform()->Find("Fx" + std::to_string(i))->gameObject()->GetComponent<Engine::Animator>()->controller =
          Controller();
    return f;
  }

  // An enemy template as a stage would list it.
  struct EnemySpec {
    std::string name = "Enemy";
    int maxHP = 20;
    int lives = 1;
    bool boss = false;
    int gold = 3;
    int attack = 10;
    int hitsMin = 1, hitsMax = 2;
  };
  static std::shared_ptr<Engine::Prefab> EnemyTemplate(const EnemySpec& e) {
    using Json = nlohmann::json;
    Json loot = {{"type", "LootBox"}, {"goldGain", e.gold}};
    if (e.boss) loot["_chest"] = {{"asset", "Prefabs/Coin"}};
    Json tree = {{"name", e.name},
                 {"components",
                  {{{"type", "EnemyBehaviour"},
                    {"isBoss", e.boss},
                    {"minMaxAttackHits", {e.hitsMin, e.hitsMax}},
                    {"_shadow", {{"ref", "Shadow"}, {"component", "SpriteRenderer"}}}},
                   {{"type", "EntityDamageable"}, {"maxHPBase", e.maxHP}, {"lifeCount", e.lives}},
                   {{"type", "EntityDamager"},
                    {"baseAttack", e.attack},
                    {"_attackVFXAnimators",
                     {{{"ref", "Fx0"}, {"component", "Animator"}}, {{"ref", "Fx1"}, {"component", "Animator"}}}}},
                   loot,
                   {{"type", "SortingGroup"}}}},
                 {"children",
                  {{{"name", "Rig"}, {"components", {{{"type", "Animator"}}}}},
                   {{"name", "Shadow"}, {"components", {{{"type", "SpriteRenderer"}}}}},
                   {{"name", "Fx0"}, {"active", false}, {"components", {{{"type", "Animator"}}}}},
                   {{"name", "Fx1"}, {"active", false}, {"components", {{{"type", "Animator"}}}}}}}};
    return std::make_shared<Engine::Prefab>(tree, e.name + ".prefab.json");
  }
  static std::shared_ptr<Engine::Prefab> Layout(const std::string& name) {
    return std::make_shared<Engine::Prefab>(nlohmann::json{{"name", name}}, name + ".prefab.json");
  }
  static InkDojo::MapLevel Wave(std::vector<std::shared_ptr<Engine::Prefab>> enemies, int countMin, int countMax,
                                std::vector<std::shared_ptr<Engine::Prefab>> layouts = {Layout("Dots")},
                                bool isRandom = false) {
    InkDojo::MapLevel wave;
    wave.isRandom = isRandom;
    wave.targetPresetPrefabs = std::move(layouts);
    wave.enemyCount = {countMin, countMax};
    wave.enemyPrefabs = std::move(enemies);
    return wave;
  }

  // A stage placed as the game root places one (under the root, as its map),
  // built in one creation batch so its creation hook sees its waves. The
  // enemies start at (5, 0) and land at (1, 0), (2, 0.5), (3, -0.5) ...
  InkDojo::Map* PlaceMap(std::vector<InkDojo::MapLevel> waves, int endPositions = 3) {
    if (game->map) Engine::Object::DestroyImmediate(game->map->gameObject());
    InkDojo::Map* map = nullptr;
    {
      Engine::Lifecycle::CreationScope batch;
      Engine::GameObject* go = Engine::GameObject::Create("TestMap", game->transform());
      map = go->AddComponent<InkDojo::Map>();
      Engine::GameObject* start = Engine::GameObject::Create("Start", go->transform());
      start->transform()->localPosition = {5, 0, 0};
      map->enemyStartPosition = start->transform();
      for (int i = 0; i < endPositions; ++i) {
        Engine::GameObject* end = Engine::GameObject::Create("End" + std::to_string(i), go->transform());
        end->transform()->localPosition = {static_cast<float>(i + 1), i == 0 ? 0.0f : i == 1 ? 0.5f : -0.5f, 0};
        map->enemyEndPositions.emplace_back(end->transform());
      }
      map->mapLevels = std::move(waves);
    }
    game->map = map;
    return map;
  }
};

}  // namespace GameTesting
