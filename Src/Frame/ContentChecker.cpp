/*
 * Sweeps the game's content and returns a report of counts and problem lines. Run reads the
 * language tables and the effect names before it starts the sweep, because the inspections look
 * names up in them. The sweep hands trees to Inspect, which checks what a single tree can show and
 * collects template paths, presets and the panel's area. CheckCollected then settles what depends
 * on several files, such as whether a preset's dots can be reached inside the panel. The Check
 * functions return their lines, and Add passes these on to the sweep's list.
 */
#include "Frame/ContentChecker.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "App/LogCapture.h"
#include "Audio/AudioClip.h"
#include "Core/Component.h"
#include "Core/GameObject.h"
#include "Core/JsonWriter.h"
#include "Core/Prefab.h"
#include "CorvaneComponents.h"
#include "Demo/DemoScene.h"
#include "Frame/GameComponents.h"
#include "Frame/GameSounds.h"
#include "Frame/GameTexts.h"
#include "Frame/MapCount.h"
#include "Frame/ResourcesManager.h"
#include "I18n/I18nResourcesManager.h"
#include "MiniGame/MoveObject.h"
#include "MiniGame/TutorialName.h"
#include "Render/Sprite.h"
#include "Resources/Resources.h"
#include "Resources/TextAsset.h"
#include "TrelvoConfig.h"
#include "UI/RectTransform.h"

