/*
 * Starts a cloner that keeps only a pointer to the remap table, which must outlive it.
 */
#include "Core/Cloner.h"

namespace Engine {

Cloner::Cloner(const RemapTable& remap) : Reflector(Mode::Capture) { _remap = &remap; }

}  // namespace Engine
