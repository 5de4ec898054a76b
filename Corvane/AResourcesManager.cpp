/*
 * Writes the loader's log lines, looking up the hub, its configuration and the log category on
 * every call, so a message sent before they exist is silently dropped.
 */
#include "AResourcesManager.h"

#include "App/Debug.h"
#include "TrelvoConfig.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

void AResourcesManager::LogLoaded(const std::string& path, size_t count, const std::string& typeName) {
  Log("[" + path + "] : " + std::to_string(count) + " " + typeName + " load !");
}

void AResourcesManager::Log(const std::string& message) {
  TrelvoManager* hub = TrelvoManager::instance();
  if (!hub || !hub->trelvoConfig || !hub->trelvoConfig->IsLogActive(TrelvoLogCategories::CorvaneResourceLoad)) return;
  Engine::Debug::Log(LOG_PREFIX + message);
}

}  // namespace Trelvo::Corvane
