#pragma once

#include "Core/Event.h"
#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "UI/Button.h"
#include "UI/Text.h"

namespace InkDojo {

class MenuUpgrade;

// The home screen: stage number, play and settings buttons, the upgrade list.
//
// Partial: the upgrade buttons' price feedback, the dojo level-up feedback,
// the settings button's panel and the level-3 interstitial before play come
// with the upgrades, the dojo, the settings panel and the ads.
class MenuHome : public TrelvoBehaviour {
 public:
  Engine::Ref<Engine::Button> bPlay;
  Engine::Ref<Engine::Button> bSetting;
  Engine::Ref<Engine::Text> tLevel;
  Engine::Ref<MenuUpgrade> menuUpgrade;

  void Display() override;
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Start() override;

 private:
  void Play();

  Engine::Connection _play;
  // Shown texts written from code follow a language change at once.
  Engine::Connection _language;
};

}  // namespace InkDojo
