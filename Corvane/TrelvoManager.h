#pragma once

#include <memory>

#include "BaseManager.h"
#include "Core/Ref.h"
#include "TrelvoConfig.h"

namespace Trelvo::Corvane {

class ABTestingManager;
class AdsManager;
class AnalyticsManager;
class SocialManager;
class GdprManager;
class I18nManager;
class MmpManager;
class NoInternetManager;
class PushNotificationManager;
class RequestManager;
class SettingManager;
class SoundManager;
class VibrationManager;
class TrelvoDataManager;

// The service hub: one per run, cloned from the "TrelvoManager" template
// before the first scene and kept across scene loads. Each service of the
// template registers itself into its slot from its own creation hook, all of
// which run after this one (hook order -20).
class TrelvoManager : public BaseManager {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE_HUB;
  static constexpr const char* TEMPLATE_PATH = "TrelvoManager";
  static constexpr const char* LAUNCH_EVENT = "20_game_launch";
  static constexpr int LAUNCH_EVENT_COUNT = 20;

  static TrelvoManager* instance() { return Instance().Get(); }

  // The configuration asset; set in the template.
  std::shared_ptr<TrelvoConfig> trelvoConfig;

  bool HasGameStarted() const { return _hasGameStarted; }
  int currentLevel() const { return _currentLevel; }

  void OnGameStarted(int level);
  void OnGameFinished(bool levelComplete, float score);
  // The running game was left without a result (back to the home screen):
  // the hub is idle again, so the next OnGameStarted counts. Nothing is
  // reported as won or lost; ignored when no game runs.
  void OnGameAbandoned();
  // Editor or developer install, or a build with debugging enabled.
  static bool IsTestBuild();
  int GetPlayerLaunchCount() const;
  bool IsFirstTimeAppLaunched() const;

  const Engine::Ref<ABTestingManager>& abTestingManager() const { return _abTestingManager; }
  const Engine::Ref<AdsManager>& adsManager() const { return _adsManager; }
  const Engine::Ref<AnalyticsManager>& analyticsManager() const { return _analyticsManager; }
  const Engine::Ref<SocialManager>& socialManager() const { return _socialManager; }
  const Engine::Ref<GdprManager>& gdprManager() const { return _gdprManager; }
  const Engine::Ref<I18nManager>& i18nManager() const { return _i18nManager; }
  const Engine::Ref<MmpManager>& mmpManager() const { return _mmpManager; }
  const Engine::Ref<NoInternetManager>& noInternetManager() const { return _noInternetManager; }
  const Engine::Ref<PushNotificationManager>& pushNotificationManager() const { return _pushNotificationManager; }
  const Engine::Ref<RequestManager>& requestManager() const { return _requestManager; }
  const Engine::Ref<SettingManager>& settingManager() const { return _settingManager; }
  const Engine::Ref<SoundManager>& soundManager() const { return _soundManager; }
  const Engine::Ref<VibrationManager>& vibrationManager() const { return _vibrationManager; }
  const Engine::Ref<TrelvoDataManager>& dataManager() const { return _dataManager; }

  // Called by each service from its creation hook, with itself.
  void SetAbTestingManager(Engine::Ref<ABTestingManager> m) { _abTestingManager = std::move(m); }
  void SetAdsManager(Engine::Ref<AdsManager> m) { _adsManager = std::move(m); }
  void SetAnalyticsManager(Engine::Ref<AnalyticsManager> m) { _analyticsManager = std::move(m); }
  void SetSocialManager(Engine::Ref<SocialManager> m) { _socialManager = std::move(m); }
  void SetGdprManager(Engine::Ref<GdprManager> m) { _gdprManager = std::move(m); }
  void SetI18nManager(Engine::Ref<I18nManager> m) { _i18nManager = std::move(m); }
  void SetMmpManager(Engine::Ref<MmpManager> m) { _mmpManager = std::move(m); }
  void SetNoInternetManager(Engine::Ref<NoInternetManager> m) { _noInternetManager = std::move(m); }
  void SetPushNotificationManager(Engine::Ref<PushNotificationManager> m) { _pushNotificationManager = std::move(m); }
  void SetRequestManager(Engine::Ref<RequestManager> m) { _requestManager = std::move(m); }
  void SetSettingManager(Engine::Ref<SettingManager> m) { _settingManager = std::move(m); }
  void SetSoundManager(Engine::Ref<SoundManager> m) { _soundManager = std::move(m); }
  void SetVibrationManager(Engine::Ref<VibrationManager> m) { _vibrationManager = std::move(m); }
  void SetDataManager(Engine::Ref<TrelvoDataManager> m) { _dataManager = std::move(m); }

  int HookOrder() const override { return HOOK_ORDER; }
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  static Engine::Ref<TrelvoManager>& Instance();
  void CheckMmpLaunchCountEvent();

  bool _hasGameStarted = false;
  int _currentLevel = 0;

  Engine::Ref<ABTestingManager> _abTestingManager;
  Engine::Ref<AdsManager> _adsManager;
  Engine::Ref<AnalyticsManager> _analyticsManager;
  Engine::Ref<SocialManager> _socialManager;
  Engine::Ref<GdprManager> _gdprManager;
  Engine::Ref<I18nManager> _i18nManager;
  Engine::Ref<MmpManager> _mmpManager;
  Engine::Ref<NoInternetManager> _noInternetManager;
  Engine::Ref<PushNotificationManager> _pushNotificationManager;
  Engine::Ref<RequestManager> _requestManager;
  Engine::Ref<SettingManager> _settingManager;
  Engine::Ref<SoundManager> _soundManager;
  Engine::Ref<VibrationManager> _vibrationManager;
  Engine::Ref<TrelvoDataManager> _dataManager;
};

}  // namespace Trelvo::Corvane
