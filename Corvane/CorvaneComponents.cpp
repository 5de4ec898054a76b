/*
 * Enters the layer's component classes in the engine's ComponentRegistry, each under a string
 * name, and then registers the bootstrap step. The function holds no state of its own and makes
 * one pass from top to bottom.
 */
#include "CorvaneComponents.h"

#include "ABTesting/ABTestingManager.h"
#include "Ads/AdsManager.h"
#include "Analytics/AnalyticsManager.h"
#include "Connectivity/NoInternetManager.h"
#include "Connectivity/PushNotificationManager.h"
#include "Core/ComponentRegistry.h"
#include "Data/TrelvoDataManager.h"
#include "Gdpr/GdprManager.h"
#include "I18n/I18nElement.h"
#include "I18n/I18nManager.h"
#include "I18n/I18nResourcesManager.h"
#include "Mmp/DefaultMmpBackend.h"
#include "Mmp/MmpManager.h"
#include "Requests/RequestManager.h"
#include "Settings/LangSelector.h"
#include "Settings/SettingManager.h"
#include "Settings/SettingsDebugWindow.h"
#include "Social/SocialManager.h"
#include "Sound/SoundButton.h"
#include "Sound/SoundElement.h"
#include "Sound/SoundManager.h"
#include "TrelvoBootstrapper.h"
#include "TrelvoManager.h"
#include "Vibration/VibrationManager.h"

namespace Trelvo::Corvane {

// The name is plain text beside the template argument, and the compiler does not tie the two
// together. Renaming a class leaves its registered name as it was until the string is changed too.
void RegisterCorvaneComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<TrelvoManager>("TrelvoManager");
  ComponentRegistry::Register<TrelvoDataManager>("TrelvoDataManager");
  ComponentRegistry::Register<MmpManager>("MmpManager");
  ComponentRegistry::Register<DefaultMmpBackend>("DefaultMmpBackend");
  ComponentRegistry::Register<ABTestingManager>("ABTestingManager");
  ComponentRegistry::Register<AdsManager>("AdsManager");
  ComponentRegistry::Register<AnalyticsManager>("AnalyticsManager");
  ComponentRegistry::Register<RequestManager>("RequestManager");
  ComponentRegistry::Register<NoInternetManager>("NoInternetManager");
  ComponentRegistry::Register<PushNotificationManager>("PushNotificationManager");
  ComponentRegistry::Register<SocialManager>("SocialManager");
  ComponentRegistry::Register<GdprManager>("GdprManager");
  ComponentRegistry::Register<SoundManager>("SoundManager");
  ComponentRegistry::Register<SoundElement>("SoundElement");
  ComponentRegistry::Register<SoundButton>("SoundButton");
  ComponentRegistry::Register<VibrationManager>("VibrationManager");
  // I18nManager refers to this component through a field set in the template. Without it GetString
  // returns the key itself, so the two types belong together.
  ComponentRegistry::Register<I18nResourcesManager>("I18nResourcesManager");
  ComponentRegistry::Register<I18nManager>("I18nManager");
  ComponentRegistry::Register<I18nElement>("I18nElement");
  ComponentRegistry::Register<SettingManager>("SettingManager");
  ComponentRegistry::Register<LangSelector>("LangSelector");
  ComponentRegistry::Register<SettingsDebugWindow>("SettingsDebugWindow");
  // Comes after the type registrations, so the component types are known before the step that
  // clones the hub is even registered.
  TrelvoBootstrapper::Register();
}

}  // namespace Trelvo::Corvane
