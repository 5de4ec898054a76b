#include "Support/EngineTest.h"
