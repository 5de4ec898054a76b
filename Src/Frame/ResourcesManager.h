#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Core/Prefab.h"
#include "Frame/MapCount.h"
#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

// Chooses the stage template for the current stage. A stored counter walks
// Maps/Map0 ... Map<N-1> in order and then restarts the cycle at
// ignoreFirstMapRandom, so the opening stages are played once. The chosen
// template is kept until a win (or a developer shortcut) clears mapLast, so
// a lost stage is replayed with the same template.
class ResourcesManager : public TrelvoBehaviour {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::GAME_INSTANCE;
  static constexpr const char* PATH_MAP = "Maps/";
  static constexpr const char* MAPLEVEL = "MAPLEVEL";

  std::shared_ptr<MapCount> mapCount;
  int ignoreFirstMapRandom = 0;
  std::shared_ptr<Engine::Prefab> mapLast;

  // The stored map counter.
  int level() const;
  void SetLevel(int value);

  // The template for the current stage. A template missing from the
  // resources is logged and replaced by the first one, so a stage is always
  // placed while Maps/Map0 exists.
  std::shared_ptr<Engine::Prefab> GetMap();

  static std::string MapPath(int index);

  // Whether an enemy template makes a boss takes a clone to find out, and
  // every stage of the cycle asks it of the same few templates again. The
  // answer is kept while the template stays loaded; a template freed and
  // loaded again is asked anew.
  std::optional<bool> KnownBoss(const std::shared_ptr<Engine::Prefab>& enemy) const;
  void RememberBoss(const std::shared_ptr<Engine::Prefab>& enemy, bool boss);

  int HookOrder() const override { return HOOK_ORDER; }
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;

 private:
  int NumberMaps() const;
  std::shared_ptr<Engine::Prefab> LoadTemplate(const std::string& path);

  // Every stage template loaded so far (at most numberMaps + the fallback):
  // held, they keep what their clones read (enemy templates, rigs,
  // controllers, sprites) loaded across stage resets, so the next stage
  // parses nothing again.
  std::map<std::string, std::shared_ptr<Engine::Prefab>> _templates;

  struct BossAnswer {
    std::weak_ptr<Engine::Prefab> enemy;  // tells a template from a later one at the same address
    bool boss = false;
  };
  std::map<const Engine::Prefab*, BossAnswer> _bossAnswers;
};

}  // namespace InkDojo
