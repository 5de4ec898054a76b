#pragma once

#include <string>
#include <vector>

#include "BaseManager.h"
#include "Core/Color.h"
#include "Core/Event.h"
#include "Core/Ref.h"

namespace Engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace Engine

namespace Trelvo::Corvane {

class LangSelector;
class SettingsDebugWindow;

// The settings panel, a canvas of the hub's template opened by the game's
// menus with Show(): switches for sound effects, music and vibration (each
// only where the configuration has the feature), the consent choices again,
// a language picker and the version line. Two taps on the version line
// less than 0.3 s of real time apart open the password-locked debug window.
//
// The switches live in the data store only: their tints are read back from
// it at start and after every toggle.
class SettingManager : public BaseManager {
 public:
  static constexpr int HOOK_ORDER = -10;
  static constexpr Engine::Color COLOR_ON{1, 1, 1, 1};
  static constexpr Engine::Color COLOR_OFF{0.7f, 0.7f, 0.7f, 1};
  // The canvas scaler's match weight on a screen wider than tall; portrait
  // screens match the width (0).
  static constexpr float LANDSCAPE_MATCH = 0.69f;
  static constexpr float DEBUG_TAPS_INTERVAL = 0.3f;
  static constexpr float VIBRATION_TICK_DELTA = 0.03f;

  Engine::Ref<Engine::GameObject> content;
  Engine::Ref<Engine::Button> bClose;
  Engine::Ref<Engine::Button> bCloseBlackBG;
  Engine::Ref<Engine::Button> bDataPrivacy;
  Engine::Ref<Engine::Button> bSoundEffect;
  Engine::Ref<Engine::Button> bSoundMusic;
  Engine::Ref<Engine::Button> bVibration;
  Engine::Ref<Engine::GameObject> panelBts;
  Engine::Ref<Engine::Button> bLang;
  Engine::Ref<Engine::Transform> langsContent;
  // The first is the entry for "EN" and the template of the others.
  std::vector<Engine::Ref<LangSelector>> langSelectors;
  Engine::Ref<Engine::Text> tVersion;
  Engine::Ref<Engine::Button> bVersion;
  Engine::Ref<SettingsDebugWindow> debugWindow;

  // Opens the panel with the language list closed.
  void Show();
  void UpdateCanvasScaler();

  int HookOrder() const override { return HOOK_ORDER; }
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowFeatureButtons();
  void SetVersionText();
  void OnVersionClick();
  void BindButtons();
  void ToggleSoundEffect();
  void ToggleSoundMusic();
  void ToggleVibration();
  void UpdateIHM();
  void InitLangs();
  void ShowCurrentFlag();
  void SetLangsActive(bool active);

  // Real time of the last tap on the version line.
  float _versionLastClick = 0;
  std::vector<Engine::Connection> _clicks;
};

}  // namespace Trelvo::Corvane
