/*
 * Opens a window with an SDL renderer, shows draw lists in it and feeds SDL's events to the engine
 * loop. Run alternates event handling with timed steps, and Present replays a list, takes a
 * requested screenshot and swaps. Screen's resolution and the pointer positions both come from
 * Viewport::Fit on the renderer's output size, so they must keep using the same size to agree. The
 * minimised flag set by Handle stops both stepping and presenting.
 */
#include "Sdl/SdlWindowBackend.h"

#include <SDL.h>

#include <algorithm>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Audio/AudioSystem.h"
#include "Render/Screen.h"
#include "Render/Viewport.h"
#include "Sdl/SdlImageLibrary.h"
#include "Sdl/SdlRenderer.h"
#include "Time/Time.h"

namespace Engine {

namespace {
// Portrait, the shape of the reference layout (1248 x 2688).
constexpr float PORTRAIT_ASPECT = 1248.0f / 2688.0f;

// Reads the renderer's whole output into a surface of the same size and format. The conditions run
// left to right and stop at the first failure, so nothing is written to disk unless the pixels
// were read.
void SaveFrame(SDL_Renderer* renderer, const std::string& path) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  const SdlImageLibrary* img = SdlImageLibrary::Get();
  if (!img || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0 ||
      img->savePng(s, path.c_str()) != 0)
    Debug::LogError(fmt::format("Window: could not save the screenshot {}: {}", path, SDL_GetError()));
  else
    Debug::Log(fmt::format("Window: screenshot saved: {}", path));
  SDL_FreeSurface(s);
}
}  // namespace

// Any failure returns early with the members made so far still set; the destructor releases just
// those. ok() turns true only once a renderer exists.
SdlWindowBackend::SdlWindowBackend(const Options& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::LogError(fmt::format("Window: no display: {}", SDL_GetError()));
    return;
  }
  _videoStarted = true;
  int w = options.width, h = options.height;
  // One missing dimension is enough for both to be chosen here. On a usable area of 1920 x 1080
  // the height is 993 and the width 461. If the area were only 400 wide, the width would be cut to
  // 400 and the height recomputed as 861, keeping the portrait shape.
  if (w <= 0 || h <= 0) {
    SDL_Rect usable{0, 0, 720, 1280};
    SDL_GetDisplayUsableBounds(0, &usable);
    h = static_cast<int>(usable.h * 0.92f);
    w = static_cast<int>(h * PORTRAIT_ASPECT);
    if (w > usable.w) {
      w = usable.w;
      h = static_cast<int>(w / PORTRAIT_ASPECT);
    }
  }
  _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_window) {
    Debug::LogError(fmt::format("Window: could not open a window: {}", SDL_GetError()));
    return;
  }
  // Hardware drawing is tried first; -1 lets SDL take the first driver that supports the flags.
  Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  _renderer = SDL_CreateRenderer(_window, -1, flags);
  if (!_renderer) {
    Debug::LogWarning(fmt::format("Window: no accelerated renderer ({}), drawing in software", SDL_GetError()));
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!_renderer) {
    Debug::LogError(fmt::format("Window: no renderer: {}", SDL_GetError()));
    return;
  }
  _replay = std::make_unique<SdlRenderer>(_renderer);
  _replay->releasesUploadedPixels = true;
  float ddpi = 0;
  // When the display reports no density, Screen keeps the value it had.
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
  // Needs the renderer, whose output size it reads, so it comes last.
  FitScreen();
}

SdlWindowBackend::~SdlWindowBackend() {
  // Destroying an SDL renderer also frees its textures, so the replayer must release its own
  // before that. The window goes after the renderer that draws into it.
  _replay.reset();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
  // SDL counts subsystem starts, so this must match a start that succeeded.
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindowBackend::DrawableSize(int& width, int& height) {
  if (!_renderer) return false;
  return SDL_GetRendererOutputSize(_renderer, &width, &height) == 0;
}

void SdlWindowBackend::Present(const DrawList& list) {
  // A screenshot asked for a frame skipped here is not taken.
  if (!_replay || _minimised) return;
  _replay->Draw(list);
  // Read before the swap because SDL leaves the back buffer's contents undefined after it. The
  // request is dropped even when saving fails.
  if (auto it = _screenshots.find(Time::frameCount()); it != _screenshots.end()) {
    SaveFrame(_renderer, it->second);
    _screenshots.erase(it);
  }
  SDL_RenderPresent(_renderer);
}

// A second request for the same frame replaces the first one's path.
void SdlWindowBackend::RequestScreenshot(int64_t frame, std::string path) { _screenshots[frame] = std::move(path); }

int SdlWindowBackend::geometryCalls() const { return _replay ? _replay->geometryCalls() : 0; }

void SdlWindowBackend::FitScreen() {
  int w = 0, h = 0;
  if (!DrawableSize(w, h)) return;
  const Viewport picture = Viewport::Fit(w, h);
  Screen::SetResolution(picture.width, picture.height);
}

// SDL counts rows downwards and the picture upwards, so y is flipped against the drawable's
// height: in a drawable 1600 high, a y of 400 becomes 1200 before the viewport maps it.
Vector2 SdlWindowBackend::ToPicture(float dx, float dy) const {
  int dw = 1, dh = 1;
  SDL_GetRendererOutputSize(_renderer, &dw, &dh);
  return Viewport::Fit(dw, dh).ToPicture({dx, dh - dy}, dh);
}

// On a high-DPI display the window's points are fewer than its pixels. With a 400 x 800 window and
// an 800 x 1600 drawable, point (100, 200) is drawable pixel (200, 400). The max calls keep a
// window of zero size from dividing by zero.
void SdlWindowBackend::ToPixels(float wx, float wy, float& px, float& py) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(_window, &ww, &wh);
  if (SDL_GetRendererOutputSize(_renderer, &dw, &dh) != 0) dw = ww, dh = wh;
  const Vector2 p = ToPicture(wx * dw / std::max(ww, 1), wy * dh / std::max(wh, 1));
  px = p.x;
  py = p.y;
}

