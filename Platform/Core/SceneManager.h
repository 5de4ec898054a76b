#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Scene.h"

namespace Engine {

class GameObject;

// The loaded scenes: the active one and the persistent one that holds the
// objects kept across loads. Owned by the EngineLoop.
class SceneManager {
 public:
  // Builds the content of a scene into the (already active) empty scene;
  // returns false when the scene could not be read. Set by the loader layer.
  using SceneBuilder = std::function<bool(const std::string& name, Scene& into)>;

  SceneManager();
  ~SceneManager();

  Scene* activeScene() const { return _active.get(); }
  Scene* persistentScene() const { return _persistent.get(); }

  // Unloads the active scene (its objects are destroyed, hooks included) and
  // builds `name` in its place. The first load runs the before-first-scene
  // hooks first. False when the scene could not be read.
  //
  // Asked for inside a frame, or by a hook while another scene builds, the
  // load is put off so that it never destroys its caller in the middle of
  // its call: it happens at the end of the frame (the next one, when asked
  // for during a build outside any frame), and returns true at once; its
  // errors are logged when it runs. Of several loads asked for before their
  // turn, the last one wins.
  bool LoadScene(const std::string& name);
  // An empty active scene with the given name, for tests and tools.
  void NewScene(const std::string& name);
  void UnloadActive();

  // Moves a root object to the persistent scene.
  void DontDestroyOnLoad(GameObject* go);

  void SetBuilder(SceneBuilder builder) { _builder = std::move(builder); }

  // Hooks that run once, before the first scene of the process's engine
  // loads. Registered statically by the layers above.
  static void AddBeforeFirstSceneLoad(std::string name, std::function<void()> hook);
  void RunBeforeFirstSceneLoadOnce();

  // Tears everything down: the active scene, then the persistent one.
  void Shutdown();

  // Set by the EngineLoop for the span of a frame in which loads wait.
  void SetDeferLoads(bool defer) { _deferLoads = defer; }
  bool HasPendingLoad() const { return _pending.has_value(); }
  // The frame's scene-load step: the load put off, if any.
  void RunPendingLoad();

 private:
  std::unique_ptr<Scene> _active;
  std::unique_ptr<Scene> _persistent;
  bool LoadNow(const std::string& name);

  SceneBuilder _builder;
  std::optional<std::string> _pending;
  bool _ranBeforeFirst = false;
  bool _deferLoads = false;
  bool _building = false;
};

}  // namespace Engine
