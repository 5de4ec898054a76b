#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/GameObject.h"

namespace Engine {

// A set of root game objects. It owns them; unloading destroys them.
class Scene {
 public:
  explicit Scene(std::string name_) : name(std::move(name_)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  std::string name;

  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
  // Destroys every root at once, hooks included.
  void DestroyAll();
  // Finds a root by name, or a path below one ("Canvas/Menu").
  GameObject* Find(const std::string& path) const;

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  friend class Lifecycle;
  std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace Engine
