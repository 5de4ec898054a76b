#pragma once

#include "Resources/DataAsset.h"

namespace InkDojo {

// How many stage templates ship (Maps/Map0 ... Maps/Map<n-1>).
class MapCount : public Engine::DataAsset {
 public:
  int numberMaps = 1;

  void Reflect(Engine::Reflector& r) override;
};

}  // namespace InkDojo
