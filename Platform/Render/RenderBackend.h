#pragma once

namespace Engine {

class DrawList;

// Where a frame's draw list ends up: a window, an off-screen surface, or
// nothing. One small interface so the engine's side of a frame is the same
// whichever back end is in use.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // The size of what is drawn into, in pixels; the pipeline keeps Screen in
  // step with it before each frame is built.
  virtual bool DrawableSize(int& width, int& height) = 0;
  virtual void Present(const DrawList& list) = 0;
};

}  // namespace Engine
