#pragma once

// One Screen for the whole engine: the render layer's, which the back ends
// keep in step with the drawable size.
#include "Render/Screen.h"
