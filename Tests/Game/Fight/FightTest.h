/*
 * Gives fight tests two ways to get combatants: single fighters made in code, and the shared stage
 * builders, wrapped so that fixtures can call them by short names. MakeFighter turns its arguments
 * into a JSON tree, instantiates it and looks the parts up by name, handing back plain pointers in
 * a Fighter. The animators get their controller only after the object exists, as the tree names
 * none for them. PlaceMap works on the fixture's game, which must exist by then.
 */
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
#include "Game/Fight/FightContent.h"
#include "Game/GameTest.h"

namespace GameTesting {

// Fighters built in code: a damageable and a damager on one object, with an
// animator whose states show which trigger fired last.
class FightTest : public GameTest {
 protected:
  // An Attack with AttackType 1 meets the conditions of both attack transitions, so the stricter
  // AttackB is listed ahead of AttackA. No transition leads back to Idle, which lets a test read
  // the last trigger from the current state.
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

  // Plain pointers into the instantiated object; they do not keep it alive. animator stays null
  // when the fighter was made without one.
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
    // Json::array() keeps both lists arrays even when nothing is pushed; a default Json would stay
    // null with no effects and no animator.
    Json vfx = Json::array(), children = Json::array();
    if (withAnimator) children.push_back({{"name", "Rig"}, {"components", {{{"type", "Animator"}}}}});
    for (int i = 0; i < effects; ++i) {
      // The same name goes into the child, the reference and the lookup further down; two effects
      // are Fx0 and Fx1.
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
    // Rig is in the tree only when an animator was asked for, so the lookup has to stay behind
    // this test.
    if (withAnimator) {
      f.animator = f.go->transform()->Find("Rig")->gameObject()->GetComponent<Engine::Animator>();
      f.animator->controller = Controller();
    }
    // The lookup by name has to reach inactive children, since the effects are created switched
    // off.
    for (int i = 0; i < effects; ++i)
      f.go->transform()->Find("Fx" + std::to_string(i))->gameObject()->GetComponent<Engine::Animator>()->controller =
          Controller();
    return f;
  }

  using EnemyStats = FightContent::EnemyStats;
  static std::shared_ptr<Engine::Prefab> EnemyTemplate(const EnemyStats& e) { return FightContent::EnemyTemplate(e); }
  static std::shared_ptr<Engine::Prefab> Layout(const std::string& name) { return FightContent::Layout(name); }
  // Default arguments do not pass through a wrapper, so these repeat the ones in FightContent and
  // have to change together with them.
  static InkDojo::MapLevel Wave(std::vector<std::shared_ptr<Engine::Prefab>> enemies, int countMin, int countMax,
                                std::vector<std::shared_ptr<Engine::Prefab>> layouts = {FightContent::Layout("Dots")},
                                bool isRandom = false) {
    return FightContent::Wave(std::move(enemies), countMin, countMax, std::move(layouts), isRandom);
  }
  InkDojo::Map* PlaceMap(std::vector<InkDojo::MapLevel> waves, int endPositions = 3) {
    return FightContent::PlaceMap(*game, std::move(waves), endPositions);
  }
};

}  // namespace GameTesting
