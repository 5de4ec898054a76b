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
  Engine::Connection _next;
};

}  // namespace InkDojo
