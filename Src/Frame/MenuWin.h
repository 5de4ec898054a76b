#pragma once

#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "UI/Button.h"
#include "UI/Text.h"

namespace InkDojo {

// The win screen: gold earned in the stage and the stage just unlocked.
//
// Partial: the level-3 interstitial before leaving comes with the ads.
class MenuWin : public TrelvoBehaviour {
 public:
  Engine::Ref<Engine::Button> bNext;
  Engine::Ref<Engine::Text> tResults;

  void Display() override;
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Start() override;

 private:
  void WriteResults();

  Engine::Connection _next;
  // Shown texts written from code follow a language change at once.
  Engine::Connection _language;
};

}  // namespace InkDojo
