#pragma once

#include "Core/Object.h"

namespace Engine {

class Reflector;

// A designer-authored record stored with the app: a class derived from
// DataAsset lists its fields in Reflect and Resources::Load<MyConfig>("Path")
// reads Path.asset.json into a fresh instance. JSON sets only what it names;
// the rest keeps the constructor's defaults.
class DataAsset : public Object {
 public:
  DataAsset();
  ~DataAsset() override;

  virtual void Reflect(Reflector& r);
};

}  // namespace Engine
