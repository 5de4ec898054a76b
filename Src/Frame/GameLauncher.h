#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "App/DataFolderLock.h"
#include "Autoplay/Autoplay.h"
#include "Input/InputScript.h"

namespace Engine {
class EngineLoop;
}

namespace InkDojo {

// Start-up and shut-down of one run of the game, shared by the window and
// the headless runner: the data folder (held for the whole run, so a second
// copy on it stops before touching anything) and its store, the trace, the
// random seed, scripted input, the registries, the service hub (before the
// first scene) and the game scene; at the end the quit hooks, the stored
// values dump and the store's close. Everything it writes goes to the data
// folder or to the files the options name.
//
// Given a scene, it shows that scene instead of the game: no hub, and no data
// folder unless one is named, so pictures of test scenes can be taken while
// the game runs.
class GameLauncher {
 public:
  static constexpr const char* GAME_SCENE = "Game";
  // The autoplay's seed when the run names none.
  static constexpr uint64_t AUTOPLAY_DEFAULT_SEED = 1;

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
    std::string scene;  // a scene under Scenes/ instead of the game; empty: the game
    // The game plays itself at this skill (0 to 1) through the pointer.
    std::optional<float> autoplaySkill;
    // Stages the autoplay wins before the run quits; 0: no end of its own.
    int autoplayStages = 0;
  };

  explicit GameLauncher(Options options);
  ~GameLauncher();
  GameLauncher(const GameLauncher&) = delete;
  GameLauncher& operator=(const GameLauncher&) = delete;

  // Makes and takes the data folder and points the log at it; a scene run
  // without a named folder takes none. The window run calls it before it opens
  // anything, so a second copy stops first; Start calls it otherwise. False
  // (logged) when another copy holds the folder or it cannot be made.
  bool ClaimDataFolder();
  // The folder claimed; empty before, and for a scene run without one.
  const std::string& dataFolder() const { return _dataFolder; }
  // Everything before the first frame; false when the data folder could not be
  // claimed or the scene could not be loaded (logged).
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

 private:
  void DumpScenesAfterFrame(Engine::EngineLoop& engine);

  Options _options;
  Engine::DataFolderLock _lock;
  std::string _dataFolder;
  Engine::InputScript _script;
  std::unique_ptr<Autoplay> _autoplay;
  int _failures = 0;
  bool _claimed = false;
  bool _started = false;
};

}  // namespace InkDojo
