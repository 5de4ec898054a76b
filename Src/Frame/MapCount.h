#pragma once

#include <string>

#include "Resources/DataAsset.h"

namespace InkDojo {

// How many stage templates ship (Maps/Map0 ... Maps/Map<n-1>). The number is
// kept by hand, so it is checked against the templates at start-up.
class MapCount : public Engine::DataAsset {
 public:
  int numberMaps = 1;

  void Reflect(Engine::Reflector& r) override;

  // The stage templates that ship: Maps/Map0, Maps/Map1, ... up to the first
  // number that has none.
  static int CountShippedTemplates();
  // Empty when numberMaps matches the templates that ship; otherwise the one
  // error to report, naming both numbers.
  std::string CheckShippedTemplates() const;
};

}  // namespace InkDojo
