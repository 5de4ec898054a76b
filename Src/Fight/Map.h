#pragma once

#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

// A stage: the root component of a stage template, cloned for every attempt
// and destroyed at the next one.
//
// Partial: only the gold tally the coin drop and the win menu use is here.
// The waves, enemies, dot layouts and the gauge set-up at creation come with
// the fight.
class Map : public TrelvoBehaviour {
 public:
  // Gold credited during this stage.
  int goldGainResults = 0;
  // The wave in progress; -1 before the first.
  int currentWave = -1;

  void Reflect(Engine::Reflector& r) override;
};

}  // namespace InkDojo
