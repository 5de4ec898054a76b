#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BaseManager.h"

namespace Trelvo::Corvane {

class TrelvoConfig;
class TrelvoDataManager;

// Puts each installation, once, into one of the configured A/B samples or
// the control group, with equal chances, and keeps the choice in the data
// store. Names carry the configuration's A/B version ("1-control"), so a new
// version of the test draws again.
class ABTestingManager : public BaseManager {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::SERVICE;
  static constexpr const char* CONTROL = "control";

  std::string GetPlayerSample();
  bool IsPlayerSample(const std::string& name);
  bool IsPlayerSampleContains(const std::string& name);
  std::string ConvertSample(const std::string& sample, bool allVersion = false) const;
  std::vector<std::string> GetABSamples() const;
  float GetABPercent() const;
  // nullopt deletes the stored sample. The answers of this run are drawn
  // again from the new value.
  void SetSample(const std::optional<std::string>& sample);
  std::string GetSample() const;
  bool IsSample() const;
  // Draws and stores a sample when none is stored.
  void GenerateSample();

  int HookOrder() const override { return HOOK_ORDER; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  const TrelvoConfig* Config() const;
  TrelvoDataManager* Data() const;

  std::map<std::string, bool> _results;
  std::optional<std::string> _sample;
};

}  // namespace Trelvo::Corvane
