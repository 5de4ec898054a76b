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
// Partial: the upgrade buttons' price feedback and the dojo level-up
// feedback come with the upgrades and the dojo.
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
  Engine::Connection _setting;
  // Shown texts written from code follow a language change at once.
  Engine::Connection _language;
};

}  // namespace InkDojo
