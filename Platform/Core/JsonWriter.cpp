/*
 * Puts the shared Reflector into write mode around an optional root.
 */
#include "Core/JsonWriter.h"

namespace Engine {

JsonWriter::JsonWriter(GameObject* root) : Reflector(Mode::Write) { _root = root; }

}  // namespace Engine
