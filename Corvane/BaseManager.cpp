#include "BaseManager.h"

#include "App/EngineLoop.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

// Per run: a new EngineLoop starts without a hub or a cross-promotion box.
namespace {
struct Slots {
  Engine::Ref<TrelvoManager> hub;
  Engine::Ref<Engine::Component> box;
};
}  // namespace

Engine::Ref<TrelvoManager>& BaseManager::TrelvoManagerSlot() { return Engine::EngineLoop::RunLocal<Slots>().hub; }

Engine::Ref<Engine::Component>& BaseManager::CrossPromoSlot() { return Engine::EngineLoop::RunLocal<Slots>().box; }

TrelvoManager* BaseManager::trelvoManager() { return TrelvoManagerSlot().Get(); }

void BaseManager::SetTrelvoManager(TrelvoManager* hub) { TrelvoManagerSlot() = Engine::Ref<TrelvoManager>(hub); }
void BaseManager::SetCrossPromo(Engine::Component* box) { CrossPromoSlot() = Engine::Ref<Engine::Component>(box); }

void BaseManager::OnApplicationQuit() { isQuitting = true; }

void BaseManager::OnDestroy() {
  if (!isQuitting) OnDestroyNotQuitting();
}

}  // namespace Trelvo::Corvane
