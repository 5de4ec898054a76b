/*
 * Builds the hub's object tree in code: a root carrying the hub and its services, plus a child for
 * the attribution backend. The whole tree is assembled inside one creation scope, so configuration
 * and backend are in place before any creation hook runs.
 */
#include "TrelvoManagerTemplate.h"

#include "ABTesting/ABTestingManager.h"
#include "Analytics/AnalyticsManager.h"
#include "Connectivity/NoInternetManager.h"
#include "Connectivity/PushNotificationManager.h"
#include "Core/Lifecycle.h"
#include "Core/Transform.h"
#include "Data/TrelvoDataManager.h"
#include "Gdpr/GdprManager.h"
#include "Mmp/DefaultMmpBackend.h"
#include "Mmp/MmpManager.h"
#include "Requests/RequestManager.h"
#include "Social/SocialManager.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

// Same order as the AddComponent calls in Instantiate; a change to one needs the same change in
// the other. The backend is left out because it sits on a child.
std::vector<std::string> TrelvoManagerTemplate::RootComponentTypes() {
  return {"TrelvoManager",    "TrelvoDataManager", "MmpManager",        "ABTestingManager",
          "AnalyticsManager", "RequestManager",    "NoInternetManager", "PushNotificationManager",
          "SocialManager",    "GdprManager"};
}

Engine::Ref<Engine::GameObject> TrelvoManagerTemplate::Instantiate(std::shared_ptr<TrelvoConfig> config) {
  Engine::Ref<Engine::GameObject> root;
  {
    Engine::Lifecycle::CreationScope scope;
    Engine::GameObject* go = Engine::GameObject::Create(TrelvoManager::TEMPLATE_PATH);
    root = Engine::Ref<Engine::GameObject>(go);
    go->AddComponent<TrelvoManager>()->trelvoConfig = std::move(config);
    go->AddComponent<TrelvoDataManager>();
    auto* mmp = go->AddComponent<MmpManager>();
    go->AddComponent<ABTestingManager>();
    go->AddComponent<AnalyticsManager>();
    go->AddComponent<RequestManager>();
    go->AddComponent<NoInternetManager>();
    go->AddComponent<PushNotificationManager>();
    go->AddComponent<SocialManager>();
    go->AddComponent<GdprManager>();
    Engine::GameObject* backendGo = Engine::GameObject::Create("DefaultMmpBackend", go->transform());
    // Switched off before the component is added, so the backend does not wake with the services.
    backendGo->SetActive(false);
    mmp->mmpBackend = Engine::Ref<DefaultMmpBackend>(backendGo->AddComponent<DefaultMmpBackend>());
  }
  // The hooks ran when the scope closed, so this reference is already empty if the clone destroyed
  // itself.
  return root;
}

}  // namespace Trelvo::Corvane
