#include "BaseManager.h"

#include "App/Application.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

Engine::Ref<Engine::Component>& BaseManager::CrossPromoSlot() {
  static Engine::Ref<Engine::Component> box;
  return box;
}

TrelvoManager* BaseManager::trelvoManager() { return TrelvoManager::instance(); }

void BaseManager::SetCrossPromo(Engine::Component* box) { CrossPromoSlot() = Engine::Ref<Engine::Component>(box); }

void BaseManager::OnDestroy() {
  if (!Engine::Application::isQuitting()) OnDestroyNotQuitting();
}

}  // namespace Trelvo::Corvane
