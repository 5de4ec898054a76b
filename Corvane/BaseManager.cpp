#include "BaseManager.h"

#include "TrelvoManager.h"

namespace Trelvo::Corvane {

Engine::Ref<TrelvoManager>& BaseManager::TrelvoManagerSlot() {
  static Engine::Ref<TrelvoManager> hub;
  return hub;
}

Engine::Ref<Engine::Component>& BaseManager::CrossPromoSlot() {
  static Engine::Ref<Engine::Component> box;
  return box;
}

TrelvoManager* BaseManager::trelvoManager() { return TrelvoManagerSlot().Get(); }

void BaseManager::SetTrelvoManager(TrelvoManager* hub) { TrelvoManagerSlot() = Engine::Ref<TrelvoManager>(hub); }
void BaseManager::SetCrossPromo(Engine::Component* box) { CrossPromoSlot() = Engine::Ref<Engine::Component>(box); }

void BaseManager::OnApplicationQuit() { isQuitting = true; }

void BaseManager::OnDestroy() {
  if (!isQuitting) OnDestroyNotQuitting();
}

}  // namespace Trelvo::Corvane
