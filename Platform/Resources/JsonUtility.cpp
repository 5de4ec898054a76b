/*
 * Passes parsing and dumping straight on to JsonText, so the header's templates compile without
 * including it themselves.
 */
#include "Resources/JsonUtility.h"

#include "Core/JsonText.h"

namespace Engine {

bool JsonUtility::Parse(std::string_view text, std::string_view source, Json& out) {
  return JsonText::Parse(text, source, out);
}

std::string JsonUtility::Dump(const Json& j, bool pretty) { return JsonText::Dump(j, pretty ? 2 : -1); }

}  // namespace Engine
