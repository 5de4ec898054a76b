#include "Resources/JsonUtility.h"

#include "App/Debug.h"

namespace Engine {

bool JsonUtility::Parse(std::string_view text, std::string_view source, Json& out) {
  out = Json::parse(text.begin(), text.end(), nullptr, false);
  if (!out.is_discarded()) return true;
  // Parse again with exceptions only to learn where and why it failed.
  std::string why = "invalid JSON";
  try {
    Json again = Json::parse(text.begin(), text.end());
    (void)again;
  } catch (const Json::parse_error& e) {
    why = e.what();
    if (auto at = why.find("] "); why.starts_with("[json.exception") && at != std::string::npos) why.erase(0, at + 2);
  }
  Debug::LogError(fmt::format("{}: JSON does not parse: {}", source, why));
  out = Json();
  return false;
}

std::string JsonUtility::Dump(const Json& j, bool pretty) {
  return j.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Engine
