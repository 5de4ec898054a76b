#include "Audio/AudioSystem.h"

#include <algorithm>

#include "App/Debug.h"
#include "Audio/AudioListener.h"
#include "Audio/NullAudioBackend.h"
#include "Audio/OpenAl/OpenAlBackend.h"
#include "Time/Time.h"

namespace Engine {

namespace {
AudioSystem*& CurrentSlot() {
  static AudioSystem* current = nullptr;
  return current;
}
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend)) {
  if (!_backend) _backend = std::make_unique<NullAudioBackend>();
  _previous = CurrentSlot();
  CurrentSlot() = this;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, FallbackTag) : _backend(std::move(backend)) {}

AudioSystem::~AudioSystem() {
  if (CurrentSlot() == this) CurrentSlot() = _previous;
}

AudioSystem& AudioSystem::Current() {
  if (AudioSystem* s = CurrentSlot()) return *s;
  // Made on first use and never installed as current itself.
  static AudioSystem fallback(std::make_unique<NullAudioBackend>(), FallbackTag{});
  return fallback;
}

std::unique_ptr<AudioBackend> AudioSystem::CreateDefaultBackend(bool headless) {
  if (headless) {
    // A run without a window is a test, a screenshot or a server: nobody
    // listens, and the null back end keeps it independent of the machine.
    Debug::Log("Headless run; sound goes to the null back end");
    return std::make_unique<NullAudioBackend>();
  }
  if (auto device = OpenAlBackend::OpenDevice()) {
    Debug::Log(fmt::format("Sound plays on {}", device->Name()));
    return device;
  }
  if (auto loopback = OpenAlBackend::OpenLoopback()) {
    Debug::LogWarning("No sound device; sound is mixed by OpenAL's loopback device and not heard");
    return loopback;
  }
  Debug::LogWarning("OpenAL cannot open a sound device or its loopback device; sound goes to the null back end");
  return std::make_unique<NullAudioBackend>();
}

AudioListener* AudioSystem::listener() const {
  for (const auto& l : _listeners)
    if (l && l->IsActiveAndEnabled()) return l.Get();
  return nullptr;
}

void AudioSystem::AddListener(AudioListener* listener) {
  if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) _listeners.emplace_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
  std::erase_if(_listeners, [listener](const Ref<AudioListener>& l) { return l.IsEmpty() || l == listener; });
}

void AudioSystem::FrameUpdate() {
  int64_t frame = Time::frameCount();
  if (frame == _updatedFrame) return;
  _updatedFrame = frame;
  _backend->Update();
}

}  // namespace Engine
