#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Audio/AudioClip.h"
#include "Audio/Mixer.h"

namespace {

using namespace Engine;

// One device buffer (1024 frames at 48 kHz, about 21 ms of sound) mixed from
// `voices` mono 22,050 Hz clips at scattered pitches and gains: the work the
// sound device's thread does each time it asks. The game's busiest moment
// is about a dozen voices.
void BM_MixerDeviceBuffer(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  Mixer mixer(48000);
  std::vector<int16_t> samples(22050 * 10);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i * 7919) % 20000 - 10000);
  auto clip = std::make_shared<AudioClip>("Bench", std::move(samples), 1, 22050);
  for (int v = 0; v < voices; ++v) {
    VoiceRequest request;
    request.clip = clip;
    request.gain = 0.3f + 0.05f * static_cast<float>(v % 10);
    request.pitch = 0.8f + 0.04f * static_cast<float>(v % 10);
    request.loop = true;
    mixer.Add(request, &clip->data(), false);
  }
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    mixer.Render(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024 * voices);
}
BENCHMARK(BM_MixerDeviceBuffer)->Arg(1)->Arg(12)->Arg(64);

}  // namespace
