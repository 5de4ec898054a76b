#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class EngineLoop;
class RenderPipeline;
class SdlOffscreenBackend;
class TtfText;

// Rendering for the headless runner: only the frames asked for are drawn, by
// the software renderer, and saved as PNG. Nobody sees the other frames, so
// they are not drawn at all (the game's state never depends on drawing), and
// a run that asks for no screenshot never makes the off-screen surface, the
// fonts or any sprite's pixels. Attach installs it as the loop's render
// step; it must outlive the frames it renders.
class SdlHeadlessRenderer {
 public:
  SdlHeadlessRenderer(int width, int height);
  ~SdlHeadlessRenderer();

  void RequestScreenshot(int64_t frame, std::string path) { _shots[frame] = std::move(path); }
  // The last frame with a screenshot asked for, or 0.
  int64_t lastScreenshotFrame() const { return _shots.empty() ? 0 : _shots.rbegin()->first; }
  void Attach(EngineLoop& loop);
  void Detach(EngineLoop& loop);

  // Screenshots written and failed so far.
  const std::vector<std::string>& saved() const { return _saved; }
  int failures() const { return _failures; }
  // Whether the software renderer has been made (at the first screenshot).
  bool drawing() const { return _pictures != nullptr; }

 private:
  void RenderFrame(int64_t frame);
  void FitScreen() const;
  // Makes the software renderer on first use; false (logged) when it cannot be had.
  bool StartDrawing();

  int _width, _height;
  std::unique_ptr<TtfText> _text;
  std::unique_ptr<SdlOffscreenBackend> _offscreen;
  std::unique_ptr<RenderPipeline> _pictures;
  bool _unavailable = false;
  std::map<int64_t, std::string> _shots;
  std::vector<std::string> _saved;
  int _failures = 0;
};

}  // namespace Engine
