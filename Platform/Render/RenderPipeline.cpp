/*
 * Runs a frame as the loop's render step: sizes Screen, builds the draw list, presents it, then
 * ends the text rasterizer's frame. Screen comes first because the scene is built at its size.
 */
#include "Render/RenderPipeline.h"

#include "App/EngineLoop.h"
#include "Render/RenderBackend.h"
#include "Render/Screen.h"
#include "Render/TextRasterizer.h"
#include "Render/Viewport.h"

namespace Engine {

void RenderPipeline::Attach(EngineLoop& loop) {
  // A loop built after the back end starts on the default screen.
  int w = 0, h = 0;
  if (_backend.DrawableSize(w, h)) Screen::SetResolution(w, h);
  loop.render = [this] { RenderFrame(); };
}

void RenderPipeline::RenderFrame() {
  int w = 0, h = 0;
  Viewport viewport;
  if (_backend.DrawableSize(w, h)) {
    viewport = Viewport::Fit(w, h);
    Screen::SetResolution(viewport.width, viewport.height);
  }
  _scene.Build(_list);
  // Set after Build, which starts by clearing the list.
  _list.viewport = viewport;
  _backend.Present(_list);
  if (auto* text = _scene.canvases.textRasterizer) text->EndFrame();
}

}  // namespace Engine
