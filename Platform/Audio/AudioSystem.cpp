#include "Audio/AudioSystem.h"

#include <algorithm>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Audio/AudioListener.h"
#include "Audio/NullAudioBackend.h"
#include "Audio/OpenAl/OpenAlBackend.h"
#include "Audio/OpenAl/OpenAlLibrary.h"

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

namespace {
// A sound device, else OpenAL's loopback device, else nothing; writes no log
// line (it may run on another thread).
std::unique_ptr<AudioBackend> OpenOpenAl() {
  if (auto device = OpenAlBackend::OpenDevice()) return device;
  return OpenAlBackend::OpenLoopback();
}

std::unique_ptr<AudioBackend> Chosen(std::unique_ptr<AudioBackend> opened) {
  const auto* al = dynamic_cast<const OpenAlBackend*>(opened.get());
  if (al && !al->isLoopback()) {
    Debug::Log(fmt::format("Sound plays on {}", al->Name()));
    return opened;
  }
  if (opened) {
    Debug::LogWarning("No sound device; sound is mixed by OpenAL's loopback device and not heard");
    return opened;
  }
  Debug::LogWarning("OpenAL cannot open a sound device or its loopback device; sound goes to the null back end");
  return std::make_unique<NullAudioBackend>();
}
}  // namespace

std::unique_ptr<AudioBackend> AudioSystem::CreateDefaultBackend(bool headless) {
  if (headless) {
    // A run without a window is a test, a screenshot or a server: nobody
    // listens, and the null back end keeps it independent of the machine.
    Debug::Log("Headless run; sound goes to the null back end");
    return std::make_unique<NullAudioBackend>();
  }
  return Chosen(OpenOpenAl());
}

std::future<std::unique_ptr<AudioBackend>> AudioSystem::OpenDefaultBackendInBackground() {
  // Loading the library may log (a missing one is said once): here, not on
  // the thread. Without it the thread has nothing to open.
  if (!OpenAlLibrary::Get()) {
    std::promise<std::unique_ptr<AudioBackend>> none;
    none.set_value(nullptr);
    return none.get_future();
  }
  return std::async(std::launch::async, OpenOpenAl);
}

std::unique_ptr<AudioBackend> AudioSystem::TakeDefaultBackend(std::future<std::unique_ptr<AudioBackend>>& opening) {
  return Chosen(opening.valid() ? opening.get() : nullptr);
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
  // Time::frameCount's reading, without its two calls: every source asks.
  const EngineLoop* loop = EngineLoop::Current();
  const int64_t frame = loop ? loop->clock.frameCount : 0;
  if (frame == _updatedFrame) return;
  _updatedFrame = frame;
  _backend->Update();
}

}  // namespace Engine
