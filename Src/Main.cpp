#include <SDL.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Demo/DemoScene.h"
#include "Render/RenderPipeline.h"
#include "Render/Screen.h"
#include "Resources/Resources.h"
#include "Sdl/SdlHeadlessRenderer.h"
#include "Sdl/SdlWindowBackend.h"
#include "Sdl/TtfText.h"

namespace {

constexpr const char* HEADLESS_HINT =
    "No display found. Run without a window instead, for example:\n"
    "  tools/play --headless --frames 120 --screenshot 60:shot.png\n"
    "or under a virtual display:\n"
    "  xvfb-run -a tools/play\n";

}  // namespace

int Run(int argc, char** argv) {
  CLI::App app{"Ink Dojo: a portrait, one-finger fighting game"};
  bool headless = false;
  int64_t frames = 0;
  double dt = 1.0 / 60.0;
  std::vector<std::string> screenshotRequests;
  int width = 0, height = 0;  // headless: 720 x 1280; window: fit the display
  std::string resources;
  app.add_flag("--headless", headless, "Run the same game without a window (no display needed)");
  app.add_option("--frames", frames, "Stop after N frames (headless: 120 unless given)")->check(CLI::NonNegativeNumber);
  app.add_option("--dt", dt, "Fixed step in seconds for headless frames")->check(CLI::PositiveNumber);
  app.add_option("--screenshot", screenshotRequests, "FRAME:FILE.png: save frame FRAME as a PNG (repeatable)");
  app.add_option("--width", width, "Screen width in pixels")->check(CLI::Range(1, 8192));
  app.add_option("--height", height, "Screen height in pixels")->check(CLI::Range(1, 8192));
  app.add_option("--resources", resources, "Folder with the game's content (default: beside the binary)");
  CLI11_PARSE(app, argc, argv);

  std::map<int64_t, std::string> shots;
  for (const auto& request : screenshotRequests) {
    int64_t frame = 0;
    std::string path, error;
    if (!Engine::SdlHeadlessRenderer::ParseScreenshot(request, frame, path, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    shots[frame] = path;
  }

  if (!resources.empty()) Engine::Resources::SetRoot(resources);
  Engine::EngineLoop engine;
  Engine::TtfText text;
  if (headless) {
    Engine::SdlHeadlessRenderer renderer(width > 0 ? width : 720, height > 0 ? height : 1280);
    for (const auto& [frame, path] : shots) renderer.RequestScreenshot(frame, path);
    renderer.Attach(engine);
    if (!InkDojo::DemoScene::Load()) return 1;
    engine.RunFrames(static_cast<int>(std::max(frames > 0 ? frames : 120, renderer.lastScreenshotFrame())), dt);
    renderer.Detach(engine);
    for (const auto& path : renderer.saved()) std::printf("screenshot: %s\n", path.c_str());
    return renderer.failures() == 0 ? 0 : 1;
  }

  bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!display) {
    std::fputs(HEADLESS_HINT, stderr);
    return 1;
  }
  Engine::SdlWindowBackend::Options options;
  options.width = width;
  options.height = height;
  Engine::SdlWindowBackend window(options);
  if (!window.ok()) {
    std::fputs(HEADLESS_HINT, stderr);
    return 1;
  }
  Engine::RenderPipeline pipeline(window);
  text.Install(pipeline.sceneRenderer());
  pipeline.Attach(engine);
  for (const auto& [frame, path] : shots) window.RequestScreenshot(frame, path);
  if (!shots.empty()) frames = std::max(frames, shots.rbegin()->first);
  if (!InkDojo::DemoScene::Load()) return 1;
  window.Run(engine, frames);
  engine.render = nullptr;
  return 0;
}

// Under the sanitiser builds: the system's D-Bus library, which SDL's X11
// video starts, keeps a few allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char** argv) {
  int code = Run(argc, argv);
  // After every SDL object is gone: releases what SDL's subsystems share
  // (its D-Bus connection among them).
  SDL_Quit();
  return code;
}
