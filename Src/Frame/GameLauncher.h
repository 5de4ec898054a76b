#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Input/InputScript.h"

namespace Engine {
class EngineLoop;
}

namespace InkDojo {

// Start-up and shut-down of one run of the game, shared by the window and
// the headless runner: the data folder and its store, the trace, the random
// seed, scripted input, the registries, the service hub (before the first
// scene) and the game scene; at the end the quit hooks, the stored values
// dump and the store's close. Everything it writes goes to the data folder
// or to the files the options name.
class GameLauncher {
 public:
  static constexpr const char* GAME_SCENE = "Game";

  struct Options {
    std::string dataDir;    // empty: the user's data folder
    std::string resources;  // empty: beside the binary
    std::optional<uint64_t> seed;
    std::string inputScript;
    std::string tracePath;
    // "-" writes the stored values to stdout.
    std::optional<std::string> dumpPrefs;
    std::map<int64_t, std::string> dumpScenes;  // frame -> file
    bool developer = false;
  };

  explicit GameLauncher(Options options);
  ~GameLauncher();
  GameLauncher(const GameLauncher&) = delete;
  GameLauncher& operator=(const GameLauncher&) = delete;

  // Everything before the first frame; false when the game scene could not
  // be loaded (logged).
  bool Start(Engine::EngineLoop& engine);
  // Quit hooks, dumps, store and trace closed. Returns 0, or 1 when a dump
  // could not be written.
  int Finish(Engine::EngineLoop& engine);

  // The centre of the UI object at `path` in screen pixels ("Canvas/MenuHome/bPlay"),
  // looked up in the active scene, then among the objects kept across loads.
  static std::optional<Engine::Vector2> ResolveScreenPoint(const std::string& path);
  // Every stored key and value as one JSON object, keys sorted.
  static std::string PrefsJson();
  // The readable state of the active and the persistent scene.
  static std::string SceneDump();

  // Parses FRAME:FILE (FRAME >= 1); false with a message on stderr.
  static bool ParseFrameFile(const std::string& option, const std::string& spec, int64_t& frame, std::string& file);

 private:
  void DumpScenesAfterFrame(Engine::EngineLoop& engine);

  Options _options;
  Engine::InputScript _script;
  int _failures = 0;
  bool _started = false;
};

}  // namespace InkDojo
