#pragma once

#include "Core/Event.h"
#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "UI/Button.h"
#include "UI/Text.h"

namespace InkDojo {

class DojoLevelUpFeedback;
class MenuUpgrade;

// The home screen: stage number, upgrades, the dojo level-up feedback, play
// and settings buttons. Every display refreshes the texts and the upgrade
// buttons against the gold balance, and plays the dojo feedback once after
// a level was gained.
class MenuHome : public TrelvoBehaviour {
 public:
  Engine::Ref<Engine::Button> bPlay;
  Engine::Ref<Engine::Button> bSetting;
  Engine::Ref<Engine::Text> tLevel;
  Engine::Ref<MenuUpgrade> menuUpgrade;
  Engine::Ref<DojoLevelUpFeedback> dojoLevelUp;

  void Display() override;
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Start() override;
  // The home screen's per-frame work pauses while a full-screen ad covers
  // it; today it has none beyond that check.
  void Update() override;

 private:
  void Play();
  void RefreshUpgrades();

  Engine::Connection _play;
  Engine::Connection _setting;
  // Shown texts written from code follow a language change at once.
  Engine::Connection _language;
};

}  // namespace InkDojo