namespace InkDojo {

namespace {

using Engine::AssetSweep;
using Engine::Json;

constexpr const char* EFFECTS = "Sounds/Effects";
constexpr const char* MUSICS = "Sounds/Musics";

// Fields that name a sound effect by its clip's name, or a text by its key.
struct NamedField {
  const char* type;
  const char* field;
};
// InspectNames looks at no other fields, so a new component field that names an effect goes
// unchecked until it has an entry here.
constexpr NamedField EFFECT_FIELDS[] = {{"SoundButton", "soundName"}, {"EntityDamageable", "hitSound"}};
constexpr NamedField TEXT_KEY_FIELDS[] = {{"TutorialPopup", "tutorialTexts"}};

// The names a clip folder holds (the sound service finds clips by name,
// subfolders included).
std::set<std::string> ClipNames(const char* folder) {
  std::set<std::string> names;
  for (const std::string& file : Engine::Resources::ListFiles(folder)) {
    if (!file.ends_with(".wav") && !file.ends_with(".ogg")) continue;
    const size_t slash = file.rfind('/');
    // The 5 is the slash plus a four-character extension: "a/Tap.wav" has 9 characters and its
    // slash at 1, so 9 - 1 - 5 = 3 leaves "Tap". Without a slash, npos + 1 wraps to 0 and the
    // length still comes out right.
    names.insert(file.substr(slash + 1, file.size() - slash - 5));
  }
  return names;
}

// An asset field's resource path; empty for an empty one.
std::string AssetPath(const Json& value) {
  // Null, a missing member and a non-string path all give the empty result, so callers need just
  // one test.
  if (!value.is_object()) return {};
  auto it = value.find("asset");
  return it != value.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A member of another type counts as absent: 2.0 is not an integer in JSON terms and gives the
// fallback.
int IntOr(const Json& fields, const char* name, int fallback) {
  auto it = fields.find(name);
  return it != fields.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

bool BoolOr(const Json& fields, const char* name, bool fallback) {
  auto it = fields.find(name);
  return it != fields.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Returns a reference into `fields`, which must outlive its use. A missing member gives a shared
// null, which loops run over zero times and type tests reject, so callers can go on without a
// check of their own.
const Json& Member(const Json& fields, const char* name) {
  static const Json NONE;
  auto it = fields.find(name);
  return it != fields.end() ? *it : NONE;
}

// The object at `path` below `root` by names; "" is the root itself.
Engine::GameObject* FindBelow(Engine::GameObject* root, std::string_view path) {
  // A name that is not found sets `at` to null and ends the walk, and a null root gives null.
  // Among children of the same name the first one wins.
  Engine::GameObject* at = root;
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    Engine::GameObject* next = nullptr;
    for (const auto& child : at->Children())
      if (child->name == part) {
        next = child.get();
        break;
      }
    at = next;
  }
  return at;
}

// Active as far as its own tree goes: a dormant clone's holder is inactive.
bool ActiveBelow(const Engine::GameObject* object, const Engine::GameObject* root) {
  // The walk includes `root` and stops there, so an inactive object above it has no say.
  for (const Engine::GameObject* at = object; at; at = at == root ? nullptr : at->parent())
    if (!at->activeSelf()) return false;
  return true;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

}  // namespace

// ------------------------------------------------------------------ running

std::string ContentChecker::Report::Summary() const {
  std::string counts = fmt::format("content check: {} files, {} stages, {} presets, {} labels, {} languages", files,
                                   stages, presets, labels, languages);
  if (problems.empty()) return counts + ": no problems";
  return fmt::format("{}: {} problem{}", counts, problems.size(), problems.size() == 1 ? "" : "s");
}

ContentChecker::Report ContentChecker::Run() {
  // The component types of the game, the demo and the Corvane library are all registered before
  // any tree is inspected, since the sweep covers content that uses each of them.
  RegisterGameComponents();
  DemoScene::RegisterComponents();
  Trelvo::Corvane::RegisterCorvaneComponents();
  // What is on disk now, not what an earlier load kept.
  Engine::Resources::ClearCache();
  _report = Report{};

  Problems tableProblems;
  _tables = ReadTables(tableProblems);
  Add(std::move(tableProblems));
  _report.languages = _tables.size();
  _effects = ClipNames(EFFECTS);

  // Data assets the code loads by path, read into their classes.
  // Data assets the code loads by path, read into their classes; the ones
  // fields name are read into the field's class by the tree that names them.
  using Trelvo::Corvane::TrelvoConfig;
  _sweep.AddDataAsset(TrelvoConfig::RESOURCE_PATH,
                      [] { Engine::Resources::Load<TrelvoConfig>(TrelvoConfig::RESOURCE_PATH); });
  _sweep.Run([this](const Tree& tree) { Inspect(tree); });
  _report.files = _sweep.filesChecked();
  CheckCollected();
  // Copied out last, because CheckCollected still adds lines to the sweep's list.
  _report.problems = _sweep.problems();
  return _report;
}

void ContentChecker::Add(Problems problems) {
  for (auto& line : problems) _sweep.AddProblem(std::move(line));
}

void ContentChecker::Inspect(const Tree& tree) {
  // A root may be null, so each is tested before the walk. Find copes with a null front root in
  // the preset test below.
  for (Engine::GameObject* root : tree.roots)
    if (root) InspectObject(tree, root);
  // Only a template whose first root carries MiniGameMap counts as a preset; one placed inside a
  // scene is not checked as a file of its own.
  if (!tree.isScene && !tree.roots.empty() && Find(tree.roots.front(), "MiniGameMap"))
    InspectPreset(tree, tree.roots.front());
}

// Handles the object's own components and then its children, so one call per root covers the whole
// tree, inactive objects included. Types are told apart by name, and one component may go through
// several checks.
void ContentChecker::InspectObject(const Tree& tree, Engine::GameObject* object) {
  for (const auto& owned : object->Components()) {
    Engine::Component& c = *owned;
    const std::string type = c.TypeName();
    // Stages are the templates the map chooser loads; other trees with a Map
    // (the base the stage templates vary) are never placed as they are.
    if (type == "Map" && !tree.isScene && tree.file.starts_with(ResourcesManager::PATH_MAP)) InspectStage(tree, c);
    if (type == "HealthBar") Add(CheckBarColors(tree, c));
    if (type == "I18nElement") {
      // Counted before the check, so the total includes labels that turn out to have a problem.
      ++_report.labels;
      Add(CheckLabel(tree, c, _tables));
    }
    if (type == "MiniGamePanel") InspectPanel(tree, c);
    if (type == "TutorialPopup") Add(CheckTutorialTexts(tree, c));
    if (type == "ResourcesManager") InspectMapCount(tree, c);
    InspectNames(tree, c);
  }
  for (const auto& child : object->Children()) InspectObject(tree, child.get());
}

void ContentChecker::InspectNames(const Tree& tree, Engine::Component& component) {
  const std::string type = component.TypeName();
  for (const NamedField& named : EFFECT_FIELDS) {
    if (type != named.type) continue;
    const Json fields = Fields(component, tree.roots.front());
    const Json& value = Member(fields, named.field);
    // An empty name is accepted here and not looked up.
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) continue;
    if (!_effects.count(value.get<std::string>()))
      Add({AssetSweep::Line(tree.file, AssetSweep::PointerOf(tree, &component, named.field),
                            fmt::format("no sound effect \"{}\" under {}", value.get<std::string>(), EFFECTS))});
  }
  for (const NamedField& named : TEXT_KEY_FIELDS) {
    if (type != named.type) continue;
    const Json fields = Fields(component, tree.roots.front());
    const Json& value = Member(fields, named.field);
    const std::string at = AssetSweep::PointerOf(tree, &component, named.field);
    // The field may hold one key or a list of them. For a list the entry's index is added to the
    // pointer, so the line names the exact text. Empty entries are left to CheckTutorialTexts,
    // which knows which of them are needed.
    if (value.is_string() && !value.get_ref<const std::string&>().empty())
      Add(CheckKey(tree.file, at, value.get<std::string>(), _tables));
    if (value.is_array())
      for (size_t i = 0; i < value.size(); ++i)
        if (value[i].is_string() && !value[i].get_ref<const std::string&>().empty())
          Add(CheckKey(tree.file, fmt::format("{}/{}", at, i), value[i].get<std::string>(), _tables));
  }
}

void ContentChecker::InspectStage(const Tree& tree, Engine::Component& map) {
  ++_report.stages;
  const Json fields = Fields(map, tree.roots.front());
  std::string at = AssetSweep::PointerOf(tree, &map);
  // The field paths appended later start with a slash themselves, so a root pointer of "/" would
  // give "//mapLevels/0".
  if (at == "/") at.clear();
  Add(CheckStage(tree.file, at, fields));
  const Json& waves = Member(fields, "mapLevels");
  // CheckStage has already reported a stage without waves.
  if (!waves.is_array()) return;
  for (size_t w = 0; w < waves.size(); ++w) {
    // Only the paths are kept, in sets, so a template shared by many waves is checked once after
    // the sweep. Empty entries have no path and are skipped; CheckStage reports them.
    for (const Json& e : Member(waves[w], "enemyPrefabs"))
      if (std::string path = AssetPath(e); !path.empty()) _enemyTemplates.insert(path);
    for (const Json& p : Member(waves[w], "targetPresetPrefabs"))
      if (std::string path = AssetPath(p); !path.empty()) _presetUses.insert(path);
  }
}

void ContentChecker::InspectPreset(const Tree& tree, Engine::GameObject* root) {
  PresetFound preset{tree.file, {}};
  // Dots are measured from the preset's root, so the place where the template happens to stand has
  // no effect.
  const Engine::Vector3 origin = root->transform()->position();
  // An explicit stack walks the tree. The children are pushed at the end of the loop body, so
  // skipping an inactive object also skips everything below it.
  std::vector<Engine::GameObject*> pending{root};
  while (!pending.empty()) {
    Engine::GameObject* object = pending.back();
    pending.pop_back();
    // The panel lays out only the dots whose objects are active.
    if (!ActiveBelow(object, root)) continue;
    for (const auto& c : object->Components()) {
      const std::string type = c->TypeName();
      // TargetBase itself stays Plain, the two other dot types set their kind, and components of
      // other types are passed over.
      PresetReach::Kind kind = PresetReach::Kind::Plain;
      if (type == "AttackTarget") {
        kind = PresetReach::Kind::Attack;
        Add(CheckAttackTouches(tree, *c));
      } else if (type == "ObstacleTarget")
        kind = PresetReach::Kind::Obstacle;
      else if (type != "TargetBase")
        continue;
      const Json fields = Fields(*c, root);
      const Json& radius = Member(fields, "targetRadius");
      const Engine::Vector3 p = object->transform()->position() - origin;
      // A radius that is missing or not a number is taken as 1.
      PresetReach::Dot dot{object->name, {p.x, p.y}, radius.is_number() ? radius.get<float>() : 1.0f, kind};
      // A mover starts where the dot is laid out, along its axis in the parent's space.
      auto* mover = object->GetComponent<MoveObject>();
      Engine::Transform* parent = object->transform()->parent();
      // Without a living mover, a positive cycle and a parent, the dot keeps its default travel
      // and cycle.
      if (mover && mover->IsAlive() && mover->moveCycleDuration > 0 && parent) {
        const Engine::Vector3 local = object->transform()->localPosition();
        // The difference of two transformed points keeps the parent's rotation and scale and drops
        // its position. With axis (1, 0, 0) and amplitude 2 under an unrotated parent scaled by 3,
        // the travel is (6, 0).
        const Engine::Vector3 way =
            parent->TransformPoint(local + mover->axis * mover->moveAmplitude) - parent->TransformPoint(local);
        dot.travel = {way.x, way.y};
        dot.cycle = mover->moveCycleDuration;
      }
      preset.dots.push_back(std::move(dot));
    }
    // Pushed in reverse so that the stack hands them back in sibling order and the dots are listed
    // in the order of the tree.
    for (auto it = object->Children().rbegin(); it != object->Children().rend(); ++it) pending.push_back(it->get());
  }
  // Remembered by file name, so that CheckCollected can tell which templates named by waves really
  // are presets.
  _presetFiles.insert(tree.file);
  // The reach check has to wait, because the panel's area may come from a tree that the sweep
  // visits later.
  _presets.push_back(std::move(preset));
}

// Takes the first usable panel of a template for the time being. A scene's panel replaces it, and
// after that no other panel does.
void ContentChecker::InspectPanel(const Tree& tree, Engine::Component& panel) {
  // The scene's panel is the one the game lays presets out in.
  if (_panelArea && (_panelFromScene || !tree.isScene)) return;
  const Json fields = Fields(panel, tree.roots.front());
  const Json& parentRef = Member(fields, "targetsParent");
  if (!parentRef.is_object() || !parentRef.contains("ref")) return;
  // A tree may have several roots; the reference is followed from the one that holds the panel. If
  // none does, `root` stays null and the lookup gives null.
  Engine::GameObject* root = nullptr;
  for (Engine::GameObject* r : tree.roots)
    if (r && (r == panel.gameObject() || panel.gameObject()->transform()->IsChildOf(r->transform()))) root = r;
  const std::string ref = parentRef["ref"].get<std::string>();
  // A reference that starts with a slash is taken as the root itself; any other is followed down
  // by child names.
  Engine::GameObject* targets = FindBelow(root, ref.starts_with('/') ? std::string_view() : std::string_view(ref));
  auto* rect = dynamic_cast<Engine::RectTransform*>(panel.gameObject()->transform());
  // Leaves the area unset, in which case the presets are checked without bounds.
  if (!targets || !rect) return;
  const Engine::Rect world = rect->worldRect();
  // A rectangle without size would put every dot outside the panel, so it is not used as an area.
  if (world.width <= 0 || world.height <= 0) return;
  const Engine::Vector3 origin = targets->transform()->position();
  // Shifted so that the parent of the targets is the origin, the same frame in which InspectPreset
  // measures its dots from the preset's root. A left edge at -3 with that parent at x = 1 becomes
  // -4.
  _panelArea = Engine::Rect(world.x - origin.x, world.y - origin.y, world.width, world.height);
  _panelFromScene = tree.isScene;
}

void ContentChecker::InspectMapCount(const Tree& tree, Engine::Component& resourcesManager) {
  const Json fields = Fields(resourcesManager, tree.roots.front());
  const std::string path = AssetPath(Member(fields, "mapCount"));
  if (path.empty()) {
    Add({AssetSweep::Line(tree.file, AssetSweep::PointerOf(tree, &resourcesManager, "mapCount"),
                          "empty — the map chooser reads the number of stage templates from it")});
    return;
  }
  // insert reports whether the path is new, so a count asset that several trees share is checked
  // once.
  if (!_mapCountsChecked.insert(path).second) return;
  if (auto count = Engine::Resources::Load<MapCount>(path))
    Add(CheckMapCount(path + ".asset.json", *count, IntOr(fields, "ignoreFirstMapRandom", 0)));
}

// Must run after the sweep, when the sets, the presets and the panel's area are complete.
void ContentChecker::CheckCollected() {
  for (const auto& path : _enemyTemplates) {
    auto enemy = Engine::Resources::TryLoad<Engine::Prefab>(path);
    // A template that does not load is passed over here, as there is no tree to look at.
    if (enemy) Add(CheckEnemyTemplate(*enemy));
  }
  // Waves name presets without an extension while the recorded files carry one, so it is added
  // before the lookup. A path without a template behind it gets no line from this loop.
  for (const auto& path : _presetUses)
    if (Engine::Resources::Exists<Engine::Prefab>(path) && !_presetFiles.count(path + ".prefab.json"))
      Add({AssetSweep::Line(path + ".prefab.json", "/",
                            "a wave names this as a preset, but its root has no MiniGameMap")});
  for (const PresetFound& preset : _presets) {
    ++_report.presets;
    Add(CheckPreset(preset.file, preset.dots, _panelArea));
  }
  std::vector<std::string> keys(GameTexts::KEYS.begin(), GameTexts::KEYS.end());
  Add(CheckCodeKeys(keys, _tables));
  // The flag sprite is found by the language code, so each table that was read needs a sprite of
  // the same name.
  for (const auto& [code, table] : _tables)
    if (!Engine::Resources::Exists<Engine::Sprite>(Trelvo::Corvane::I18nResourcesManager::FLAGS_PATH + code))
      Add({AssetSweep::Line(
          fmt::format("{}/{}.json", Trelvo::Corvane::I18nResourcesManager::TABLES_PATH, code), "/",
          fmt::format("no flag {}{} for this language", Trelvo::Corvane::I18nResourcesManager::FLAGS_PATH, code))});
  // These names are used by code and appear in no content field, so InspectNames cannot find them.
  for (const char* name : GameSounds::EFFECTS)
    if (!_effects.count(name))
      Add({fmt::format("{}/{}: /: missing — the game's code plays this effect", EFFECTS, name)});
  const std::set<std::string> musics = ClipNames(MUSICS);
  for (const char* name : GameSounds::MUSICS)
    if (!musics.count(name)) Add({fmt::format("{}/{}: /: missing — the game's code plays this music", MUSICS, name)});
}

// ------------------------------------------------------------------- checks

ContentChecker::Problems ContentChecker::CheckStage(std::string_view file, std::string_view at, const Json& map) {
  Problems out;
  auto problem = [&](const std::string& where, const std::string& what) {
    // A pointer of "/" is treated as empty, so that the field path does not begin with two
    // slashes.
    out.push_back(AssetSweep::Line(file, fmt::format("{}{}", at == "/" ? std::string_view() : at, where), what));
  };
  const Json& waves = Member(map, "mapLevels");
  const Json& ends = Member(map, "enemyEndPositions");
  // A missing or malformed list counts as no end positions, which makes every valid wave below
  // report the shortage.
  const size_t endCount = ends.is_array() ? ends.size() : 0;
  if (Member(map, "enemyStartPosition").is_null()) problem("/enemyStartPosition", "empty — new enemies appear there");
  if (!waves.is_array() || waves.empty()) {
    problem("/mapLevels", "empty — a stage needs at least one wave");
    return out;
  }
  // The largest number of enemies that any wave with a valid count can bring; it decides which end
  // positions must be filled.
  size_t endsNeeded = 0;
  for (size_t w = 0; w < waves.size(); ++w) {
    const Json& wave = waves[w];
    const std::string here = fmt::format("/mapLevels/{}", w);
    const Json& presets = Member(wave, "targetPresetPrefabs");
    if (!presets.is_array() || presets.empty())
      problem(here + "/targetPresetPrefabs", "empty — every wave needs at least one preset");
    else
      for (size_t k = 0; k < presets.size(); ++k)
        if (presets[k].is_null())
          problem(fmt::format("{}/targetPresetPrefabs/{}", here, k), "empty — the panel would lay out nothing");
    const Json& enemies = Member(wave, "enemyPrefabs");
    const bool last = w + 1 == waves.size();
    if (!enemies.is_array() || enemies.empty())
      problem(here + "/enemyPrefabs",
              last ? "empty — every wave needs at least one enemy template, and the last one's first decides the "
                     "boss icon"
                   : "empty — every wave needs at least one enemy template");
    else
      for (size_t k = 0; k < enemies.size(); ++k)
        if (enemies[k].is_null()) problem(fmt::format("{}/enemyPrefabs/{}", here, k), "empty — no enemy to clone");
    const Json& count = Member(wave, "enemyCount");
    // The pair is written as an array of two numbers. When it is unusable the wave is left out of
    // `endsNeeded`, but its presets and enemies have already been checked.
    if (!count.is_array() || count.size() != 2 || !count[0].is_number_integer() || !count[1].is_number_integer()) {
      problem(here + "/enemyCount", "not set — a wave needs 1 <= x <= y enemies");
      continue;
    }
    const int x = count[0].get<int>(), y = count[1].get<int>();
    if (x < 1) {
      problem(here + "/enemyCount", fmt::format("x is {} — a wave needs at least one enemy", x));
      continue;
    }
    if (y < x) {
      problem(here + "/enemyCount", fmt::format("y ({}) is below x ({}) — the count is drawn from x to y - 1", y, x));
      continue;
    }
    // Drawn from x to y - 1; x = y gives exactly x.
    const int most = y > x ? y - 1 : x;
    // An enemyCount of (2, 5) draws 2, 3 or 4 enemies, so four end positions are needed; (3, 3)
    // needs three.
    if (static_cast<size_t>(most) > endCount)
      problem(here + "/enemyCount", fmt::format("up to {} enemies but the stage has {} end position{}", most, endCount,
                                                endCount == 1 ? "" : "s"));
    endsNeeded = std::max(endsNeeded, static_cast<size_t>(most));
  }
  // Looks only at positions that some wave can use and that exist. An empty entry beyond the
  // largest wave is accepted, and a list that is too short was reported above.
  for (size_t i = 0; i < std::min(endsNeeded, endCount); ++i)
    if (ends[i].is_null()) problem(fmt::format("/enemyEndPositions/{}", i), "empty — an enemy lands there");
  return out;
}

ContentChecker::Problems ContentChecker::CheckEnemyTemplate(const Engine::Prefab& enemy) {
  Problems out;
  // The template is built only for the length of this call, so the lines are made inside it while
  // the components exist.
  AssetSweep::BuildDormant(enemy, [&](Engine::GameObject* root) {
    if (!root) return;
    // A tree made up for the single root, which gives PointerOf what it needs to locate a
    // component in the template's file.
    const Tree tree{enemy.file, &enemy.root, {root}, false};
    std::vector<std::string> missing;
    // All absent types are gathered into one line, in this order, instead of one line each.
    for (const char* type : {"EnemyBehaviour", "EntityDamageable", "EntityDamager", "LootBox", "SortingGroup"})
      if (!Find(root, type)) missing.push_back(type);
    if (!missing.empty())
      out.push_back(AssetSweep::Line(enemy.file, "/",
                                     fmt::format("no {} on the root — an enemy template carries EnemyBehaviour, "
                                                 "EntityDamageable, EntityDamager, LootBox and SortingGroup there",
                                                 Joined(missing))));
    Engine::Component* behaviour = Find(root, "EnemyBehaviour");
    Engine::Component* loot = Find(root, "LootBox");
    // Only a boss needs the chest. The test wants both components, since a missing one has already
    // been reported.
    if (behaviour && loot && BoolOr(Fields(*behaviour, root), "isBoss", false) &&
        AssetPath(Member(Fields(*loot, root), "_chest")).empty())
      out.push_back(AssetSweep::Line(enemy.file, AssetSweep::PointerOf(tree, loot, "_chest"),
                                     "empty — a boss's loot box drops this chest"));
  });
  return out;
}

ContentChecker::Problems ContentChecker::CheckBarColors(const Tree& tree, Engine::Component& healthBar,
                                                        int levelBound) {
  // The bar belongs to the nearest fighter at or above it in the tree. A bar without one has no
  // life count to compare with and gives no problem.
  Engine::Component* owner = nullptr;
  for (Engine::GameObject* at = healthBar.gameObject(); at && !owner; at = at->parent())
    owner = Find(at, "EntityDamageable");
  if (!owner) return {};
  Engine::GameObject* root = tree.roots.front();
  // The fields are written against the root that holds the owner; the first root is only the
  // starting value.
  for (Engine::GameObject* r : tree.roots)
    if (r && (r == owner->gameObject() || owner->gameObject()->transform()->IsChildOf(r->transform()))) root = r;
  // The same fallback of 1 applies whether the field is absent or is not an integer.
  const int lifeCount = IntOr(Fields(*owner, root), "lifeCount", 1);
  Engine::Component* enemy = Find(owner->gameObject(), "EnemyBehaviour");
  const bool boss = enemy && BoolOr(Fields(*enemy, root), "isBoss", false);
  // A boss gains one life bar every three levels.
  const int bars = lifeCount + (boss ? levelBound / 3 : 0);
  const Json fields = Fields(healthBar, root);
  const Json& colors = Member(fields, "barColors");
  const size_t have = colors.is_array() ? colors.size() : 0;
  // One colour more than the number of bars is needed. A boss with 2 life bars at level 10 has 2 +
  // 10 / 3 = 5 bars and needs 6 colours. The division rounds down and has to stay in step with
  // Map::addedHPBar.
  if (have >= static_cast<size_t>(bars) + 1) return {};
  const std::string who = boss ? fmt::format("a boss with {} life bar{} has {} at level {}", lifeCount,
                                             lifeCount == 1 ? "" : "s", bars, levelBound)
                               : fmt::format("its fighter has {} life bar{}", bars, bars == 1 ? "" : "s");
  return {AssetSweep::Line(tree.file, AssetSweep::PointerOf(tree, &healthBar, "barColors"),
                           fmt::format("{} colour{}, but {} and needs {}", have, have == 1 ? "" : "s", who, bars + 1))};
}

ContentChecker::Problems ContentChecker::CheckKey(std::string_view file, std::string_view at, const std::string& key,
                                                  const Tables& tables) {
  // Gathers the languages first, so a key gives at most one line, however many tables lack it. An
  // empty translation counts as lacking, and without tables there is nothing to report.
  std::vector<std::string> lacking;
  for (const auto& [code, table] : tables) {
    auto it = table.find(key);
    if (it == table.end() || it->second.empty()) lacking.push_back(code);
  }
  if (lacking.empty()) return {};
  return {AssetSweep::Line(file, at, fmt::format("\"{}\" has no translation in {}", key, Joined(lacking)))};
}

ContentChecker::Problems ContentChecker::CheckLabel(const Tree& tree, Engine::Component& element,
                                                    const Tables& tables) {
  Engine::Component* label = Find(element.gameObject(), "Text");
  // The Text must sit on the same object; one on a parent or child is not found.
  if (!label)
    return {AssetSweep::Line(tree.file, AssetSweep::PointerOf(tree, &element),
                             "no Text beside this I18nElement — its label's text is the key it translates")};
  const Json fields = Fields(*label, tree.roots.front());
  const Json& text = Member(fields, "text");
  // The pointer leads to the Text component, where the key is written, and not to the I18nElement.
  return CheckKey(tree.file, AssetSweep::PointerOf(tree, label, "text"),
                  text.is_string() ? text.get<std::string>() : "", tables);
}

ContentChecker::Problems ContentChecker::CheckTutorialTexts(const Tree& tree, Engine::Component& popup) {
  const Json fields = Fields(popup, tree.roots.front());
  const Json& texts = Member(fields, "tutorialTexts");
  const std::string at = AssetSweep::PointerOf(tree, &popup, "tutorialTexts");
  // Pairs of enum value and name. The value doubles as the index into the texts, so the order of
  // the enum and the order of the list must agree.
  constexpr auto& NAMES = Engine::ReflectEnum<TutorialName>::names;
  const size_t have = texts.is_array() ? texts.size() : 0;
  Problems out;
  if (have < std::size(NAMES))
    out.push_back(AssetSweep::Line(
        tree.file, at,
        fmt::format("{} text{}, but the popup needs {}: entry 0 unused, then one for each tutorial from {} to {}", have,
                    have == 1 ? "" : "s", std::size(NAMES), NAMES[1].second, NAMES[std::size(NAMES) - 1].second)));
  for (const auto& [name, text] : NAMES) {
    const auto index = static_cast<size_t>(name);
    // An index beyond the end of the list is skipped, because the count line above covers it. None
    // is skipped as its entry is unused.
    if (name != TutorialName::None && index < have &&
        (!texts[index].is_string() || texts[index].get_ref<const std::string&>().empty()))
      out.push_back(AssetSweep::Line(tree.file, fmt::format("{}/{}", at, index),
                                     fmt::format("empty — the {} tutorial shows this text", text)));
  }
  return out;
}

ContentChecker::Problems ContentChecker::CheckCodeKeys(const std::vector<std::string>& keys, const Tables& tables) {
  // One line per language and key, filed under the language's table, because no scene or template
  // holds these keys. CheckKey, in contrast, files one line under the place that uses the key.
  Problems out;
  for (const auto& [code, table] : tables)
    for (const std::string& key : keys)
      if (auto it = table.find(key); it == table.end() || it->second.empty())
        out.push_back(
            AssetSweep::Line(fmt::format("{}/{}.json", Trelvo::Corvane::I18nResourcesManager::TABLES_PATH, code), "/",
                             fmt::format("no translation of \"{}\", which the game's code writes", key)));
  return out;
}

ContentChecker::Problems ContentChecker::CheckPreset(std::string_view file, const std::vector<PresetReach::Dot>& dots,
                                                     const std::optional<Engine::Rect>& area) {
  const size_t attacks =
      std::count_if(dots.begin(), dots.end(), [](const auto& d) { return d.kind == PresetReach::Kind::Attack; });
  // Returns at once, so a preset without attack dots does not also get the line about reach.
  if (attacks == 0) return {AssetSweep::Line(file, "/", "no active attack dot — a stroke here can never hit")};
  // One reachable attack dot is enough. Without an area the test and the message leave out the
  // panel's bounds.
  if (!PresetReach::ReachableAttackDots(dots, area).empty()) return {};
  return {AssetSweep::Line(file, "/",
                           fmt::format("none of its {} attack dot{} can be reached without touching an obstacle{}",
                                       attacks, attacks == 1 ? "" : "s", area ? " inside the panel" : ""))};
}

ContentChecker::Problems ContentChecker::CheckAttackTouches(const Tree& tree, Engine::Component& attack) {
  // An absent field counts as one touch and passes; 0 or a negative number is reported.
  const int touches = IntOr(Fields(attack, tree.roots.front()), "touchNeeded", 1);
  if (touches >= 1) return {};
  return {AssetSweep::Line(tree.file, AssetSweep::PointerOf(tree, &attack, "touchNeeded"),
                           fmt::format("{} — an attack dot needs at least one touch, or the stroke's hits never "
                                       "add up to what the preset needs",
                                       touches))};
}

ContentChecker::Problems ContentChecker::CheckMapCount(std::string_view file, const MapCount& count, int restartIndex) {
  Problems out;
  if (std::string mismatch = count.CheckShippedTemplates(); !mismatch.empty()) {
    // The message starts with the asset it is about.
    const size_t colon = mismatch.find(": ");
    // The line already names the file, so the part of the message up to the first ": " is cut off.
    // A message without it is kept whole.
    out.push_back(
        AssetSweep::Line(file, "/numberMaps", colon == std::string::npos ? mismatch : mismatch.substr(colon + 2)));
  }
  // With 5 templates the valid restart indexes are 0 to 4. A count below 1 is left out, as the
  // message would then speak of Map0 to Map-1.
  if (count.numberMaps >= 1 && (restartIndex < 0 || restartIndex >= count.numberMaps))
    out.push_back(AssetSweep::Line(file, "/numberMaps",
                                   fmt::format("the map chooser restarts its cycle at {}, outside Map0 to Map{}",
                                               restartIndex, count.numberMaps - 1)));
  return out;
}

ContentChecker::Tables ContentChecker::ReadTables(Problems& problems) {
  using Trelvo::Corvane::I18nResourcesManager;
  Tables tables;
  // The service says "[Corvane] I18n: <asset> ..." of a table it leaves out.
  auto read = [&problems](const std::string& text, const std::string& file, Table& table) {
    // Lines logged during the parse are collected here and become problems, whether the parse
    // succeeds or not.
    Engine::LogCapture capture;
    const bool ok = I18nResourcesManager::ParseTable(text, file, table);
    for (const auto& entry : capture.Take()) {
      std::string what = entry.message;
      // Cuts everything up to and including the asset's name, which the problem line prints
      // itself; the loop after it trims the spaces and colons left in front.
      if (size_t at = what.find(file); at != std::string::npos) what = what.substr(at + file.size());
      while (!what.empty() && (what.front() == ' ' || what.front() == ':')) what.erase(what.begin());
      problems.push_back(AssetSweep::Line(file, "/", what));
    }
    return ok;
  };
  for (const auto& [code, asset] : Engine::Resources::LoadAll<Engine::TextAsset>(I18nResourcesManager::TABLES_PATH)) {
    Table table;
    // A table that cannot be read is left out altogether. Its own problem is listed, and the key
    // checks do not add a line for every text in that language.
    if (!asset || !read(asset->text, fmt::format("{}/{}.json", I18nResourcesManager::TABLES_PATH, code), table))
      continue;
    // The base table is optional and is only looked for when the game has a table for the same
    // code.
    if (auto base = Engine::Resources::TryLoad<Engine::TextAsset>(I18nResourcesManager::BASE_PATH + code)) {
      Table fill;
      read(base->text, fmt::format("{}{}.json", I18nResourcesManager::BASE_PATH, code), fill);
      // insert keeps entries that are already there, so the game's own wording wins and the base
      // table only fills the gaps. A key present but empty in the game's table stays empty.
      table.insert(fill.begin(), fill.end());
    }
    tables[code] = std::move(table);
  }
  return tables;
}

// ------------------------------------------------------------------ helpers

Json ContentChecker::Fields(Engine::Component& component, Engine::GameObject* root) {
  // Written out as JSON, a component can be checked by field name, without its class being known
  // here.
  return Engine::JsonWriter(root).WriteObject(component);
}

Engine::Component* ContentChecker::Find(const Engine::GameObject* object, std::string_view type) {
  if (!object) return nullptr;
  // Looks at this object alone, not at its children, and skips components that are no longer
  // alive. The name must match exactly, and the first match is returned.
  for (const auto& c : object->Components())
    if (c->IsAlive() && c->TypeName() == type) return c.get();
  return nullptr;
}

}  // namespace InkDojo
