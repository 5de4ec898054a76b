#include "Frame/ResourcesManager.h"

#include "AResourcesManager.h"
#include "App/Debug.h"
#include "Core/Reflector.h"
#include "Data/ADataManager.h"

namespace InkDojo {

using Trelvo::Corvane::ADataManager;
using Trelvo::Corvane::AResourcesManager;

void ResourcesManager::Reflect(Engine::Reflector& r) {
  r.Field("mapCount", mapCount);
  r.Field("ignoreFirstMapRandom", ignoreFirstMapRandom);
  r.Field("mapLast", mapLast);
}

void ResourcesManager::Awake() {
  TrelvoBehaviour::Awake();
  SetResourcesManager(this);
  // The count is kept by hand beside the templates; a drift would silently
  // skip stages or place none.
  if (mapCount)
    if (std::string mismatch = mapCount->CheckShippedTemplates(); !mismatch.empty())
      Engine::Debug::LogError(mismatch, this);
}

int ResourcesManager::level() const { return ADataManager::GetInt(MAPLEVEL, 0); }

void ResourcesManager::SetLevel(int value) { ADataManager::SetInt(MAPLEVEL, value); }

std::string ResourcesManager::MapPath(int index) { return std::string(PATH_MAP) + "Map" + std::to_string(index); }

int ResourcesManager::NumberMaps() const {
  if (!mapCount) {
    Engine::Debug::LogError("ResourcesManager: no mapCount asset set; using one stage template", this);
    return 1;
  }
  if (mapCount->numberMaps < 1) {
    Engine::Debug::LogError(
        fmt::format("ResourcesManager: mapCount.numberMaps is {}; using one stage template", mapCount->numberMaps),
        this);
    return 1;
  }
  return mapCount->numberMaps;
}

std::shared_ptr<Engine::Prefab> ResourcesManager::GetMap() {
  if (mapLast) return mapLast;
  const int count = NumberMaps();
  if (level() >= count) SetLevel(ignoreFirstMapRandom);
  // The remainder only guards counters the step above cannot bring back
  // (a negative counter or restart index).
  int index = level() % count;
  if (index < 0) index += count;
  const std::string path = MapPath(index);
  mapLast = LoadTemplate(path);
  if (!mapLast && index != 0) {
    Engine::Debug::LogError(
        fmt::format("ResourcesManager: stage template '{}' is missing; using '{}'", path, MapPath(0)), this);
    mapLast = LoadTemplate(MapPath(0));
  }
  return mapLast;
}

std::optional<bool> ResourcesManager::KnownBoss(const std::shared_ptr<Engine::Prefab>& enemy) const {
  auto it = _bossAnswers.find(enemy.get());
  if (it == _bossAnswers.end() || it->second.enemy.lock() != enemy) return std::nullopt;
  return it->second.boss;
}

void ResourcesManager::RememberBoss(const std::shared_ptr<Engine::Prefab>& enemy, bool boss) {
  if (!enemy) return;
  // Answers about templates gone since are dropped here, so the list stays
  // as short as the set of templates loaded.
  std::erase_if(_bossAnswers, [](const auto& entry) { return entry.second.enemy.expired(); });
  _bossAnswers[enemy.get()] = {enemy, boss};
}

std::shared_ptr<Engine::Prefab> ResourcesManager::LoadTemplate(const std::string& path) {
  if (auto kept = _templates.find(path); kept != _templates.end()) return kept->second;
  std::shared_ptr<Engine::Prefab> stage = AResourcesManager::Load<Engine::Prefab>(path);
  if (stage) _templates.emplace(path, stage);
  return stage;
}

}  // namespace InkDojo
