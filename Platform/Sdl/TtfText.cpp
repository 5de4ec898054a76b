/*
 * Gives the renderer's canvases the addresses of its own members, so it must outlive their use.
 */
#include "Sdl/TtfText.h"

#include "Render/SceneRenderer.h"

namespace Engine {

void TtfText::Install(SceneRenderer& renderer) {
  renderer.canvases.textRasterizer = &rasterizer;
  renderer.canvases.fontMetrics = &metrics;
}

}  // namespace Engine
