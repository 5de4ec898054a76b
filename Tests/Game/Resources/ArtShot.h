#pragma once

#include <string>

#include "App/EngineLoop.h"
#include "Render/DrawList.h"
#include "Render/SceneRenderer.h"
#include "Render/Screen.h"
#include "Sdl/SdlOffscreenBackend.h"
#include "Sdl/TtfText.h"

namespace ArtTesting {

// Renders the next frame of `engine` into a PNG filling the whole target,
// whatever its shape: the game's own pipeline keeps a portrait picture
// between bars on a landscape target, and the art sheets are landscape.
inline bool RenderWholeTarget(Engine::EngineLoop& engine, int width, int height, const std::string& path,
                              double dt = 1e-6) {
  Engine::SdlOffscreenBackend backend(width, height);
  if (!backend.ok()) return false;
  Engine::SceneRenderer scene;
  Engine::TtfText text;
  text.Install(scene);
  Engine::DrawList list;
  engine.render = [&] {
    Engine::Screen::SetResolution(width, height);
    scene.Build(list);
    backend.Present(list);
  };
  engine.Step(dt);
  engine.render = nullptr;
  return backend.SaveScreenshot(path);
}

}  // namespace ArtTesting
