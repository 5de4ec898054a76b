#pragma once

#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "UI/Button.h"

namespace InkDojo {

// The lose screen: retry leads back to Home (and the same stage).
//
// Partial: the level-3 interstitial before leaving comes with the ads.
class MenuLose : public TrelvoBehaviour {
 public:
  Engine::Ref<Engine::Button> bRetry;

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Start() override;

 private:
  Engine::Connection _retry;
};

}  // namespace InkDojo
