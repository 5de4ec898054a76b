#pragma once

#include <map>
#include <memory>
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
};

}  // namespace InkDojo
