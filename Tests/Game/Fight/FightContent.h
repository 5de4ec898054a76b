/*
 * Builds fight content in memory, so that tests need no asset files: enemy templates and dot
 * layouts as prefabs made from JSON, waves that refer to those prefabs, and a map placed under the
 * game's root. Data runs one way, from EnemyStats to a prefab, into a wave's lists and then into
 * the map, which takes over the waves. The game has one map at a time: placing another destroys
 * the one before, so pointers to the old map must not be used afterwards.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Core/Lifecycle.h"
#include "Core/Prefab.h"
#include "Fight/Map.h"
#include "Fight/MapLevel.h"
#include "Frame/Game.h"

// Stages and enemies built in tests, as content would describe them.
namespace GameTesting::FightContent {

// An enemy template as a stage would list it.
struct EnemyStats {
  std::string name = "Enemy";
  int maxHP = 20;
  int lives = 1;
  bool boss = false;
  int gold = 3;
  int attack = 10;
  // The upper bound is left out of the draw, so 1 and 2 give exactly one hit, and 2 and 3 give
  // two.
  int hitsMin = 1, hitsMax = 2;
};
inline std::shared_ptr<Engine::Prefab> EnemyTemplate(const EnemyStats& e) {
  using Json = nlohmann::json;
  Json loot = {{"type", "LootBox"}, {"goldGain", e.gold}};
  if (e.boss) loot["_chest"] = {{"asset", "Prefabs/Fight/Chest"}};
  // In these nested braces a list made up only of pairs led by a string becomes a JSON object, and
  // other lists become arrays. A single component therefore needs one more pair of braces: without
  // it, components would be an object instead of an array of one.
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
inline std::shared_ptr<Engine::Prefab> Layout(const std::string& name) {
  return std::make_shared<Engine::Prefab>(nlohmann::json{{"name", name}}, name + ".prefab.json");
}
// Equal bounds give that exact count; otherwise countMax is left out, so 1 and 3 spawn one or two
// enemies.
inline InkDojo::MapLevel Wave(std::vector<std::shared_ptr<Engine::Prefab>> enemies, int countMin, int countMax,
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
inline InkDojo::Map* PlaceMap(InkDojo::Game& game, std::vector<InkDojo::MapLevel> waves, int endPositions = 3) {
  if (game.map) Engine::Object::DestroyImmediate(game.map->gameObject());
  InkDojo::Map* map = nullptr;
  {
    // The batch closes with this block, so mapLevels must be filled before the brace; assigned
    // later, the creation hook would count no waves.
    Engine::Lifecycle::CreationScope batch;
    Engine::GameObject* go = Engine::GameObject::Create("TestMap", game.transform());
    map = go->AddComponent<InkDojo::Map>();
    Engine::GameObject* start = Engine::GameObject::Create("Start", go->transform());
    start->transform()->SetLocalPosition({5, 0, 0});
    map->enemyStartPosition = start->transform();
    for (int i = 0; i < endPositions; ++i) {
      Engine::GameObject* end = Engine::GameObject::Create("End" + std::to_string(i), go->transform());
      // From the third position on, y stays at -0.5 while x grows by one. A wave that draws more
      // enemies than there are positions spawns only as many as fit.
      end->transform()->SetLocalPosition({static_cast<float>(i + 1), i == 0 ? 0.0f : i == 1 ? 0.5f : -0.5f, 0});
      map->enemyEndPositions.emplace_back(end->transform());
    }
    map->mapLevels = std::move(waves);
  }
  game.map = map;
  return map;
}

}  // namespace GameTesting::FightContent
