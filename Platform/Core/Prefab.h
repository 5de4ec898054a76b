#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Core/Json.h"
#include "Core/Object.h"

namespace Engine {

struct AssetSource;

// A template: an object tree described in JSON, loaded from a .prefab.json
// file with Resources::Load<Prefab>("Maps/Map3") and placed in the scene with
// Instantiate.
//
//   { "name": "Enemy", "active": true,
//     "transform": { "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
//     "components": [ { "type": "EnemyBehaviour", "_shadow": { "ref": "Shadow" } } ],
//     "children": [ { "name": "Shadow" }, { "prefab": "Fx/Dust", "name": "Dust" } ] }
//
// A file may also be a variant of another prefab, { "prefab": "Enemy",
// "overrides": [...] }; uses, overrides and references are described in
// PrefabBuilder.h.
class Prefab : public Object {
 public:
  Prefab();
  Prefab(Json root_, std::string file_);
  ~Prefab() override;

  Json root;         // the object tree
  std::string file;  // "Maps/Map3.prefab.json", named in messages

  // The loader Resources uses: reads and parses the file; nullptr (logged)
  // when it does not parse.
  static std::shared_ptr<Object> LoadFrom(const AssetSource& source);
  // Parses `text` as the prefab `file`; nullptr (logged) when it does not
  // parse or is not an object tree.
  static std::shared_ptr<Prefab> FromText(std::string_view text, const std::string& file);
};

}  // namespace Engine
