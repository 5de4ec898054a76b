#pragma once

#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

// A marker component of the results screen; it has no fields or behaviour.
class GameResults : public TrelvoBehaviour {};

}  // namespace InkDojo
