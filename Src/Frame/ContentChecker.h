#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Json.h"
#include "MiniGame/PresetReach.h"
#include "Resources/AssetSweep.h"
#include "UI/Rect.h"

namespace Engine {
class Component;
class GameObject;
class Prefab;
}  // namespace Engine

namespace InkDojo {

class MapCount;

// `inkdojo --check-content`: refuses content the game would trip over. It
// loads every file under the resource root with the log captured (every
// warning or error is a problem), then holds the content to the limits the
// game relies on without testing them as it plays:
//   - stages: each wave has presets and enemy templates, 1 <= enemyCount.x <=
//     enemyCount.y, no more enemies than end positions; enemy templates carry
//     EnemyBehaviour, EntityDamageable, EntityDamager, LootBox and a
//     SortingGroup on their root, and a boss's loot box has a chest;
//   - presets: some attack dot can be touched by a stroke that touches no
//     obstacle, where the panel lays the preset out (PresetReach), and each
//     attack dot needs at least one touch;
//   - life bars: barColors has a colour for every bar its fighter can have,
//     a boss's extra bars counted up to LEVEL_BOUND;
//   - texts: a tutorial popup's text for every tutorial; every label's key, every key the code writes through GameTexts
//     and every key a component names, in every language; a flag per language;
//   - sounds: every clip named by the code or by a component exists;
//   - MapCount.numberMaps matches the stage templates that ship.
// Each problem is one line, "<file>: <JSON pointer>: <what>". The components
// are read through their reflected fields, by the names the content files
// use, on trees built dormant (no hook runs), so nothing is changed.
class ContentChecker {
 public:
  // The highest stage level a boss's extra life bars are checked for (a boss
  // gains one bar every three levels): far beyond the first ten stages, where
  // a reasonable play goes.
  static constexpr int LEVEL_BOUND = 30;

  using Problems = std::vector<std::string>;
  using Tree = Engine::AssetSweep::Tree;
  // One language's texts (key -> text), and every language by code.
  using Table = std::map<std::string, std::string>;
  using Tables = std::map<std::string, Table>;

  struct Report {
    Problems problems;
    size_t files = 0;
    int stages = 0;
    int presets = 0;
    int labels = 0;
    size_t languages = 0;
    // "content check: 180 files, 10 stages, ...: no problems" or "... N problems".
    std::string Summary() const;
  };

  // Registers every component type the content may use and checks the
  // content under the resource root. Needs a current EngineLoop.
  Report Run();

  // The checks, each on one piece of content; each returns its problem lines.
  // A stage template's waves; `map` is its Map's reflected fields, written at
  // `at` in `file`.
  static Problems CheckStage(std::string_view file, std::string_view at, const Engine::Json& map);
  // An enemy template of a wave, built as the fight builds it.
  static Problems CheckEnemyTemplate(const Engine::Prefab& enemy);
  // The colours of a HealthBar against the life bars of its fighter (the
  // nearest EntityDamageable at or above it); none to check without one.
  static Problems CheckBarColors(const Tree& tree, Engine::Component& healthBar, int levelBound = LEVEL_BOUND);
  // The key `key`, authored at `at` in `file`, in every language.
  static Problems CheckKey(std::string_view file, std::string_view at, const std::string& key, const Tables& tables);
  // A label that translates itself (an I18nElement): its text is the key.
  static Problems CheckLabel(const Tree& tree, Engine::Component& element, const Tables& tables);
  // A tutorial popup's texts: one key for every tutorial a preset can open,
  // indexed by its TutorialName (entry 0, None, is never shown).
  static Problems CheckTutorialTexts(const Tree& tree, Engine::Component& popup);
  // Keys the code writes (GameTexts), reported against the table that lacks them.
  static Problems CheckCodeKeys(const std::vector<std::string>& keys, const Tables& tables);
  // A preset's dots where the panel lays them out; `area` is the panel's
  // rectangle in the dots' space, none when no panel was found.
  static Problems CheckPreset(std::string_view file, const std::vector<PresetReach::Dot>& dots,
                              const std::optional<Engine::Rect>& area);
  // An attack dot's touches: the panel counts the hits a preset needs from
  // them, so each needs at least one.
  static Problems CheckAttackTouches(const Tree& tree, Engine::Component& attack);
  static Problems CheckMapCount(std::string_view file, const MapCount& count, int restartIndex);
  // The translation tables as the language service reads them (a base table
  // fills the keys its language lacks); unreadable tables are problems.
  static Tables ReadTables(Problems& problems);

  // The reflected fields of `component`, references written from `root`.
  static Engine::Json Fields(Engine::Component& component, Engine::GameObject* root);
  // The first component named `type` on `object`, or nullptr.
  static Engine::Component* Find(const Engine::GameObject* object, std::string_view type);

 private:
  struct PresetFound {
    std::string file;
    std::vector<PresetReach::Dot> dots;
  };

  void Inspect(const Tree& tree);
  void InspectObject(const Tree& tree, Engine::GameObject* object);
  void InspectStage(const Tree& tree, Engine::Component& map);
  void InspectPreset(const Tree& tree, Engine::GameObject* root);
  void InspectPanel(const Tree& tree, Engine::Component& panel);
  void InspectNames(const Tree& tree, Engine::Component& component);
  void InspectMapCount(const Tree& tree, Engine::Component& resourcesManager);
  // After every file: what needs everything seen.
  void CheckCollected();
  void Add(Problems problems);

  Engine::AssetSweep _sweep;
  Report _report;
  Tables _tables;
  std::set<std::string> _effects;
  std::vector<PresetFound> _presets;
  std::set<std::string> _presetFiles;
  // Resource paths the waves name.
  std::set<std::string> _enemyTemplates;
  std::set<std::string> _presetUses;
  std::optional<Engine::Rect> _panelArea;
  bool _panelFromScene = false;
  std::set<std::string> _mapCountsChecked;
};

}  // namespace InkDojo
