#pragma once

#include "Render/DrawList.h"
#include "Render/SceneRenderer.h"

namespace Engine {

class EngineLoop;
class RenderBackend;

// Draws the running game each frame: keeps Screen at the size of the picture
// that fits the back end's drawable (Viewport::Fit), builds the draw list from
// the scene and hands it to the back end with the picture's place.
// Attach installs it as the engine loop's render step; it must outlive the
// loop's frames (detach or destroy the loop first).
class RenderPipeline {
 public:
  explicit RenderPipeline(RenderBackend& backend) : _backend(backend) {}

  void Attach(EngineLoop& loop);
  void RenderFrame();

  const DrawList& drawList() const { return _list; }
  SceneRenderer& sceneRenderer() { return _scene; }

 private:
  RenderBackend& _backend;
  SceneRenderer _scene;
  DrawList _list;
};

}  // namespace Engine
