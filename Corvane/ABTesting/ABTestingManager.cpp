/*
 * Draws a sample uniformly from the versioned names and answers questions about it from caches
 * that last for the run. GetPlayerSample is the centre: GenerateSample stores a draw if there is
 * none, GetSample reads it back, and _sample keeps the answer. IsPlayerSample adds a cache of
 * results by name on top. Configuration and data store are reached through the hub on every call,
 * and either may be null.
 */
#include "ABTesting/ABTestingManager.h"

#include "App/Application.h"
#include "App/Debug.h"
#include "App/Random.h"
#include "Data/TrelvoDataManager.h"
#include "TrelvoManager.h"

namespace Trelvo::Corvane {

namespace {
std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(ws);
  // Empty or all-blank text has no first character to keep and gives an empty string.
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}
}  // namespace

void ABTestingManager::Awake() {
  if (TrelvoManager* hub = trelvoManager()) hub->SetAbTestingManager(this);
}

void ABTestingManager::Start() {
  const TrelvoConfig* config = Config();
  if (config && config->ABDebugLog) Engine::Debug::Log("[AB Testing] : " + GetPlayerSample());
}

const TrelvoConfig* ABTestingManager::Config() const {
  TrelvoManager* hub = trelvoManager();
  return hub ? hub->trelvoConfig.get() : nullptr;
}

TrelvoDataManager* ABTestingManager::Data() const {
  TrelvoManager* hub = trelvoManager();
  return hub ? hub->dataManager().Get() : nullptr;
}

std::string ABTestingManager::ConvertSample(const std::string& sample, bool allVersion) const {
  if (allVersion) return Trim(sample);
  // Without a configuration the version is 1. With version 2, " control " becomes "2-control".
  unsigned version = Config() ? Config()->ABVersion : 1u;
  return std::to_string(version) + "-" + Trim(sample);
}

std::vector<std::string> ABTestingManager::GetABSamples() const {
  std::vector<std::string> out;
  const TrelvoConfig* config = Config();
  // No configured samples means no test at all, not a test with only the control group.
  if (!config || config->ABSamples.empty()) return out;
  // Control takes an equal share: two configured samples give three entries, each with a chance of
  // 1/3.
  out.push_back(ConvertSample(CONTROL));
  for (const auto& s : config->ABSamples) out.push_back(ConvertSample(s));
  return out;
}

float ABTestingManager::GetABPercent() const {
  size_t n = GetABSamples().size();
  return n == 0 ? 0.0f : 1.0f / static_cast<float>(n);
}

void ABTestingManager::GenerateSample() {
  TrelvoDataManager* data = Data();
  if (!data) {
    Engine::Debug::LogError("[AB Testing] no data store registered; no sample drawn", this);
    return;
  }
  if (data->HasPlayerSample()) return;
  std::vector<std::string> samples = GetABSamples();
  if (samples.empty()) {
    data->SetPlayerSample(std::string());
    return;
  }
  float r = Engine::Random::Current().value();
  float p = 1.0f / static_cast<float>(samples.size());
  // r may be exactly 1, and p * n may round below 1: those draws belong to
  // the last entry rather than to none.
  size_t chosen = samples.size() - 1;
  // With three entries p is about 0.333: r = 0.5 fails the first bound, 0.333, and passes the
  // second, 0.667, so entry 1 is chosen.
  for (size_t i = 0; i < samples.size(); ++i)
    if (r < p * static_cast<float>(i + 1)) {
      chosen = i;
      break;
    }
  data->SetPlayerSample(samples[chosen]);
}

std::string ABTestingManager::GetPlayerSample() {
  if (_sample) return *_sample;
  GenerateSample();
  _sample = GetSample();
  // The forced name replaces only the cached answer, in debug builds; the store keeps the drawn
  // sample.
  const TrelvoConfig* config = Config();
  if (Engine::Application::isDebugBuild() && config && !config->ABForcedSample.empty())
    _sample = ConvertSample(config->ABForcedSample);
  return *_sample;
}

bool ABTestingManager::IsPlayerSample(const std::string& name) {
  if (auto it = _results.find(name); it != _results.end()) return it->second;
  // The name is given without its version, which ConvertSample adds before the exact comparison.
  bool result = GetPlayerSample() == ConvertSample(name, false);
  _results[name] = result;
  return result;
}

bool ABTestingManager::IsPlayerSampleContains(const std::string& name) {
  std::string sample = GetPlayerSample();
  unsigned version = Config() ? Config()->ABVersion : 1u;
  std::string prefix = std::to_string(version) + "-";
  // Searching from position 0 tests only the start: under version 2, "2-blue" contains "blu" but
  // "1-blue" is refused.
  return sample.rfind(prefix, 0) == 0 && sample.find(name) != std::string::npos;
}

void ABTestingManager::SetSample(const std::optional<std::string>& sample) {
  if (TrelvoDataManager* data = Data()) data->SetPlayerSample(sample);
  // Both caches go together, since the results by name were derived from the old sample.
  _sample.reset();
  _results.clear();
}

std::string ABTestingManager::GetSample() const {
  TrelvoDataManager* data = Data();
  return data ? data->GetPlayerSample() : std::string();
}

bool ABTestingManager::IsSample() const {
  TrelvoDataManager* data = Data();
  return data && data->HasPlayerSample();
}

}  // namespace Trelvo::Corvane
