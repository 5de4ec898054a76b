#include "Sdl/SdlHeadlessRenderer.h"

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Render/RenderPipeline.h"
#include "Render/Screen.h"
#include "Render/Viewport.h"
#include "Sdl/SdlOffscreenBackend.h"
#include "Sdl/TtfText.h"

namespace Engine {

// The picture's size, as the software renderer sets it on every frame it draws.
SdlHeadlessRenderer::SdlHeadlessRenderer(int width, int height) : _width(width), _height(height) { FitScreen(); }

void SdlHeadlessRenderer::FitScreen() const {
  const Viewport picture = Viewport::Fit(_width, _height);
  Screen::SetResolution(picture.width, picture.height);
}

// The pipeline goes before the back end and the fonts it draws with.
SdlHeadlessRenderer::~SdlHeadlessRenderer() {
  _pictures.reset();
  _offscreen.reset();
  _text.reset();
}

void SdlHeadlessRenderer::Attach(EngineLoop& loop) {
  // Again here: a loop built after this renderer starts on the default screen.
  FitScreen();
  loop.render = [this, &loop] { RenderFrame(loop.clock.frameCount); };
}

void SdlHeadlessRenderer::Detach(EngineLoop& loop) { loop.render = nullptr; }

bool SdlHeadlessRenderer::StartDrawing() {
  if (_pictures) return true;
  if (_unavailable) return false;
  auto offscreen = std::make_unique<SdlOffscreenBackend>(_width, _height);
  if (!offscreen->ok()) {
    _unavailable = true;  // said once, by the back end
    return false;
  }
  _text = std::make_unique<TtfText>();
  _offscreen = std::move(offscreen);
  _pictures = std::make_unique<RenderPipeline>(*_offscreen);
  _text->Install(_pictures->sceneRenderer());
  return true;
}

void SdlHeadlessRenderer::RenderFrame(int64_t frame) {
  auto it = _shots.find(frame);
  if (it == _shots.end()) return;
  if (!StartDrawing()) {
    ++_failures;
    return;
  }
  _pictures->RenderFrame();
  if (_offscreen->SaveScreenshot(it->second)) {
    Debug::Log(fmt::format("Screenshot of frame {}: {}", frame, it->second));
    _saved.push_back(it->second);
  } else {
    ++_failures;
  }
}

}  // namespace Engine
