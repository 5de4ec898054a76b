#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "BaseManager.h"
#include "Services/HapticPattern.h"

namespace Trelvo::Corvane {

// Short haptic patterns by preset. A request for a pattern key (the preset's
// prefix followed by `key`) within `delta` seconds of game time of the last
// one that played is swallowed, as the sound service does with effects.
// Haptics need the configuration's Vibration and the player's switch.
class VibrationManager : public BaseManager {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE;
  static constexpr float DEFAULT_DELTA = 0.03f;
  static constexpr float HEAVY_ABOVE = 0.66f;
  static constexpr float MEDIUM_ABOVE = 0.33f;

  void SoftImpact(float delta = DEFAULT_DELTA, const std::string& key = "");
  void LightImpact(float delta = DEFAULT_DELTA, const std::string& key = "");
  void MediumImpact(float delta = DEFAULT_DELTA, const std::string& key = "");
  void HeavyImpact(float delta = DEFAULT_DELTA, const std::string& key = "");
  void RigidImpact(float delta = DEFAULT_DELTA, const std::string& key = "");
  void Failure(float delta = DEFAULT_DELTA, const std::string& key = "");
  void Selection(float delta = DEFAULT_DELTA, const std::string& key = "");
  void Success(float delta = DEFAULT_DELTA, const std::string& key = "");
  void Warning(float delta = DEFAULT_DELTA, const std::string& key = "");
  // Heavy above 0.66, medium above 0.33, light otherwise.
  void SmartImpact(float impact, float delta = DEFAULT_DELTA, const std::string& key = "");

  int HookOrder() const override { return HOOK_ORDER; }

 protected:
  void Awake() override;

 private:
  void Vibrate(Engine::HapticPattern preset, float delta, const std::string& patternKey);

  // Per pattern key, the game time (integer microseconds, as the engine's
  // clock) before which that key does not vibrate again.
  std::map<std::string, int64_t> _vibrations;
};

}  // namespace Trelvo::Corvane
