/*
 * Answers from one process-wide string, empty until one is set, and does so before Request
 * returns.
 */
#include "Services/AdvertisingId.h"

namespace Engine {

namespace {
std::string& StandIn() {
  static std::string id;
  return id;
}
}  // namespace

void AdvertisingId::Request(std::function<void(const std::string& id)> answer) {
  if (answer) answer(StandIn());
}

void AdvertisingId::SetStandInAnswer(std::string id) { StandIn() = std::move(id); }

}  // namespace Engine
