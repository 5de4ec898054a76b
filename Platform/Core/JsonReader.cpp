#include "Core/JsonReader.h"

namespace Engine {

JsonReader::JsonReader(std::string_view file, GameObject* root) : Reflector(Mode::Read) {
  _file = file;
  _root = root;
}

}  // namespace Engine
