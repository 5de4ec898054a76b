#pragma once

#include <memory>
#include <vector>

#include "Core/Prefab.h"
#include "Fight/MapLevel.h"
#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

// A stage: the root component of a stage template, cloned for every attempt
// and destroyed at the next one.
//
// Partial: the gold tally the coin drop and the win menu use, the waves' dot
// layouts and the wave index the drawing panel reads. The enemies, their
// spawning and the gauge set-up at creation come with the fight.
class Map : public TrelvoBehaviour {
 public:
  // Gold credited during this stage.
  int goldGainResults = 0;
  // The wave in progress, counted from 0; -1 before the first.
  int currentWave = -1;
  std::vector<MapLevel> mapLevels;

  // The dot layout of the next drawing phase, the wave's in turn; empty
  // (logged) when the wave has none.
  std::shared_ptr<Engine::Prefab> GetPresetTargets();

  void Reflect(Engine::Reflector& r) override;

 private:
  int _currentTargetMapIndex = 0;
};

}  // namespace InkDojo
