#pragma once

#include <nlohmann/json.hpp>

namespace Engine {

// The engine's JSON document type. Members keep the order they were read or
// written in, so records serialise in the order their fields are declared.
using Json = nlohmann::ordered_json;

}  // namespace Engine
