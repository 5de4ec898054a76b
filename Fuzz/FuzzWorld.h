#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "App/EngineLoop.h"

namespace InkDojo::Fuzzing {

// What every fuzz target shares: one quiet process set up once (content from
// the source tree, a private data folder, no log on stderr, no browser, no
// network), and a fresh engine per input so no input sees what an earlier
// one left behind.
class FuzzWorld {
 public:
  // Once per process; later calls do nothing.
  static void Init();
  // The folder content is read from (the shipped resources).
  static const std::string& ResourceRoot();
  // A folder of this process alone, for files a target writes.
  static const std::string& ScratchDir();
  static std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
  }

  // A fresh engine with every component type of the game and the services
  // registered, the log capture emptied.
  static std::unique_ptr<Engine::EngineLoop> NewEngine();
  // `frames` frames of 50 ms, enough for Start, Update, a few tweens and
  // waits to run.
  static void Frames(Engine::EngineLoop& engine, int frames);
};

}  // namespace InkDojo::Fuzzing
