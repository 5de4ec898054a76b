#include "Audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Audio/AudioListener.h"
#include "Audio/NullAudioBackend.h"
#include "Audio/SdlAudioBackend.h"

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
std::unique_ptr<AudioBackend> Chosen(std::unique_ptr<AudioBackend> device) {
  if (device) {
    Debug::Log(fmt::format("Sound plays on {}", device->Name()));
    return device;
  }
  Debug::LogWarning("No sound device; sound is mixed and not heard");
  return SdlAudioBackend::OpenSilent();
}
}  // namespace

std::unique_ptr<AudioBackend> AudioSystem::CreateDefaultBackend(bool headless) {
  if (headless) {
    // A run without a window is a test, a screenshot or a server: nobody
    // listens, and the null back end keeps it independent of the machine.
    Debug::Log("Headless run; sound goes to the null back end");
    return std::make_unique<NullAudioBackend>();
  }
  if (!SdlAudioBackend::InitSubsystem()) return Chosen(nullptr);
  std::unique_ptr<AudioBackend> device = SdlAudioBackend::OpenDevice();
  if (!device) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return Chosen(std::move(device));
}

std::future<std::unique_ptr<AudioBackend>> AudioSystem::OpenDefaultBackendInBackground() {
  // SDL's audio starts here, on the caller's thread; only the device (the
  // wait on the sound server) opens on the worker. A failed open gives the
  // subsystem back in TakeDefaultBackend, on this thread again: from the
  // worker it would race the window's start.
  if (!SdlAudioBackend::InitSubsystem()) {
    std::promise<std::unique_ptr<AudioBackend>> none;
    none.set_value(nullptr);
    return none.get_future();
  }
  return std::async(std::launch::async, []() -> std::unique_ptr<AudioBackend> {
    std::unique_ptr<AudioBackend> device = SdlAudioBackend::OpenDevice();
    // SDL keeps a thread's error text in storage it frees only for its own
    // threads: this one gives it back before it ends.
    SDL_TLSCleanup();
    return device;
  });
}

std::unique_ptr<AudioBackend> AudioSystem::TakeDefaultBackend(std::future<std::unique_ptr<AudioBackend>>& opening) {
  std::unique_ptr<AudioBackend> device = opening.valid() ? opening.get() : nullptr;
  // Nothing else in the program starts SDL's audio: still started, it is
  // the start made for this device.
  if (!device && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return Chosen(std::move(device));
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

void AudioSystem::SetPaused(bool paused) {
  if (paused == _paused) return;
  _paused = paused;
  _backend->SetOutputPaused(paused);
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
