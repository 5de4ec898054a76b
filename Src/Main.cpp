#include <SDL.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "App/Application.h"
#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Audio/AudioSystem.h"
#include "Demo/DemoScene.h"
#include "Frame/GameLauncher.h"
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

// The demo scene or the game, on an engine whose render back end is attached.
bool LoadContent(Engine::EngineLoop& engine, InkDojo::GameLauncher& launcher, bool demo) {
  return demo ? InkDojo::DemoScene::Load() : launcher.Start(engine);
}

}  // namespace

int Run(int argc, char** argv) {
  CLI::App app{"Ink Dojo: a portrait, one-finger fighting game"};
  bool headless = false;
  bool demo = false;
  int64_t frames = 0;
  double dt = 1.0 / 60.0;
  std::vector<std::string> screenshotSpecs, sceneDumpSpecs;
  int width = 0, height = 0;  // headless: 720 x 1280; window: fit the display
  uint64_t seed = 0;
  std::string dumpPrefs;
  InkDojo::GameLauncher::Options options;
  app.add_flag("--headless", headless, "Run the same game without a window (no display needed)");
  app.add_option("--frames", frames, "Stop after N frames (headless: 120 unless given)")->check(CLI::NonNegativeNumber);
  app.add_option("--dt", dt, "Fixed step in seconds for headless frames")->check(CLI::PositiveNumber);
  auto* seedOption =
      app.add_option("--seed", seed, "Seed of the game's random source (same seed and input, same game)");
  app.add_option("--data-dir", options.dataDir, "Folder for the stored progress, the log and the records")
      ->check(CLI::ExistingDirectory | CLI::NonexistentPath);
  app.add_option("--input", options.inputScript, "Script of timed pointer events and taps on UI paths")
      ->check(CLI::ExistingFile);
  app.add_option("--trace", options.tracePath, "Write JSON lines (states, hub reports, events, log lines) to FILE");
  auto* dumpPrefsOption = app.add_option("--dump-prefs", dumpPrefs,
                                         "At exit, write every stored key and value as JSON to FILE (- : stdout)")
                              ->expected(0, 1);
  app.add_option("--dump-scene", sceneDumpSpecs, "FRAME:FILE: write the state of every object after frame FRAME");
  app.add_option("--screenshot", screenshotSpecs, "FRAME:FILE.png: save frame FRAME as a PNG (repeatable)");
  app.add_option("--width", width, "Screen width in pixels")->check(CLI::Range(1, 8192));
  app.add_option("--height", height, "Screen height in pixels")->check(CLI::Range(1, 8192));
  app.add_option("--resources", options.resources, "Folder with the game's content (default: beside the binary)");
  app.add_flag("--dev", options.developer, "Developer install: test-build logging and debug options");
  app.add_flag("--demo", demo, "Show the rendering demo scene instead of the game");
  CLI11_PARSE(app, argc, argv);

  std::map<int64_t, std::string> shots;
  for (const auto& spec : screenshotSpecs) {
    int64_t frame = 0;
    std::string path, error;
    if (!Engine::SdlHeadlessRenderer::ParseScreenshot(spec, frame, path, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    shots[frame] = path;
  }
  for (const auto& spec : sceneDumpSpecs) {
    int64_t frame = 0;
    std::string file;
    if (!InkDojo::GameLauncher::ParseFrameFile("--dump-scene", spec, frame, file)) return 2;
    options.dumpScenes[frame] = file;
  }
  if (*seedOption) options.seed = seed;
  if (*dumpPrefsOption) options.dumpPrefs = dumpPrefs.empty() ? std::string("-") : dumpPrefs;

  if (!options.resources.empty()) Engine::Resources::SetRoot(options.resources);
  Engine::Application::SetHeadless(headless);
  // Made before the engine so that it outlives every audio source the
  // scenes hold: they stop their voices through it when destroyed.
  Engine::AudioSystem audio(Engine::AudioSystem::CreateDefaultBackend(headless));
  Engine::EngineLoop engine;
  Engine::TtfText text;
  InkDojo::GameLauncher launcher(options);
  if (headless) {
    Engine::SdlHeadlessRenderer renderer(width > 0 ? width : 720, height > 0 ? height : 1280);
    for (const auto& [frame, path] : shots) renderer.RequestScreenshot(frame, path);
    renderer.Attach(engine);
    if (!LoadContent(engine, launcher, demo)) {
      if (!demo) launcher.Finish(engine);
      return 1;
    }
    engine.RunFrames(static_cast<int>(std::max(frames > 0 ? frames : 120, renderer.lastScreenshotFrame())), dt);
    renderer.Detach(engine);
    for (const auto& path : renderer.saved()) std::printf("screenshot: %s\n", path.c_str());
    int finished = demo ? 0 : launcher.Finish(engine);
    return renderer.failures() == 0 && finished == 0 ? 0 : 1;
  }

  bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!display) {
    std::fputs(HEADLESS_HINT, stderr);
    return 1;
  }
  Engine::SdlWindowBackend::Options windowOptions;
  windowOptions.width = width;
  windowOptions.height = height;
  Engine::SdlWindowBackend window(windowOptions);
  if (!window.ok()) {
    std::fputs(HEADLESS_HINT, stderr);
    return 1;
  }
  Engine::RenderPipeline pipeline(window);
  text.Install(pipeline.sceneRenderer());
  pipeline.Attach(engine);
  for (const auto& [frame, path] : shots) window.RequestScreenshot(frame, path);
  if (!shots.empty()) frames = std::max(frames, shots.rbegin()->first);
  if (!LoadContent(engine, launcher, demo)) {
    if (!demo) launcher.Finish(engine);
    return 1;
  }
  window.Run(engine, frames);
  engine.render = nullptr;
  return demo ? 0 : launcher.Finish(engine);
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
