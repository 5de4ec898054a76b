#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Core/Vector2.h"
#include "Render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace Engine {

class EngineLoop;
class SdlRenderer;

// The desktop window: resizable, portrait by default and sized to fit the
// display, high-DPI aware, vsync. A landscape window shows the portrait
// picture centred between bars (Viewport). Mouse button 1 and the first finger
// drive the primary pointer (in picture pixels, origin bottom-left); focus loss and
// minimising pause the game, closing the window quits it. Typed text,
// Backspace and Enter go to the engine's text input.
class SdlWindowBackend final : public RenderBackend {
 public:
  struct Options {
    std::string title = "Ink Dojo";
    int width = 0;  // 0: fit the display
    int height = 0;
    bool vsync = true;
  };

  explicit SdlWindowBackend(const Options& options);
  ~SdlWindowBackend() override;

  // False when there is no display or no renderer; the reason was logged.
  bool ok() const { return _renderer != nullptr; }

  bool DrawableSize(int& width, int& height) override;
  void Present(const DrawList& list) override;

  // Feeds the window's events to the engine: pointer, pause, quit.
  void PumpEvents(EngineLoop& loop);
  // Steps the loop on real time until it quits (or after maxFrames frames
  // when that is above 0). While minimised it waits for events instead of
  // drawing.
  void Run(EngineLoop& loop, int64_t maxFrames = 0);

  int geometryCalls() const;

  // Saves the frame numbered `frame` (Time::frameCount) as a PNG when it is
  // presented, read back before the swap.
  void RequestScreenshot(int64_t frame, std::string path);

 private:
  void Handle(const SDL_Event& e, EngineLoop& loop);
  // Screen takes the size of the picture that fits the drawable.
  void FitScreen();
  // Drawable pixels (origin top-left) to picture pixels (origin bottom-left),
  // through the same rectangle the picture is drawn into.
  Vector2 ToPicture(float dx, float dy) const;
  // Window points to picture pixels.
  void ToPixels(float wx, float wy, float& px, float& py) const;

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<SdlRenderer> _replay;
  std::map<int64_t, std::string> _screenshots;
  bool _videoStarted = false;
  bool _minimised = false;
  bool _mouseDown = false;
  bool _fingerDown = false;
  long long _finger = 0;
};

}  // namespace Engine
