#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "Audio/AudioBackend.h"
#include "Core/Ref.h"

namespace Engine {

class AudioListener;

// The sound output of a run: the back end and the listeners. The program (or
// a test) makes one and it is current until it is destroyed, like an
// EngineLoop; AudioSource and AudioListener reach it through Current(). With
// none made, Current() is a null back end that records into nowhere in
// particular, so components never need a check.
class AudioSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem& Current();

  // The default sound device through SDL, mixed by the engine's own mixer;
  // without one, the same mixer silent. `headless` goes straight to the
  // null back end. Each choice writes one log line.
  static std::unique_ptr<AudioBackend> CreateDefaultBackend(bool headless = false);
  // The same, with the device opened on a thread of its own, so it opens
  // while the window does; SDL's audio itself starts here, on the caller's
  // thread, and the log line is written by TakeDefaultBackend, on the
  // caller's thread too.
  static std::future<std::unique_ptr<AudioBackend>> OpenDefaultBackendInBackground();
  static std::unique_ptr<AudioBackend> TakeDefaultBackend(std::future<std::unique_ptr<AudioBackend>>& opening);

  AudioBackend& backend() { return *_backend; }

  // The first enabled listener registered, or nullptr.
  AudioListener* listener() const;
  void AddListener(AudioListener* listener);
  void RemoveListener(AudioListener* listener);

  // Runs the back end's Update once per engine frame, however many
  // components ask.
  void FrameUpdate();
  // Follows the program's pause (the window's focus): held, nothing sounds
  // or advances until it resumes.
  void SetPaused(bool paused);
  bool paused() const { return _paused; }

 private:
  struct FallbackTag {};
  AudioSystem(std::unique_ptr<AudioBackend> backend, FallbackTag);

  std::unique_ptr<AudioBackend> _backend;
  std::vector<Ref<AudioListener>> _listeners;
  AudioSystem* _previous = nullptr;
  int64_t _updatedFrame = -1;
  bool _paused = false;
};

}  // namespace Engine
