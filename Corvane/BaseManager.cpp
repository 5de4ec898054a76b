/*
 * Keeps the cross-promotion box in the engine loop's per-run storage and filters destruction so
 * that services hear only of one outside shutdown.
 */
#include "BaseManager.h"

#include "App/Application.h"
#include "App/EngineLoop.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

// Per run: a new EngineLoop starts without a cross-promotion box.
namespace {
struct Slots {
  Engine::Ref<Engine::Component> box;
};
}  // namespace

// Returned by reference, so SetCrossPromo assigns through the same slot that crossPromo() reads.
Engine::Ref<Engine::Component>& BaseManager::CrossPromoSlot() { return Engine::EngineLoop::RunLocal<Slots>().box; }

TrelvoManager* BaseManager::trelvoManager() { return TrelvoManager::instance(); }

void BaseManager::SetCrossPromo(Engine::Component* box) { CrossPromoSlot() = Engine::Ref<Engine::Component>(box); }

void BaseManager::OnDestroy() {
  if (!Engine::Application::isQuitting()) OnDestroyNotQuitting();
}

}  // namespace Trelvo::Corvane
