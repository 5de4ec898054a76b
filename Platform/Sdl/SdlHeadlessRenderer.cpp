#include "Sdl/SdlHeadlessRenderer.h"

#include <cstdlib>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Render/Screen.h"

namespace Engine {

SdlHeadlessRenderer::SdlHeadlessRenderer(int width, int height)
    : _fast(_none), _offscreen(width, height), _pictures(_offscreen) {
  Screen::SetResolution(width, height);
  _text.Install(_fast.sceneRenderer());
  _text.Install(_pictures.sceneRenderer());
}

bool SdlHeadlessRenderer::ParseScreenshot(const std::string& request, int64_t& frame, std::string& path,
                                          std::string& error) {
  auto colon = request.find(':');
  char* end = nullptr;
  long long n = colon == std::string::npos ? 0 : std::strtoll(request.c_str(), &end, 10);
  if (colon == std::string::npos || end != request.c_str() + colon || n < 1 || colon + 1 == request.size()) {
    error = fmt::format("--screenshot wants FRAME:FILE.png with FRAME >= 1, got '{}'", request);
    return false;
  }
  frame = n;
  path = request.substr(colon + 1);
  return true;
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