// Mouse and finger share one pointer: while either holds it down, the other's events are dropped,
// so two presses are never queued without a release between them.
void SdlWindowBackend::Handle(const SDL_Event& e, EngineLoop& loop) {
  Input& input = loop.input();
  float px = 0, py = 0;
  switch (e.type) {
    case SDL_QUIT: loop.Quit(); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: loop.SetPaused(true); break;
        case SDL_WINDOWEVENT_MINIMIZED:
          _minimised = true;
          loop.SetPaused(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // Focus can arrive while the window is still minimised; the pause then lasts until it is
          // restored or maximised.
          if (!_minimised) loop.SetPaused(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          // At once, so this frame's layout and pointer positions agree.
          FitScreen();
          break;
        }
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          _minimised = false;
          loop.SetPaused(false);
          break;
        default: break;
      }
      // A game paused in the background is silent too, and its sounds go on
      // from where they were when it comes back.
      AudioSystem::Current().SetPaused(loop.paused());
      break;
    // Touches also arrive as synthetic mouse events; the finger events
    // already carry them.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || _fingerDown) break;
      ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), px, py);
      _mouseDown = true;
      input.QueueDown({px, py});
      break;
    case SDL_MOUSEMOTION:
      // Movement is queued with no button held too, unlike finger movement, which needs a finger
      // down.
      if (e.motion.which == SDL_TOUCH_MOUSEID || _fingerDown) break;
      ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), px, py);
      input.QueueMove({px, py});
      break;
    case SDL_MOUSEBUTTONUP:
      // A release counts only after a press taken above, so one whose press was ignored is ignored
      // as well.
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
      ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), px, py);
      _mouseDown = false;
      input.QueueUp({px, py});
      break;
    // Typing reaches the focused input field through the engine's input.
    case SDL_TEXTINPUT: input.QueueText(e.text.text); break;
    case SDL_KEYDOWN:
      // Key repeats are not filtered, so holding Backspace queues one deletion after another.
      if (e.key.keysym.sym == SDLK_BACKSPACE)
        input.QueueKey(TextInputEvent::Kind::Backspace);
      else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
        input.QueueKey(TextInputEvent::Kind::Enter);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (_mouseDown) break;
      if (e.type == SDL_FINGERDOWN && _fingerDown) break;  // only the first finger
      // Other fingers are ignored until the tracked one lifts. A finger that was already down then
      // still does nothing, as only a new touch starts a press.
      if (e.type != SDL_FINGERDOWN && (!_fingerDown || e.tfinger.fingerId != _finger)) break;
      int dw = 1, dh = 1;
      SDL_GetRendererOutputSize(_renderer, &dw, &dh);
      // Finger positions are fractions of the window, so they scale straight to drawable pixels:
      // 0.25 across a drawable 800 wide is 200. No point-to-pixel step is needed.
      const Vector2 p = ToPicture(e.tfinger.x * dw, e.tfinger.y * dh);
      if (e.type == SDL_FINGERDOWN) {
        _fingerDown = true;
        _finger = e.tfinger.fingerId;
        input.QueueDown(p);
      } else if (e.type == SDL_FINGERMOTION) {
        input.QueueMove(p);
      } else {
        _fingerDown = false;
        input.QueueUp(p);
      }
      break;
    }
    default: break;
  }
}

void SdlWindowBackend::PumpEvents(EngineLoop& loop) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, loop);
}

// Events come before the step so that the step sees the newest input. Passes spent minimised do
// not count towards maxFrames.
void SdlWindowBackend::Run(EngineLoop& loop, int64_t maxFrames) {
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  for (int64_t frames = 0; !loop.quitRequested() && (maxFrames <= 0 || frames < maxFrames);) {
    if (_minimised) {
      SDL_Event e;
      // The timeout makes the loop look at quitRequested again even when no event comes.
      if (SDL_WaitEventTimeout(&e, 100)) Handle(e, loop);
      // Restarting the clock keeps the time spent minimised out of the next step, which would
      // otherwise get it as one huge frame.
      last = SDL_GetPerformanceCounter();
      continue;
    }
    PumpEvents(loop);
    Uint64 now = SDL_GetPerformanceCounter();
    loop.Step(static_cast<double>(now - last) / freq);
    last = now;
    ++frames;
  }
}

}  // namespace Engine
