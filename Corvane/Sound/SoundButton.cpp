/*
 * Subscribes to the Button's click on waking and, at each click, looks up the hub's sound manager
 * and asks it for the effect.
 */
#include "Sound/SoundButton.h"

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Sound/SoundManager.h"
#include "TrelvoManager.h"
#include "UI/Button.h"

namespace Trelvo::Corvane {

void SoundButton::Reflect(Engine::Reflector& r) {
  r.Field("soundName", soundName);
  r.Field("volume", volume);
}

void SoundButton::Awake() {
  Engine::Button* button = gameObject()->GetComponent<Engine::Button>();
  if (!button) {
    Engine::Debug::LogError("SoundButton: no Button on " + gameObject()->name + "; its clicks make no sound", this);
    return;
  }
  _click = button->onClick.Connect([this] { Play(); });
}

// A disabled or inactive component stays silent although its connection remains. No key is passed,
// so buttons with the same soundName share one repeat interval.
void SoundButton::Play() {
  if (!IsActiveAndEnabled()) return;
  TrelvoManager* hub = TrelvoManager::instance();
  if (hub && hub->soundManager()) hub->soundManager()->PlayEffect(soundName, volume);
}

}  // namespace Trelvo::Corvane
