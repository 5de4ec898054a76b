#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Render/NullRenderBackend.h"
#include "Render/RenderPipeline.h"
#include "Sdl/SdlOffscreenBackend.h"
#include "Sdl/TtfText.h"

namespace Engine {

class EngineLoop;

// Rendering for the headless runner: every frame builds its draw list with
// the null back end, and the frames asked for are drawn by the software
// renderer and saved as PNG (the software renderer is far too slow to run
// every frame). Attach installs it as the loop's render step; it must
// outlive the frames it renders.
class SdlHeadlessRenderer {
 public:
  SdlHeadlessRenderer(int width, int height);

  void RequestScreenshot(int64_t frame, std::string path) { _shots[frame] = std::move(path); }
  // The last frame with a screenshot asked for, or 0.
  int64_t lastScreenshotFrame() const { return _shots.empty() ? 0 : _shots.rbegin()->first; }
  void Attach(EngineLoop& loop);
  void Detach(EngineLoop& loop);

  // Screenshots written and failed so far.
  const std::vector<std::string>& saved() const { return _saved; }
  int failures() const { return _failures; }

 private:
  void RenderFrame(int64_t frame);

  TtfText _text;
  NullRenderBackend _none;
  RenderPipeline _fast;
  SdlOffscreenBackend _offscreen;
  RenderPipeline _pictures;
  std::map<int64_t, std::string> _shots;
  std::vector<std::string> _saved;
  int _failures = 0;
};

}  // namespace Engine
