#include "Core/JsonReader.h"

namespace Engine {

JsonReader::JsonReader(std::string_view file, GameObject* root) : Reflector(Mode::Read) {
  _file = file;
  _root = root;
  // A prefab build reads every component of its clone through one reader:
  // room for the fields of the biggest and for a deep path, made once
  // instead of growing field by field on every clone.
  _consumed.reserve(48);
  _path.reserve(16);
}

}  // namespace Engine
