#include "Sdl/SdlHeadlessRenderer.h"

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Render/Screen.h"
#include "Render/Viewport.h"

namespace Engine {

SdlHeadlessRenderer::SdlHeadlessRenderer(int width, int height)
    : _fast(_none), _offscreen(width, height), _pictures(_offscreen) {
  const Viewport picture = Viewport::Fit(width, height);
  Screen::SetResolution(picture.width, picture.height);
  _text.Install(_fast.sceneRenderer());
  _text.Install(_pictures.sceneRenderer());
}

void SdlHeadlessRenderer::Attach(EngineLoop& loop) {
  // Again here: a loop built after this renderer starts on the default screen.
  int w = 0, h = 0;
  if (_offscreen.DrawableSize(w, h)) Screen::SetResolution(w, h);
  loop.render = [this, &loop] { RenderFrame(loop.clock.frameCount); };
}

void SdlHeadlessRenderer::Detach(EngineLoop& loop) { loop.render = nullptr; }

void SdlHeadlessRenderer::RenderFrame(int64_t frame) {
  auto it = _shots.find(frame);
  if (it == _shots.end() || !_offscreen.ok()) {
    _fast.RenderFrame();
    return;
  }
  _pictures.RenderFrame();
  if (_offscreen.SaveScreenshot(it->second)) {
    Debug::Log(fmt::format("Screenshot of frame {}: {}", frame, it->second));
    _saved.push_back(it->second);
  } else {
    ++_failures;
  }
}

}  // namespace Engine
