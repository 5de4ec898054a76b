#pragma once

#include <memory>
#include <vector>

#include "Core/Prefab.h"
#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

// A stage: the root component of a stage template, cloned for every attempt
// and destroyed at the next one.
//
// Partial: the gold tally the coin drop and the win menu use, the wave index
// and the dot layouts the drawing panel asks for. The waves, enemies and the
// gauge set-up at creation come with the fight.
class Map : public TrelvoBehaviour {
 public:
  // Gold credited during this stage.
  int goldGainResults = 0;
  // The wave in progress, counted from 0; -1 before the first.
  int currentWave = -1;
  // The dot layouts of the drawing phases, used in turn.
  std::vector<std::shared_ptr<Engine::Prefab>> targetPresetPrefabs;

  // The layout for the next drawing phase; empty (logged) without any.
  std::shared_ptr<Engine::Prefab> GetPresetTargets();

  void Reflect(Engine::Reflector& r) override;

 private:
  int _currentTargetMapIndex = 0;
};

}  // namespace InkDojo
